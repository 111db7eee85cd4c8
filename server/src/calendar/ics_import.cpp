// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_import.h"

#include "calendar/calendar_routes.h"
#include "calendar/calendar_store.h"
#include "http/config.h"
#include "storage/database.h"
#include "storage/migrations.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// A calendar file is text; anything this large is not one we should hold in memory.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

// Returns 2 so that a caller can report the problem and end the run in one statement. runImportIcs
// keeps 1 for failures after the arguments were accepted.
int usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "brenu-server import-ics: %s\n"
        "usage: brenu-server import-ics --config FILE | --data DIR | --database URL --user EMAIL --feed NAME "
        "[--colour "
        "#RRGGBB]\n"
        "                               [--expand-from YYYY-MM-DD] [--expand-to YYYY-MM-DD] FILE.ics\n",
        problem.c_str());
    return 2;
}

std::int64_t nowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The size is asked for before the file is opened, so an oversized file is refused without being
// loaded.
std::string readWholeFile(const std::string& path) {
    // With an error_code, file_size does not throw its own exception, and a missing file gets the
    // short message below.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        throw std::runtime_error("cannot read " + path);
    if (size > kMaxFileBytes)
        throw std::runtime_error(path + " is too large for a calendar file");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it is reported here and not
    // taken for an empty file.
    if (!in && !in.eof())
        throw std::runtime_error("cannot read " + path);
    return text;
}

} // namespace

// Works in two stages. Options, storage settings and the expansion window are checked first, and a
// problem there returns 2. Then the file is read and the database opened inside one try block,
// where a failure returns 1.
int runImportIcs(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    try {
        parsed = parseOptions(args, {"--config", "--data", "--database", "--user", "--feed", "--colour",
                                     "--expand-from", "--expand-to"});
        // Has to run before the options are read below: the storage check looks only at --data and
        // the database URL, so storage named by --config must be in `parsed` by then.
        takeStorageFromConfigFile(parsed);
    } catch (const std::invalid_argument& error) {
        return usage(error.what());
    }
    const auto dataDir = parsed.value("--data");
    const auto email = parsed.value("--user");
    const auto feed = parsed.value("--feed");
    std::string databaseUrl;
    try {
        databaseUrl = databaseUrlFrom(parsed.value("--database"));
    } catch (const std::invalid_argument& error) {
        return usage(error.what());
    }
    // An empty value counts as missing, here and for --user and --feed.
    if ((!dataDir || dataDir->empty()) && databaseUrl.empty())
        return usage("--config, --data or --database is required");
    if (!email || email->empty())
        return usage("--user is required");
    if (!feed || feed->empty())
        return usage("--feed is required");
    if (parsed.positional.size() != 1)
        return usage("name exactly one calendar file");
    const std::string colour = parsed.value("--colour").value_or(kDefaultFeedColour);
    if (!isFeedColour(colour))
        return usage("--colour expects #RRGGBB");

    // Each bound can be replaced on its own, so the order of the two is checked only after both
    // options are applied. An --expand-from two years ahead, given alone, lies past the default
    // end and is refused.
    IcsWindow window = defaultExpansionWindow(nowSeconds());
    if (const auto from = parsed.value("--expand-from")) {
        const auto day = parseCalendarDate(*from);
        if (!day)
            return usage("--expand-from expects YYYY-MM-DD");
        window.from = *day;
    }
    if (const auto to = parsed.value("--expand-to")) {
        const auto day = parseCalendarDate(*to);
        if (!day)
            return usage("--expand-to expects YYYY-MM-DD");
        // The window's end is exclusive, so the next midnight is used to include the named day.
        // The same date for both options gives a window of 86400 seconds.
        window.to = *day + 86400;
    }
    if (window.to <= window.from)
        return usage("the expansion window ends before it starts");

    try {
        // Read before the database is opened, so an unreadable file ends the run before any
        // migration is applied.
        const std::string text = readWholeFile(parsed.positional.front());
        Config config;
        // The folder may be absent when a database URL was given, so an empty text stands in for
        // it.
        config.dataDir = dataDir.value_or("");
        config.databaseUrl = databaseUrl;
        // A mistyped folder should be reported, not turned into a new, empty server.
        if (!config.usesPostgres() && !std::filesystem::exists(config.databasePath())) {
            std::fprintf(stderr, "brenu-server import-ics: %s holds no brenu-server data\n",
                         dataDir->c_str());
            return 1;
        }
        const auto database = openDatabase(config.databaseLocation());
        Database& db = *database;
        // Brings the schema up to date before the first query, since the lookup and the import
        // both rely on its tables.
        applyMigrations(db);
        const auto userId = db.scalar("SELECT id FROM users WHERE email = ?1", *email);
        // An unknown address stops the run before a feed is written; no account is created for it.
        if (!userId) {
            std::fprintf(stderr, "brenu-server import-ics: no account has the e-mail address %s\n",
                         email->c_str());
            return 1;
        }
        const FeedImport result = importCalendar(db, *userId, *feed, colour, text, window);
        std::printf("Imported %d events into the feed \"%s\"", result.events, feed->c_str());
        if (result.skipped > 0)
            std::printf(" (%d without a usable start were left out)", result.skipped);
        std::printf("\n");
        return 0;
    } catch (const IcsError& error) {
        // IcsError is a std::runtime_error, so its handler must stand before the general one to be
        // reached. importCalendar parses before it writes, which is why the message can say that
        // nothing was imported.
        std::fprintf(stderr, "brenu-server import-ics: nothing imported: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server import-ics: %s\n", error.what());
        return 1;
    }
}
