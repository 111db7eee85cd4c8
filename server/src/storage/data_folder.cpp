// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/data_folder.h"

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Keeps stored data to the server's own user: one call narrows the umask for what is created
// later, the other makes the data folder or reports paths that group or others can read. A path
// that is missing or cannot be examined counts as unreadable, so a database yet to be created
// brings no warning.
bool othersMayRead(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || !fs::exists(status))
        return false;
    constexpr auto others = fs::perms::group_read | fs::perms::others_read;
    return (status.permissions() & others) != fs::perms::none;
}

} // namespace

void keepNewFilesPrivate() {
    ::umask(0077);
}

std::vector<std::string> prepareDataFolder(const std::string& folder, const std::string& databasePath) {
    std::vector<std::string> warnings;
    if (folder.empty())
        return warnings;
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        // Sets the mode whatever the umask is; parent folders created on the way keep theirs.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    } else if (othersMayRead(folder)) {
        warnings.push_back("the data folder " + folder +
                           " can be read by other users; chmod 700 it to keep the accounts private");
    }
    if (othersMayRead(databasePath))
        warnings.push_back("the database " + databasePath +
                           " can be read by other users; chmod 600 it (and its -wal and -shm files)");
    return warnings;
}
