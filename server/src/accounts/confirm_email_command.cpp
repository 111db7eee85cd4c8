// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/confirm_email_command.h"

#include "accounts/email_confirmation.h"
#include "http/config.h"
#include "storage/database.h"
#include "storage/migrations.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

// Runs the command in two stages: the first turns the words into a Config and an address, the
// second opens the database, brings its tables up to date and hands the address to confirmEmailOf.
// Each stage has its own try block, so a bad option ends with code 2 and the usage text, while a
// failure of the storage ends with code 1.
int usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "brenu-server confirm-email: %s\n"
        "usage: brenu-server confirm-email --config FILE | --data DIR | --database URL --email ADDRESS\n",
        problem.c_str());
    return 2;
}

} // namespace

int runConfirmEmail(const std::vector<std::string>& args) {
    Config config;
    std::optional<std::string> email;
    try {
        ParsedOptions parsed = parseOptions(args, {"--config", "--data", "--database", "--email"});
        // Comes before the options are read below, so that storage named in the configuration file
        // counts in the checks that follow.
        takeStorageFromConfigFile(parsed);
        if (!parsed.positional.empty())
            return usage("unexpected argument " + parsed.positional.front());
        config.dataDir = parsed.value("--data").value_or("");
        config.databaseUrl = databaseUrlFrom(parsed.value("--database"));
        email = parsed.value("--email");
    } catch (const std::invalid_argument& error) {
        return usage(error.what());
    }
    if (config.dataDir.empty() && !config.usesPostgres())
        return usage("--config, --data or --database is required");
    if (!email || email->empty())
        return usage("--email is required");
    try {
        // Tested before openDatabase, so a mistyped directory is reported before anything is
        // opened or migrated there.
        if (!config.usesPostgres() && !std::filesystem::exists(config.databasePath())) {
            std::fprintf(stderr, "brenu-server confirm-email: %s holds no brenu-server data\n",
                         config.dataDir.c_str());
            return 1;
        }
        const auto db = openDatabase(config.databaseLocation());
        // confirmEmailOf queries the current tables, so data last used by an older server must be
        // migrated first.
        applyMigrations(*db);
        if (!confirmEmailOf(*db, *email)) {
            std::fprintf(stderr, "brenu-server confirm-email: no account has the address %s\n",
                         email->c_str());
            return 1;
        }
        std::printf("Confirmed %s\n", email->c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server confirm-email: %s\n", error.what());
        return 1;
    }
}
