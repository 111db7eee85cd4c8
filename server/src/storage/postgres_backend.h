// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storage/database.h"

#include <memory>
#include <string>

// A PostgreSQL database through libpqxx, for several server nodes sharing one database. Every
// write transaction is SERIALIZABLE: a node whose read decided a write that another node's commit
// has since made wrong gets a TransactionConflict, and Database::transaction() runs it again.
class PostgresBackend : public DatabaseBackend {
public:
    explicit PostgresBackend(const std::string& url);
    ~PostgresBackend() override;
    PostgresBackend(const PostgresBackend&) = delete;
    PostgresBackend& operator=(const PostgresBackend&) = delete;

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    void exec(std::string_view sql) override;
    std::unique_ptr<StatementBackend> prepare(std::string_view sql) override;
    int changes() const override { return m_changes; }
    std::int64_t lastInsertId() const override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void beginRead() override;
    void endRead() noexcept override;

    // Runs `sql` (PostgreSQL's own placeholders) with its parameters, inside the open transaction
    // when there is one; null pointers are NULL.
    struct Result;
    std::shared_ptr<Result> run(const std::string& sql, const std::vector<const char*>& parameters);

private:
    void connect();
    bool connected() const;
    // The name `sql` is prepared under on this connection; none when too many texts are.
    const std::string* preparedName(const std::string& sql);
    // Opens a transaction of this kind, on a new connection once when PostgreSQL restarted.
    template <typename Transaction> void startTransaction();

    struct Session; // the libpqxx connection and its open transaction, if any
    std::string m_url;
    std::unique_ptr<Session> m_session;
    int m_changes = 0;
};

// SQLite's placeholders (?, ?N) as PostgreSQL's ($N), leaving quoted text and comments alone.
std::string postgresPlaceholders(std::string_view sql);
