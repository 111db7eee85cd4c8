// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/auto_completion.h"

#include "http/app.h"
#include "http/server_log.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <chrono>

void applyAutoCompletion(Database& db, std::optional<std::int64_t> onlyTodo) {
    const auto now = nowMs();
    // In a transaction of its own (or the caller's): on PostgreSQL two nodes completing the same
    // tasks, each bumping the owners' change counts, can deadlock, and only a transaction is run
    // again after losing.
    db.transaction([&] {
        db.run("UPDATE todos SET completed = 1, auto_completed = 1, updated_at = ? "
               "WHERE auto_complete = 1 AND auto_completed = 0 AND due_at IS NOT NULL AND due_at <= ? "
               "AND recurrence IS NULL AND deleted_at IS NULL AND (CAST(?3 AS BIGINT) IS NULL OR id = ?3)",
               now, now, onlyTodo);
    });
}

namespace {

// Often enough that a task is seen done within moments of its due time by every device.
constexpr std::chrono::seconds kAutoCompletionEvery{10};

} // namespace

AutoCompletionJob::AutoCompletionJob(App& app)
    : m_job(kAutoCompletionEvery, [&app] {
        try {
            auto db = app.db();
            applyAutoCompletion(*db);
        } catch (const std::exception& error) {
            logLine(LogLevel::Error, "tasks", "Auto-completion failed: %s", error.what());
        }
    }) {}
