// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/todo_store.h"

#include "http/http_error.h"
#include "sharing/access.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"
#include "tasks/auto_completion.h"
#include "tasks/task_zone.h"
#include "tasks/todo_ticks.h"

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace {

// How often a person's "last opened" moment on their shares is written at most.
constexpr std::int64_t kLastSeenResolutionMs = 60 * 1000;

// A reminder that stays at its moment keeps its row, and with it what a calendar client wrote of it
// (a relative alarm stays relative); the others go, and the new ones come.
void replaceReminders(Database& db, std::int64_t todoId, const std::vector<std::int64_t>& times) {
    std::vector<std::pair<std::int64_t, std::int64_t>> kept; // id, moment
    auto rows = db.query("SELECT id, remind_at FROM reminders WHERE todo_id = ? ORDER BY id", todoId);
    while (rows.step())
        kept.emplace_back(rows.int64(0), rows.int64(1));
    std::vector<std::int64_t> wanted = times;
    for (const auto& [id, at] : kept) {
        const auto same = std::find(wanted.begin(), wanted.end(), at);
        if (same != wanted.end())
            wanted.erase(same);
        else
            db.run("DELETE FROM reminders WHERE id = ?", id);
    }
    for (const auto at : wanted)
        db.run("INSERT INTO reminders (todo_id, remind_at) VALUES (?, ?)", todoId, at);
}

// Recomputes the stored due moment after the date or time changed, and re-arms auto-completion.
void refreshDueMoment(Database& db, std::int64_t todoId) {
    auto row = db.query("SELECT due_date, due_time, time_zone FROM todos WHERE id = ?", todoId);
    row.step();
    const auto date = row.optText(0);
    const std::optional<std::int64_t> dueAt =
        date ? std::optional<std::int64_t>(dueMomentIn(*date, row.optText(1), row.optText(2))) : std::nullopt;
    db.run("UPDATE todos SET due_at = ?, auto_completed = 0 WHERE id = ?", dueAt, todoId);
    // An alarm a calendar client set relative to the due moment ("15 minutes before") moves with it.
    if (dueAt)
        db.run("UPDATE reminders SET remind_at = ? + due_offset_ms WHERE todo_id = ? AND due_offset_ms IS "
               "NOT NULL "
               "AND remind_at <> ? + due_offset_ms",
               *dueAt, todoId, *dueAt);
}

} // namespace

std::int64_t ownerForNewTask(Database& db, std::int64_t userId,
                             const std::optional<std::int64_t>& categoryId) {
    if (!categoryId)
        return userId;
    const auto level = categoryAccess(db, userId, *categoryId);
    // A group the user has no access to is answered as a wrong choice; one they can see but not
    // add to gets a 403.
    if (level == Access::None)
        throw fieldError("category", "Pick one of your groups.");
    if (level == Access::Read)
        throw forbidden("You can only view this group.");
    return *db.scalar("SELECT owner_id FROM categories WHERE id = ?", *categoryId);
}

void checkCategoryMove(Database& db, std::int64_t userId, std::int64_t todoId,
                       std::optional<std::int64_t> categoryId) {
    auto row = db.query("SELECT owner_id, category_id FROM todos WHERE id = ?", todoId);
    row.step();
    const auto ownerId = row.int64(0);
    // Two empty optionals compare equal, so a task without a group that is sent back without one
    // also returns here.
    if (row.optInt64(1) == categoryId)
        return;
    if (!categoryId) {
        if (ownerId != userId)
            throw forbidden("Only the owner can take this task out of its group.");
        return;
    }
    const auto groupOwner =
        db.scalar("SELECT owner_id FROM categories WHERE id = ? AND deleted_at IS NULL", *categoryId);
    // Write access alone is not enough: someone who may edit another person's task still cannot
    // move it into a group of their own, as the owners differ. The comparison relies on the Access
    // levels being ordered from weakest to strongest.
    if (!groupOwner || *groupOwner != ownerId || categoryAccess(db, userId, *categoryId) < Access::Write)
        throw fieldError("category", "Pick one of your groups.");
}

