// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/sqlite_backend.h"

#include <sqlite3.h>

namespace {

// Runs the storage layer's statements on one SQLite connection and turns SQLite's error codes into
// DatabaseError. Compiled statements are reused: a statement object takes one from the backend's
// idle map by its text, binds and steps it, and gives it back on destruction. The backend must
// therefore outlive its statements, and it finalizes the idle ones before closing the connection.
// Transactions are plain SQL commands, and those that must not throw bypass exec().
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Limits the number of different texts in the idle map, not the number of statements kept for one
// text.
constexpr std::size_t kMostKeptStatementTexts = 512;

// Borrows a compiled statement for its lifetime. It owns a copy of the text, because that is the
// key for returning the statement and the caller's view may be gone by then. If takeStatement()
// throws, the destructor does not run and nothing is given back.
class SqliteStatement : public StatementBackend {
public:
    SqliteStatement(SqliteBackend& backend, sqlite3* db, std::string_view sql)
        : m_backend(backend)
        , m_db(db)
        , m_sql(sql)
        , m_stmt(backend.takeStatement(sql)) {}
    ~SqliteStatement() override { m_backend.giveBack(m_sql, m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindInt64(int index, std::int64_t value) override {
        check(sqlite3_bind_int64(m_stmt, index, value));
    }
    void bindReal(int index, double value) override { check(sqlite3_bind_double(m_stmt, index, value)); }
    void bindText(int index, std::string_view value) override {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not live until
        // step().
        check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    // Token digests have always been stored as SQLite text values; binding them as blobs now would
    // make every existing session unknown.
    void bindBlob(int index, std::string_view bytes) override { bindText(index, bytes); }
    void bindNull(int index) override { check(sqlite3_bind_null(m_stmt, index)); }

    bool step() override {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, "step failed");
    }

    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::int64_t int64(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const override { return sqlite3_column_double(m_stmt, column); }
    std::string text(int column) const override {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        if (!data)
            return {};
        // The length is asked for after the text call, which may convert the value; it then counts
        // the bytes of the converted form. Using it keeps text with embedded zero bytes whole.
        return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
    }
    std::string blob(int column) const override {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        // SQLite returns null for an empty blob as well as for NULL, so both read as an empty
        // string.
        if (!data)
            return {};
        return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            fail(m_db, "bind failed");
    }

    SqliteBackend& m_backend;
    sqlite3* m_db;
    std::string m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

SqliteBackend::SqliteBackend(const std::string& path) {
    // NOMUTEX leaves out SQLite's own locking, so callers must not use this connection from two
    // threads at once.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open still yields a handle that must be closed, and the message is copied first
        // because it belongs to that handle.
        std::string message = "cannot open database " + path + ": " + sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw DatabaseError(message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode = WAL");
    // SQLite leaves foreign keys unenforced unless each connection turns them on.
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA synchronous = NORMAL");
}

SqliteBackend::~SqliteBackend() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (auto& [sql, statements] : m_idleStatements) {
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

sqlite3_stmt* SqliteBackend::takeStatement(std::string_view sql) {
    // A statement in use is not in the map. When the same text is opened twice at once, the second
    // finds an empty list and compiles its own; afterwards both are kept.
    if (const auto kept = m_idleStatements.find(std::string(sql));
        kept != m_idleStatements.end() && !kept->second.empty()) {
        sqlite3_stmt* statement = kept->second.back();
        kept->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not end in a zero byte. Only the first
    // statement of the text is compiled; scripts go through exec().
    if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(m_db, "prepare failed");
    }
    return statement;
}

void SqliteBackend::giveBack(std::string_view sql, sqlite3_stmt* statement) noexcept {
    if (!statement)
        return;
    // Reset ends the statement's read at once, as finalizing did; the outcome of its last step
    // was reported already.
    sqlite3_reset(statement);
    // Reset keeps the bound values, so without this the next user could run with old parameters.
    sqlite3_clear_bindings(statement);
    try {
        auto kept = m_idleStatements.find(std::string(sql));
        if (kept == m_idleStatements.end()) {
            // At the limit a new text's statement is discarded, while texts already known go on
            // being kept.
            if (m_idleStatements.size() >= kMostKeptStatementTexts) {
                sqlite3_finalize(statement);
                return;
            }
            kept = m_idleStatements.emplace(std::string(sql), std::vector<sqlite3_stmt*>()).first;
        }
        kept->second.push_back(statement);
    } catch (...) {
        // Reached when memory runs out before the statement was stored, so it is released here
        // instead of leaking.
        sqlite3_finalize(statement);
    }
}

void SqliteBackend::exec(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    // sqlite3_exec needs zero-terminated text, hence the copy above, and runs each statement in
    // it. The error text is SQLite's allocation and is freed once copied.
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("exec failed: " + message);
    }
}

std::unique_ptr<StatementBackend> SqliteBackend::prepare(std::string_view sql) {
    return std::make_unique<SqliteStatement>(*this, m_db, sql);
}

int SqliteBackend::changes() const {
    return sqlite3_changes(m_db);
}

std::int64_t SqliteBackend::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteBackend::begin() {
    // IMMEDIATE takes the write lock up front, so a second process (an import) waits on the busy
    // timeout instead of failing half-way with a lock upgrade.
    exec("BEGIN IMMEDIATE");
}

// A COMMIT that fails because the database is busy leaves the transaction open, unlike the
// PostgreSQL backend, so it still needs a rollback().
void SqliteBackend::commit() {
    exec("COMMIT");
}

void SqliteBackend::rollback() noexcept {
    // Called directly because exec() throws, which would end the program from a noexcept method.
    // With no transaction open, SQLite's error is ignored.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteBackend::beginRead() {
    // In WAL mode a read transaction holds the snapshot its first statement sees; writers go on.
    exec("BEGIN DEFERRED");
}

void SqliteBackend::endRead() noexcept {
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
}

// From here on SQLite refuses changes on this connection; nothing in this class turns that off
// again.
void SqliteBackend::onlyRead() {
    exec("PRAGMA query_only = ON");
}
