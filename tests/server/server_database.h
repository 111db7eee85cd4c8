// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Direct access to a test server's own database, SQLite file or PostgreSQL database alike, for
// checks the service itself does not answer (what is stored) and for setting up states it never
// creates (a schema from a newer version). Constant SQL only.

#include "test_server.h"

#include <QtTest>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <string>
#include <vector>

// The first column of every row `sql` yields, as text ("" for NULL).
inline std::vector<std::string> serverDatabaseColumn(const TestServer& server, const std::string& sql) {
    std::vector<std::string> values;
    if (server.usesPostgres()) {
        pqxx::connection connection(server.databaseUrl().toStdString());
        pqxx::nontransaction work(connection);
        for (const auto& row : work.exec(sql))
            values.push_back(row[0].is_null() ? std::string() : row[0].c_str());
        return values;
    }
    sqlite3* db = nullptr;
    const auto path = (server.dataDir() + "/brenu.sqlite3").toStdString();
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        qFatal("cannot open %s", path.c_str());
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    const int rc = sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** columns, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(columns[0] ? columns[0] : "");
            return 0;
        },
        &values, &error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        qFatal("SQL failed: %s", error ? error : "?");
    return values;
}

inline void execOnServerDatabase(const TestServer& server, const std::string& sql) {
    serverDatabaseColumn(server, sql);
}