std::int64_t insertTodo(Database& db, std::int64_t ownerId, const TodoFields& fields) {
    std::int64_t todoId = 0;
    db.transaction([&] {
        const auto now = nowMs();
        todoId = db.insert(
            "INSERT INTO todos (owner_id, category_id, title, notes, priority, due_date, due_time, "
            "estimated_minutes, auto_complete, completed, recurrence, recurrence_from, time_zone, "
            "created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            ownerId, fields.category.value_or(std::nullopt), fields.title.value_or(""),
            fields.notes.value_or(""), fields.priority.value_or(2), fields.dueDate.value_or(std::nullopt),
            fields.dueTime.value_or(std::nullopt), fields.estimatedMinutes.value_or(std::nullopt),
            fields.autoComplete.value_or(false), fields.completed.value_or(false),
            fields.recurrence.value_or(std::nullopt), fields.recurrenceFrom.value_or("due"),
            fields.timeZone.value_or(std::nullopt), now, now);
        requireDueDateWhenRepeating(db, todoId);
        restartSeries(db, todoId);
        refreshDueMoment(db, todoId);
        replaceReminders(db, todoId, fields.reminderTimes.value_or(std::vector<std::int64_t>{}));
        applyAutoCompletion(db, todoId);
    });
    return todoId;
}

void updateTodo(Database& db, std::int64_t todoId, const TodoFields& fields) {
    db.transaction([&] {
        auto set = [&](std::string_view column, const auto& value) {
            // Column names come from the fixed list below, never from the request.
            db.run("UPDATE todos SET " + std::string(column) + " = ? WHERE id = ?", value, todoId);
        };
        if (fields.title)
            set("title", *fields.title);
        if (fields.notes)
            set("notes", *fields.notes);
        if (fields.category)
            set("category_id", *fields.category);
        if (fields.priority) {
            // Set in the app, it is the app's from now on: written as 1, 5 or 9 to calendar clients.
            db.run("UPDATE todos SET dav_priority = ? WHERE id = ? AND priority <> ?",
                   icalPriorityOf(*fields.priority), todoId, *fields.priority);
            set("priority", *fields.priority);
        }
        if (fields.dueDate)
            set("due_date", *fields.dueDate);
        if (fields.dueTime)
            set("due_time", *fields.dueTime);
        if (fields.estimatedMinutes)
            set("estimated_minutes", *fields.estimatedMinutes);
        if (fields.autoComplete)
            set("auto_complete", *fields.autoComplete);
        if (fields.recurrence)
            set("recurrence", *fields.recurrence);
        if (fields.recurrenceFrom)
            set("recurrence_from", *fields.recurrenceFrom);
        if (fields.timeZone)
            set("time_zone", *fields.timeZone);
        if (fields.recurrence) {
            // A rule given in full (the editor's save) starts the series at the due date; a date
            // given alone (a drag in the planner) moves only the open occurrence.
            requireDueDateWhenRepeating(db, todoId);
            restartSeries(db, todoId);
        } else if (fields.dueDate) {
            requireDueDateWhenRepeating(db, todoId);
        }
        if (fields.dueDate || fields.dueTime || fields.autoComplete || fields.timeZone)
            refreshDueMoment(db, todoId);
        if (fields.reminderTimes)
            replaceReminders(db, todoId, *fields.reminderTimes);
        // Ticked last, so that the occurrence moves on from the task as this change leaves it.
        if (fields.completed && *fields.completed && isRepeating(db, todoId))
            tickRepeatingTodo(db, todoId, fields.occurrence);
        else if (fields.completed)
            set("completed", *fields.completed);
        // A client's COMPLETED moment stands for the completion it wrote; the app's is its own.
        if (fields.completed)
            db.run("UPDATE todos SET dav_completed = NULL WHERE id = ?", todoId);
        set("updated_at", nowMs());
        applyAutoCompletion(db, todoId);
    });
}

bool sharesSeenIsDue(Database& db, std::int64_t userId) {
    return db
        .scalar("SELECT 1 FROM shares WHERE user_id = ? AND status = 'active' "
                "AND (last_seen_at IS NULL OR last_seen_at < ?) LIMIT 1",
                userId, nowMs() - kLastSeenResolutionMs)
        .has_value();
}

void noteSharesSeen(Database& db, std::int64_t userId) {
    const auto now = nowMs();
    // Each share is judged by its own time: one seen 40 seconds ago is left alone, one seen 61
    // seconds ago is written. The NULL test is needed for shares not opened yet, since a
    // comparison with NULL does not hold.
    db.run("UPDATE shares SET last_seen_at = ? WHERE user_id = ? AND status = 'active' "
           "AND (last_seen_at IS NULL OR last_seen_at < ?)",
           now, userId, now - kLastSeenResolutionMs);
}
