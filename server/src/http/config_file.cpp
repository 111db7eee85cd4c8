// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/config_file.h"

#include "http/json_input.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "scheme://user:password@host": the user part before the host holds a colon.
bool urlCarriesPassword(const std::string& url) {
    const auto start = url.find("://");
    if (start == std::string::npos)
        return false;
    const auto at = url.find('@', start + 3);
    return at != std::string::npos && url.substr(start + 3, at - start - 3).find(':') != std::string::npos;
}

} // namespace

std::vector<std::pair<std::string, std::string>> readConfigFile(const std::string& path,
                                                                const std::vector<std::string>& valueOptions,
                                                                const std::vector<std::string>& flagOptions) {
    std::ifstream file(path);
    if (!file)
        throw std::invalid_argument("cannot read the configuration file " + path);
    std::vector<std::pair<std::string, std::string>> options;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string where = path + " line " + std::to_string(number) + ": ";
        const std::string content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        const auto equals = content.find('=');
        if (equals == std::string::npos)
            throw std::invalid_argument(where + "expected name = value");
        const std::string name = "--" + trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        if (contains(flagOptions, name)) {
            if (value == "yes" || value == "true")
                options.emplace_back(name, "1");
            else if (value != "no" && value != "false")
                throw std::invalid_argument(where + name.substr(2) + " expects yes or no");
        } else if (contains(valueOptions, name)) {
            options.emplace_back(name, value);
        } else {
            throw std::invalid_argument(where + "unknown option " + name.substr(2));
        }
    }
    return options;
}

bool configFileExposesPassword(const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& options) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || (status.st_mode & S_IROTH) == 0)
        return false;
    return std::any_of(options.begin(), options.end(), [](const auto& option) {
        const auto& [name, value] = option;
        return name == "--demo-password" ||
               ((name == "--database" || name == "--smtp") && urlCarriesPassword(value));
    });
}
