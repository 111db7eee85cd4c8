// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/config.h"

#include "http/client_address.h"
#include "http/config_file.h"
#include "http/server_log.h"
#include "storage/database.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace {

std::int64_t parseNonNegative(const std::string& name, const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0)
        throw std::invalid_argument(name + " expects a whole number of 0 or more, got \"" + text + "\"");
    return value;
}

std::int64_t parsePositive(const std::string& name, const std::string& text) {
    const auto value = parseNonNegative(name, text);
    if (value == 0)
        throw std::invalid_argument(name + " must be at least 1");
    return value;
}

} // namespace

std::optional<std::string> ParsedOptions::value(const std::string& name) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

ParsedOptions parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                           const std::vector<std::string>& flagOptions) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (std::find(flagOptions.begin(), flagOptions.end(), arg) != flagOptions.end()) {
            parsed.options.emplace_back(arg, "1");
            continue;
        }
        if (std::find(valueOptions.begin(), valueOptions.end(), arg) == valueOptions.end())
            throw std::invalid_argument("unknown option " + arg);
        if (i + 1 >= args.size())
            throw std::invalid_argument(arg + " needs a value");
        parsed.options.emplace_back(arg, args[++i]);
    }
    return parsed;
}

std::string databaseUrlFrom(const std::optional<std::string>& option) {
    std::string url = option.value_or("");
    if (url.empty()) {
        if (const char* fromEnvironment = std::getenv("BRENU_DATABASE"))
            url = fromEnvironment;
    }
    if (!url.empty() && !isPostgresUrl(url))
        throw std::invalid_argument("--database expects a postgresql:// URL (SQLite needs only --data)");
    return url;
}

namespace {

const std::vector<std::string> kValueOptions{"--data",
                                             "--host",
                                             "--port",
                                             "--access-ttl",
                                             "--refresh-ttl",
                                             "--max-upload-bytes",
                                             "--public-base",
                                             "--demo-email",
                                             "--demo-password",
                                             "--trusted-proxy",
                                             "--database",
                                             "--request-timeout",
                                             "--idle-timeout",
                                             "--workers",
                                             "--readers",
                                             "--queue-limit",
                                             "--max-connections",
                                             "--storage-quota-bytes",
                                             "--smtp",
                                             "--mail-from",
                                             "--sign-up",
                                             "--name"};
const std::vector<std::string> kFlagOptions{"--seed-demo", "--keep-refresh-token"};
// Fault injection is for tests: a command line may ask for it, a configuration file may not.
const std::string kTestOnlyOption = "--crash-during-upload";

// The command line's options, with those of the configuration file it names in front of them.
// An option given on the command line replaces the file's, all of its lines (--trusted-proxy
// may be given several times).
ParsedOptions withConfigFile(ParsedOptions commandLine) {
    const auto path = commandLine.value("--config");
    if (!path)
        return commandLine;
    const auto fromFile = readConfigFile(*path, kValueOptions, kFlagOptions);
    if (configFileExposesPassword(*path, fromFile))
        logLine(LogLevel::Warning, "config",
                "%s holds a password and every user of this machine can read it; "
                "keep passwords in BRENU_DATABASE, BRENU_SMTP or BRENU_DEMO_PASSWORD instead",
                path->c_str());
    ParsedOptions merged;
    for (const auto& option : fromFile) {
        if (!commandLine.value(option.first))
            merged.options.push_back(option);
    }
    for (const auto& option : commandLine.options) {
        if (option.first != "--config")
            merged.options.push_back(option);
    }
    merged.positional = std::move(commandLine.positional);
    return merged;
}

} // namespace

void takeStorageFromConfigFile(ParsedOptions& parsed) {
    const auto path = parsed.value("--config");
    if (!path)
        return;
    const bool ownStorage = parsed.value("--data") || parsed.value("--database");
    for (const auto& option : readConfigFile(*path, kValueOptions, kFlagOptions)) {
        if (!ownStorage && (option.first == "--data" || option.first == "--database"))
            parsed.options.insert(parsed.options.begin(), option);
    }
}

