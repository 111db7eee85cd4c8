// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storage/database.h"

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A SQLite file: WAL, foreign keys on, a busy timeout. The embedded default.
class SqliteBackend : public DatabaseBackend {
public:
    explicit SqliteBackend(const std::string& path);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    Dialect dialect() const override { return Dialect::SQLite; }
    void exec(std::string_view sql) override;
    std::unique_ptr<StatementBackend> prepare(std::string_view sql) override;
    int changes() const override;
    std::int64_t lastInsertId() const override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void beginRead() override;
    void endRead() noexcept override;
    // Refuses every change from now on: a connection of the readers' pool.
    void onlyRead();

    // A statement compiled before for the same text, reset, or a new one; given back when done.
    sqlite3_stmt* takeStatement(std::string_view sql);
    void giveBack(std::string_view sql, sqlite3_stmt* statement) noexcept;

private:
    sqlite3* m_db = nullptr;
    // Compiling a statement costs as much as running most of ours, and a request runs a dozen:
    // each connection keeps what it compiled, by text. Texts that vary (lists of placeholders)
    // would grow it without end, so it stops taking new texts at a bound.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> m_idleStatements;
};
