#include "tasks/todo_store.h"

#include "http/http_error.h"
#include "sharing/access.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// How often a person's "last opened" moment on their shares is written at most.
constexpr std::int64_t kLastSeenResolutionMs = 60 * 1000;

void replaceReminders(Database& db, std::int64_t todoId, const std::vector<std::int64_t>& times) {
    db.run("DELETE FROM reminders WHERE todo_id = ?", todoId);
    for (const auto at : times)
        db.run("INSERT INTO reminders (todo_id, remind_at) VALUES (?, ?)", todoId, at);
}

// Recomputes the stored due moment after the date or time changed, and re-arms auto-completion.
void refreshDueMoment(Database& db, std::int64_t todoId) {
    auto row = db.query("SELECT due_date, due_time FROM todos WHERE id = ?", todoId);
    row.step();
    const auto date = row.optText(0);
    const std::optional<std::int64_t> dueAt =
        date ? std::optional<std::int64_t>(localDueMoment(*date, row.optText(1))) : std::nullopt;
    db.run("UPDATE todos SET due_at = ?, auto_completed = 0 WHERE id = ?", dueAt, todoId);
}

} // namespace

std::int64_t ownerForNewTask(Database& db, std::int64_t userId,
                             const std::optional<std::int64_t>& categoryId) {
    if (!categoryId)
        return userId;
    const auto level = categoryAccess(db, userId, *categoryId);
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
    if (row.optInt64(1) == categoryId)
        return;
    if (!categoryId) {
        if (ownerId != userId)
            throw forbidden("Only the owner can take this task out of its group.");
        return;
    }
    const auto groupOwner = db.scalar("SELECT owner_id FROM categories WHERE id = ?", *categoryId);
    if (!groupOwner || *groupOwner != ownerId || categoryAccess(db, userId, *categoryId) < Access::Write)
        throw fieldError("category", "Pick one of your groups.");
}

std::int64_t insertTodo(Database& db, std::int64_t ownerId, const TodoFields& fields) {
    std::int64_t todoId = 0;
    db.transaction([&] {
        const auto now = nowMs();
        todoId = db.insert(
            "INSERT INTO todos (owner_id, category_id, title, notes, priority, due_date, due_time, "
            "estimated_minutes, auto_complete, completed, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            ownerId, fields.category.value_or(std::nullopt), fields.title.value_or(""),
            fields.notes.value_or(""), fields.priority.value_or(2), fields.dueDate.value_or(std::nullopt),
            fields.dueTime.value_or(std::nullopt), fields.estimatedMinutes.value_or(std::nullopt),
            fields.autoComplete.value_or(false), fields.completed.value_or(false), now, now);
        refreshDueMoment(db, todoId);
        replaceReminders(db, todoId, fields.reminderTimes.value_or(std::vector<std::int64_t>{}));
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
        if (fields.priority)
            set("priority", *fields.priority);
        if (fields.dueDate)
            set("due_date", *fields.dueDate);
        if (fields.dueTime)
            set("due_time", *fields.dueTime);
        if (fields.estimatedMinutes)
            set("estimated_minutes", *fields.estimatedMinutes);
        if (fields.autoComplete)
            set("auto_complete", *fields.autoComplete);
        if (fields.completed)
            set("completed", *fields.completed);
        if (fields.dueDate || fields.dueTime || fields.autoComplete)
            refreshDueMoment(db, todoId);
        if (fields.reminderTimes)
            replaceReminders(db, todoId, *fields.reminderTimes);
        set("updated_at", nowMs());
    });
}

void deleteTodo(Database& db, std::int64_t todoId) {
    db.transaction([&] { db.run("DELETE FROM todos WHERE id = ?", todoId); });
}

void noteSharesSeen(Database& db, std::int64_t userId) {
    const auto now = nowMs();
    db.run("UPDATE shares SET last_seen_at = ? WHERE user_id = ? AND status = 'active' "
           "AND (last_seen_at IS NULL OR last_seen_at < ?)",
           now, userId, now - kLastSeenResolutionMs);
}