Config parseConfig(const std::vector<std::string>& args) {
    auto commandLineOptions = kValueOptions;
    commandLineOptions.insert(commandLineOptions.end(), {"--config", kTestOnlyOption});
    const auto parsed = withConfigFile(parseOptions(args, commandLineOptions, kFlagOptions));
    if (!parsed.positional.empty())
        throw std::invalid_argument("unexpected argument " + parsed.positional.front());

    Config config;
    // The demo password may come from the environment, where other local users cannot read it as
    // they can read a command line; --demo-password still wins.
    if (const char* password = std::getenv("BRENU_DEMO_PASSWORD"); password && *password)
        config.demoPassword = password;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--data")
            config.dataDir = value;
        else if (name == "--host")
            config.host = value;
        else if (name == "--port") {
            const auto port = parseNonNegative(name, value);
            if (port > 65535)
                throw std::invalid_argument("--port must be at most 65535");
            config.port = static_cast<int>(port);
        } else if (name == "--access-ttl")
            config.accessTtlSeconds = parseNonNegative(name, value);
        else if (name == "--refresh-ttl")
            config.refreshTtlSeconds = parseNonNegative(name, value);
        else if (name == "--max-upload-bytes")
            config.maxUploadBytes = parseNonNegative(name, value);
        else if (name == "--storage-quota-bytes")
            config.storageQuotaBytes = parseNonNegative(name, value);
        else if (name == "--request-timeout")
            config.limits.headerTimeout = std::chrono::seconds(parsePositive(name, value));
        else if (name == "--idle-timeout")
            config.limits.idleTimeout = std::chrono::seconds(parsePositive(name, value));
        else if (name == "--workers")
            config.limits.workerThreads = static_cast<std::size_t>(parsePositive(name, value));
        else if (name == "--readers")
            config.readers = static_cast<std::size_t>(parsePositive(name, value));
        else if (name == "--queue-limit")
            config.limits.queueLimit = static_cast<std::size_t>(parsePositive(name, value));
        else if (name == "--max-connections")
            config.limits.maxConnections = static_cast<std::size_t>(parsePositive(name, value));
        else if (name == "--public-base") {
            config.publicBase = value;
            while (!config.publicBase.empty() && config.publicBase.back() == '/')
                config.publicBase.pop_back();
        } else if (name == "--trusted-proxy") {
            if (!isIpAddress(value))
                throw std::invalid_argument("--trusted-proxy expects an IP address, got \"" + value + "\"");
            config.trustedProxies.push_back(value);
        } else if (name == "--crash-during-upload") {
            if (value != "after-write" && value != "after-rename")
                throw std::invalid_argument("--crash-during-upload expects after-write or after-rename");
            config.crashDuringUpload = value;
        } else if (name == "--keep-refresh-token")
            config.keepRefreshToken = true;
        else if (name == "--seed-demo")
            config.seedDemo = true;
        else if (name == "--demo-email")
            config.demoEmail = value;
        else if (name == "--demo-password")
            config.demoPassword = value;
        else if (name == "--smtp")
            config.smtpUrl = value;
        else if (name == "--mail-from")
            config.mailFrom = value;
        else if (name == "--sign-up") {
            if (value != "open" && value != "closed")
                throw std::invalid_argument("--sign-up expects open or closed, got \"" + value + "\"");
            config.signUpOpen = value == "open";
        } else if (name == "--name")
            config.serverName = value;
    }
    // Like the database URL, the mail server's URL may carry a password: the environment keeps it
    // off the command line.
    if (const char* smtp = std::getenv("BRENU_SMTP"); smtp && *smtp && config.smtpUrl.empty())
        config.smtpUrl = smtp;
    if (!config.smtpUrl.empty()) {
        if (config.smtpUrl.rfind("smtp://", 0) != 0 && config.smtpUrl.rfind("smtps://", 0) != 0)
            throw std::invalid_argument("--smtp expects an smtp:// or smtps:// URL");
        if (config.mailFrom.empty() || config.mailFrom.find('@') == std::string::npos)
            throw std::invalid_argument("--smtp needs --mail-from ADDRESS, the sender of the mails");
    }
    config.databaseUrl = databaseUrlFrom(parsed.value("--database"));
    // With PostgreSQL a node keeps nothing in a folder of its own.
    if (config.dataDir.empty() && !config.usesPostgres())
        throw std::invalid_argument(
            "--data DIR (or --database URL) is required, on the command line or in the --config file");
    return config;
}
