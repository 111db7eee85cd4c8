// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A failure of the database itself (not of the caller's input); answered as a 500.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A transaction that lost a race with another node's (a serialization failure or a deadlock).
// Database::transaction() runs the work again; nobody else should catch it.
class TransactionConflict : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

enum class Dialect { SQLite, PostgreSQL };

// Bytes that are not text (a token digest), bound as such where the back end tells the two apart.
struct Blob {
    std::string_view bytes;
};

// What one back end does for a prepared statement; see sqlite_backend.h and postgres_backend.h.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;
    virtual void bindInt64(int index, std::int64_t value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindText(int index, std::string_view value) = 0;
    virtual void bindBlob(int index, std::string_view bytes) = 0;
    virtual void bindNull(int index) = 0;
    virtual bool step() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t int64(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual std::string blob(int column) const = 0;
};

// One connection of one back end. Not thread-safe.
class DatabaseBackend {
public:
    virtual ~DatabaseBackend() = default;
    virtual Dialect dialect() const = 0;
    virtual void exec(std::string_view sql) = 0;
    // `sql` uses SQLite's placeholders (?, ?N); a back end with others translates them.
    virtual std::unique_ptr<StatementBackend> prepare(std::string_view sql) = 0;
    // Rows touched by the last change.
    virtual int changes() const = 0;
    // The id of the last row inserted (only where there is no RETURNING; see Database::insert()).
    virtual std::int64_t lastInsertId() const = 0;
    // A write transaction at the isolation every change of the server needs.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // A read-only snapshot: every statement until endRead() sees the database as it was at the first.
    virtual void beginRead() = 0;
    virtual void endRead() noexcept = 0;
};

// One prepared statement. Values only ever reach SQL through bind(), never through the SQL text.
class Statement {
public:
    explicit Statement(std::unique_ptr<StatementBackend> backend)
        : m_backend(std::move(backend)) {}

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value) {
        m_backend->bindInt64(index, value);
        return *this;
    }
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, double value) {
        m_backend->bindReal(index, value);
        return *this;
    }
    Statement& bind(int index, std::string_view value) {
        m_backend->bindText(index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, Blob value) {
        m_backend->bindBlob(index, value.bytes);
        return *this;
    }
    Statement& bind(int index, std::nullptr_t) {
        m_backend->bindNull(index);
        return *this;
    }
    template <typename T> Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // Advances to the next row; false once the statement is done.
    bool step() { return m_backend->step(); }
    // Runs a statement that returns no rows to its end.
    void run() {
        while (step()) {
        }
    }

    bool isNull(int column) const { return m_backend->isNull(column); }
    std::int64_t int64(int column) const { return m_backend->int64(column); }
    bool boolean(int column) const { return int64(column) != 0; }
    double real(int column) const { return m_backend->real(column); }
    std::string text(int column) const { return m_backend->text(column); }
    std::string blob(int column) const { return m_backend->blob(column); }
    std::optional<std::int64_t> optInt64(int column) const {
        return isNull(column) ? std::nullopt : std::optional(int64(column));
    }
    std::optional<std::string> optText(int column) const {
        return isNull(column) ? std::nullopt : std::optional(text(column));
    }

private:
    std::unique_ptr<StatementBackend> m_backend;
};

// One connection to the server's database: a SQLite file (WAL, foreign keys on, a busy timeout) or
// a PostgreSQL database (see openDatabase()). The feature stores write one SQL text for both, in
// SQLite's spelling; the few places where the dialects differ ask dialect() or use the helpers
// below. Not thread-safe; the server guards its one connection with a mutex (see App::db()).
class Database {
public:
    // The SQLite database at `path`, created when missing.
    explicit Database(const std::string& path);
    explicit Database(std::unique_ptr<DatabaseBackend> backend);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialect dialect() const { return m_backend->dialect(); }

    // Runs constant SQL (schema, pragmas). Never pass text built from input here.
    void exec(std::string_view sql) { m_backend->exec(sql); }

    // Prepares `sql` and binds `args` to ?1, ?2, ... in order.
    template <typename... Args> Statement query(std::string_view sql, const Args&... args) {
        Statement statement(m_backend->prepare(sql));
        int index = 0;
        (statement.bind(++index, args), ...);
        return statement;
    }

    // Runs a change and returns how many rows it touched.
    template <typename... Args> int run(std::string_view sql, const Args&... args) {
        query(sql, args...).run();
        return changes();
    }

    // Runs an INSERT into a table with an `id` key and returns the new row's id.
    template <typename... Args> std::int64_t insert(std::string_view sql, const Args&... args) {
        if (dialect() == Dialect::SQLite) {
            query(sql, args...).run();
            return m_backend->lastInsertId();
        }
        auto statement = query(std::string(sql) + " RETURNING id", args...);
        if (!statement.step())
            throw DatabaseError("insert returned no id");
        const auto id = statement.int64(0);
        statement.run();
        return id;
    }

    // First column of the first row, or nothing when there is no row.
    template <typename... Args>
    std::optional<std::int64_t> scalar(std::string_view sql, const Args&... args) {
        auto statement = query(sql, args...);
        if (!statement.step())
            return std::nullopt;
        return statement.optInt64(0);
    }

    // A subquery yielding the ids of the JSON array bound to ?`index`, as in
    // "WHERE id IN (" + db.jsonIds(1) + ")": one parameter for any number of ids.
    std::string jsonIds(int index) const;

    int changes() const { return m_backend->changes(); }

    // Runs `work` inside one write transaction: all of it is stored, or (on any exception) none.
    // Nested calls join the outer transaction. When another node's transaction wins a race, the
    // whole of `work` runs again, so it must leave nothing but database changes behind.
    void transaction(const std::function<void()>& work);

    // Reads from here to endRead() see one snapshot of the database, and may not write.
    void beginRead() {
        m_backend->beginRead();
        m_reading = true;
    }
    void endRead() noexcept {
        m_reading = false;
        m_backend->endRead();
    }

private:
    std::unique_ptr<DatabaseBackend> m_backend;
    int m_transactionDepth = 0;
    bool m_reading = false;
};

// Where the server keeps its data: a PostgreSQL URL ("postgresql://..." or "postgres://...")
// or the path of a SQLite file.
bool isPostgresUrl(std::string_view location);
std::unique_ptr<Database> openDatabase(const std::string& location);
// The URL with any password replaced, for messages and logs.
std::string redactedDatabaseUrl(const std::string& url);
