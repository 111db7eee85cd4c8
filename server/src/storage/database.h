#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A failure of SQLite itself (not of the caller's input); answered as a 500.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement. Values only ever reach SQL through bind(), never through the SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, std::nullptr_t);
    template <typename T> Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // Advances to the next row; false once the statement is done.
    bool step();
    // Runs a statement that returns no rows to its end.
    void run();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    bool boolean(int column) const { return int64(column) != 0; }
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::int64_t> optInt64(int column) const;
    std::optional<std::string> optText(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One SQLite connection: WAL, foreign keys on, a busy timeout. Not thread-safe; the server guards
// its one connection with a mutex (see App::db()).
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs constant SQL (schema, pragmas). Never pass text built from input here.
    void exec(std::string_view sql);

    // Prepares `sql` and binds `args` to ?1, ?2, ... in order.
    template <typename... Args> Statement query(std::string_view sql, const Args&... args) {
        Statement statement(m_db, sql);
        int index = 0;
        (statement.bind(++index, args), ...);
        return statement;
    }

    // Runs a change and returns how many rows it touched.
    template <typename... Args> int run(std::string_view sql, const Args&... args) {
        query(sql, args...).run();
        return changes();
    }

    // First column of the first row, or nothing when there is no row.
    template <typename... Args>
    std::optional<std::int64_t> scalar(std::string_view sql, const Args&... args) {
        auto statement = query(sql, args...);
        if (!statement.step())
            return std::nullopt;
        return statement.optInt64(0);
    }

    std::int64_t lastInsertId() const;
    int changes() const;

    // Runs `work` inside one write transaction: all of it is stored, or (on any exception) none.
    // Nested calls join the outer transaction.
    void transaction(const std::function<void()>& work);

private:
    sqlite3* m_db = nullptr;
    int m_transactionDepth = 0;
};
