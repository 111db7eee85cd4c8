// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/migrations.h"

#include "migrations_data.h"
#include "postgres_migrations_data.h"
#include "storage/clock.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Migration = std::pair<std::string_view, std::string_view>;

// Nodes starting at once against one PostgreSQL database take turns migrating it.
constexpr const char* kMigrationLockKey = "7301173";

// Holds a session-level advisory lock for as long as the object lives. Such a lock belongs to the
// connection and not to a transaction, so it spans the separate transactions apply() runs. Copying
// is deleted because a second object would unlock once more.
class PostgresMigrationLock {
public:
    explicit PostgresMigrationLock(Database& db)
        : m_db(db) {
        m_db.exec(std::string("SELECT pg_advisory_lock(") + kMigrationLockKey + ")");
    }
    ~PostgresMigrationLock() {
        try {
            m_db.exec(std::string("SELECT pg_advisory_unlock(") + kMigrationLockKey + ")");
        } catch (...) {
            // The lock goes with the connection anyway.
        }
    }
    PostgresMigrationLock(const PostgresMigrationLock&) = delete;
    PostgresMigrationLock& operator=(const PostgresMigrationLock&) = delete;

private:
    Database& m_db;
};

// Compares recorded names with the embedded list, then runs what is missing. Nothing here sorts
// the list: the array's own order is the order of application. With three embedded migrations and
// one recorded, it returns 2.
int apply(Database& db, const Migration* first, const Migration* last) {
    const std::vector<Migration> migrations(first, last);
    db.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    auto applied = db.query("SELECT name FROM schema_migrations ORDER BY name");
    while (applied.step()) {
        const auto name = applied.text(0);
        const bool known = std::any_of(migrations.begin(), migrations.end(),
                                       [&](const Migration& migration) { return migration.first == name; });
        if (!known)
            throw NewerSchemaError("the database has schema migration " + name +
                                   ", which this brenu-server does not know: a newer version wrote it. "
                                   "Run that version (or a newer one) instead.");
    }
    int count = 0;
    for (const auto& [name, sql] : migrations) {
        if (db.scalar("SELECT 1 FROM schema_migrations WHERE name = ?", name))
            continue;
        // Script and record commit together, so a script that fails leaves no name behind and is
        // tried again at the next start.
        db.transaction([&] {
            db.exec(sql);
            db.run("INSERT INTO schema_migrations (name, applied_at) VALUES (?, ?)", name, nowMs() / 1000);
        });
        // Counted outside the lambda, because transaction() may run the lambda again after a
        // conflict.
        ++count;
    }
    return count;
}

} // namespace

int applyMigrations(Database& db) {
    if (db.dialect() == Dialect::SQLite)
        return apply(db, std::begin(kMigrations), std::end(kMigrations));
    // The named object keeps the lock until apply() has returned, so a waiting node then reads the
    // finished list and skips those migrations.
    const PostgresMigrationLock lock(db);
    return apply(db, std::begin(kPostgresMigrations), std::end(kPostgresMigrations));
}
