// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/server_limits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the command line can change. Defaults are the production values.
struct Config {
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 8000;
    std::int64_t accessTtlSeconds = 15 * 60;           // 0 is allowed: tokens are born expired
    std::int64_t refreshTtlSeconds = 30LL * 24 * 3600; // 30 days
    std::int64_t maxUploadBytes = 25LL * 1024 * 1024;
    // What the files one account has uploaded may take up together (--storage-quota-bytes).
    std::int64_t storageQuotaBytes = 1024LL * 1024 * 1024;
    // Deadlines, connection and queue bounds (--request-timeout, --idle-timeout, --workers,
    // --queue-limit, --max-connections).
    ServerLimits limits;
    // Connections that only read, each in a snapshot of its own, beside the one that writes
    // (--readers); none given: 8. A PostgreSQL list waits mostly on its round trips to the
    // database, so fewer readers than requests in flight leave it queueing with the cores idle.
    std::size_t readers = 0;
    std::size_t readerCount() const { return readers ? readers : 8; }
    std::string publicBase; // empty: http://HOST:PORT as actually bound
    // Whether anyone may make an account here (--sign-up open|closed); closed, accounts come from
    // the administrator.
    bool signUpOpen = true;
    // What the server calls itself to apps that find it (--name); empty: nothing.
    std::string serverName;
    // Reverse proxies whose X-Forwarded-For names the real client (see http/client_address.h).
    std::vector<std::string> trustedProxies;
    // Fault injection for tests only: the process dies at this point of an upload ("after-write":
    // the file is written, no row yet; "after-rename": the file is in place, the row not committed).
    std::string crashDuringUpload;
    // Renewal answers only a new access token and leaves the refresh token valid; lets client tests
    // exercise a server that does not rotate refresh tokens.
    bool keepRefreshToken = false;
    bool seedDemo = false;
    std::string demoEmail = "demo@brenu.app";
    std::string demoPassword = "brenu-demo";

    // Where confirmation links are mailed (--smtp or BRENU_SMTP: smtp://host:port, smtps://user:pass@host)
    // and from whom (--mail-from). Without it no mail goes out and addresses are confirmed with
    // the confirm-email command.
    std::string smtpUrl;
    std::string mailFrom;

    // A PostgreSQL URL (--database or BRENU_DATABASE); empty: SQLite in the data folder.
    std::string databaseUrl;

    std::string databasePath() const { return dataDir + "/brenu.sqlite3"; }
    // What openDatabase() opens: the URL when there is one, the SQLite file otherwise.
    std::string databaseLocation() const { return databaseUrl.empty() ? databasePath() : databaseUrl; }
    bool usesPostgres() const { return !databaseUrl.empty(); }
};

// Parses the server's options (everything after the program name, subcommand removed).
// Throws std::invalid_argument with a one-line reason on an unknown option or a bad value.
Config parseConfig(const std::vector<std::string>& args);

// The PostgreSQL URL from --database, else from BRENU_DATABASE (where other local users cannot read
// a password as they can read a command line); empty for SQLite. Throws std::invalid_argument on
// a value that is not a postgresql:// URL.
std::string databaseUrlFrom(const std::optional<std::string>& option);

// Reads "--name value" pairs that a subcommand accepts; unknown options throw std::invalid_argument.
// Positional arguments are returned in order in `positional`.
struct ParsedOptions {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positional;
    std::optional<std::string> value(const std::string& name) const;
};
ParsedOptions parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                           const std::vector<std::string>& flagOptions = {});

// For the commands that work on a server's data (confirm-email, import-ics): --config FILE stands
// for the --data and --database lines of the server's configuration file. Either of them given
// on the command line replaces both of the file's. Throws std::invalid_argument as
// readConfigFile() does.
void takeStorageFromConfigFile(ParsedOptions& parsed);
