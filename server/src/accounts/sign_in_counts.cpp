// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/sign_in_counts.h"

#include "storage/database.h"

namespace {

// Finished windows are cleared out now and then rather than on every count.
constexpr std::uint64_t kPruneEvery = 64;

} // namespace

DatabaseThrottleCounts::DatabaseThrottleCounts(DatabaseAccess withDatabase)
    : m_withDatabase(std::move(withDatabase)) {}

std::optional<ThrottleCounts::Window> DatabaseThrottleCounts::find(std::string_view kind,
                                                                   const std::string& key) {
    std::optional<Window> window;
    m_withDatabase([&](Database& db) {
        auto row = db.query(
            "SELECT attempts, started_at FROM sign_in_windows WHERE kind = ?1 AND subject = ?2", kind, key);
        if (row.step())
            window = Window{static_cast<int>(row.int64(0)), row.int64(1)};
    });
    return window;
}

void DatabaseThrottleCounts::count(std::string_view kind, const std::string& key, std::int64_t nowMs,
                                   std::int64_t windowMs) {
    m_withDatabase([&](Database& db) {
        if (++m_counted % kPruneEvery == 0)
            db.run("DELETE FROM sign_in_windows WHERE started_at + ?1 <= ?2", windowMs, nowMs);
        db.run("INSERT INTO sign_in_windows (kind, subject, attempts, started_at) VALUES (?1, ?2, 1, ?3) "
               "ON CONFLICT (kind, subject) DO UPDATE SET "
               "attempts = CASE WHEN sign_in_windows.started_at + ?4 <= ?3 THEN 1 "
               "ELSE sign_in_windows.attempts + 1 END, "
               "started_at = CASE WHEN sign_in_windows.started_at + ?4 <= ?3 THEN ?3 "
               "ELSE sign_in_windows.started_at END",
               kind, key, nowMs, windowMs);
    });
}

void DatabaseThrottleCounts::forget(std::string_view kind, const std::string& key) {
    m_withDatabase([&](Database& db) {
        db.run("DELETE FROM sign_in_windows WHERE kind = ?1 AND subject = ?2", kind, key);
    });
}

void DatabaseThrottleCounts::uncount(std::string_view kind, const std::string& key) {
    m_withDatabase([&](Database& db) {
        db.run("UPDATE sign_in_windows SET attempts = attempts - 1 WHERE kind = ?1 AND subject = ?2 "
               "AND attempts > 0",
               kind, key);
    });
}
