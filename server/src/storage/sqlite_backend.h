#pragma once

#include "storage/database.h"

struct sqlite3;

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

private:
    sqlite3* m_db = nullptr;
};
