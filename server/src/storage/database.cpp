// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/database.h"

#include "storage/postgres_backend.h"
#include "storage/sqlite_backend.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

// A busy moment sees a few conflicts in a row; past this something else is wrong.
constexpr int kMaxTransactionAttempts = 30;

void waitBeforeRetry(int attempt) {
    // Random, growing pauses so that two nodes that collided do not collide again in step.
    thread_local std::minstd_rand random{std::random_device{}()};
    // Attempt 1 gives a ceiling of 4 and attempt 5 one of 64; from attempt 6 on, 128 is cut to
    // 100. The pause is then 1 to ceiling milliseconds.
    const int ceiling = std::min(2 << std::min(attempt, 6), 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % ceiling));
}

} // namespace

Database::Database(const std::string& path)
    : m_backend(std::make_unique<SqliteBackend>(path)) {}

Database::Database(std::unique_ptr<DatabaseBackend> backend)
    : m_backend(std::move(backend)) {}

Database::~Database() = default;

// PostgreSQL's function yields text, so each value is cast there to compare with integer ids.
std::string Database::jsonIds(int index) const {
    const std::string parameter = "?" + std::to_string(index);
    if (dialect() == Dialect::SQLite)
        return "SELECT value FROM json_each(" + parameter + ")";
    return "SELECT value::bigint FROM json_array_elements_text(" + parameter + "::json)";
}

void Database::transaction(const std::function<void()>& work) {
    if (m_reading)
        throw DatabaseError("a change was asked for on a connection that only reads");
    // A nested call only runs its work. Commit, rollback and retry belong to the outermost call,
    // so exceptions, conflicts included, must pass through here to reach it.
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            throw;
        }
        --m_transactionDepth;
        return;
    }
    for (int attempt = 1;; ++attempt) {
        // Stands outside the try: when no transaction could be opened, the depth is still 0 and
        // there is nothing to roll back.
        m_backend->begin();
        m_transactionDepth = 1;
        try {
            work();
            // Inside the try because a serialization conflict may show up only at the commit, and
            // then the work has to run again too.
            m_backend->commit();
            m_transactionDepth = 0;
            return;
        } catch (const TransactionConflict&) {
            m_transactionDepth = 0;
            // Rolls back before the pause, so that no transaction stays open while waiting. The
            // 30th conflict in a row goes to the caller.
            m_backend->rollback();
            if (attempt >= kMaxTransactionAttempts)
                throw;
        } catch (...) {
            m_transactionDepth = 0;
            m_backend->rollback();
            throw;
        }
        waitBeforeRetry(attempt);
    }
}

bool isPostgresUrl(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Database> openDatabase(const std::string& location) {
    if (isPostgresUrl(location))
        return std::make_unique<Database>(std::make_unique<PostgresBackend>(location));
    return std::make_unique<Database>(location);
}

std::string redactedDatabaseUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const auto authorityStart = scheme + 3;
    const auto authorityEnd = url.find_first_of("/?#", authorityStart);
    // The last @ before the path, query or fragment ends the password, so one that contains an @
    // is masked whole: u:a@b@h becomes u:***@h.
    const auto at = url.rfind('@', authorityEnd == std::string::npos ? url.size() : authorityEnd);
    std::string redacted = url;
    if (at != std::string::npos && at >= authorityStart) {
        const auto colon = url.find(':', authorityStart);
        // A colon after the @ belongs to the port, so u@h:5432 stays as it is.
        if (colon != std::string::npos && colon < at)
            redacted = url.substr(0, colon + 1) + "***" + url.substr(at);
    }
    // A password may also come as a query parameter.
    const auto password = redacted.find("password=");
    if (password != std::string::npos) {
        // Masks up to the next & or the end, which leaves the parameters after it readable.
        const auto end = redacted.find('&', password);
        redacted = redacted.substr(0, password) + "password=***" +
                   (end == std::string::npos ? std::string() : redacted.substr(end));
    }
    return redacted;
}
