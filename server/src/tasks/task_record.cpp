// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/task_record.h"

#include "accounts/users.h"
#include "storage/database.h"
#include "tasks/todo_ticks.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The ids as a JSON array text, for "IN (" + db.jsonIds(1) + ")": one bound parameter,
// however many ids.
std::string idList(const std::vector<std::int64_t>& ids) {
    std::string text = "[";
    for (const auto id : ids) {
        if (text.size() > 1)
            text += ',';
        text += std::to_string(id);
    }
    text += ']';
    return text;
}

// The smallest and largest id among the listed tasks. The per-task lists (reminders, attachments,
// shares) are read for this range and looked up by id: a range walks each table's index once, while
// a list of ten thousand ids cost the database more than reading the tasks themselves. Rows of
// tasks in the range that are not listed are read but never written out.
struct TodoIdRange {
    std::int64_t first;
    std::int64_t last;
};

// What a list of tasks shows beside each task's own row, by task (or group) id.
struct TaskDetails {
    std::unordered_map<std::int64_t, std::vector<TaskReminder>> reminders;
    std::unordered_map<std::int64_t, std::vector<TaskCompletion>> completions;
    std::unordered_map<std::int64_t, std::vector<AttachmentRecord>> attachments;
    std::unordered_map<std::int64_t, std::int64_t> todoShares;
    std::unordered_map<std::int64_t, std::int64_t> groupShares;
};

// Every detail in one statement: on PostgreSQL each statement is a round trip, and a list waited
// on five of them here. Each part keeps its own order (reminders by moment, completions newest
// first, files as added) through the two sort keys.
TaskDetails detailsFor(Database& db, const TodoIdRange& range, const std::string& categoryIds) {
    enum Part : std::int64_t { ReminderPart, CompletionPart, AttachmentPart, TodoSharePart, GroupSharePart };
    TaskDetails details;
    auto rows = db.query(
        "SELECT 0 AS part, todo_id, id, remind_at AS n, CAST(NULL AS TEXT) AS t1, CAST(NULL AS TEXT) AS t2, "
        "CAST(NULL AS TEXT) AS t3, remind_at AS k1, id AS k2 FROM reminders WHERE todo_id BETWEEN ?1 AND ?2 "
        "UNION ALL SELECT 1, todo_id, id, completed_at, occurrence, NULL, NULL, -completed_at, -id "
        "FROM completions WHERE todo_id BETWEEN ?1 AND ?2 "
        "UNION ALL SELECT 2, todo_id, id, size_bytes, name, stored_name, content_type, todo_id, id "
        "FROM attachments WHERE todo_id BETWEEN ?1 AND ?2 "
        "UNION ALL SELECT 3, todo_id, 0, COUNT(*), NULL, NULL, NULL, 0, 0 "
        "FROM shares WHERE todo_id BETWEEN ?1 AND ?2 GROUP BY todo_id "
        "UNION ALL SELECT 4, category_id, 0, COUNT(*), NULL, NULL, NULL, 0, 0 "
        "FROM shares WHERE category_id IN (" +
            db.jsonIds(3) + ") GROUP BY category_id ORDER BY part, k1, k2",
        range.first, range.last, categoryIds);
    while (rows.step()) {
        const std::int64_t owner = rows.int64(1);
        switch (rows.int64(0)) {
        case ReminderPart:
            details.reminders[owner].push_back(TaskReminder{rows.int64(2), rows.int64(3)});
            break;
        case CompletionPart:
            details.completions[owner].push_back(TaskCompletion{rows.text(4), rows.int64(3)});
            break;
        case AttachmentPart:
            details.attachments[owner].push_back(AttachmentRecord{rows.int64(2), owner, rows.text(4),
                                                                  rows.text(5), rows.text(6), rows.int64(3)});
            break;
        case TodoSharePart:
            details.todoShares[owner] = rows.int64(3);
            break;
        case GroupSharePart:
            details.groupShares[owner] = rows.int64(3);
            break;
        }
    }
    return details;
}

std::int64_t countOf(const std::unordered_map<std::int64_t, std::int64_t>& counts,
                     std::optional<std::int64_t> id) {
    if (!id)
        return 0;
    const auto it = counts.find(*id);
    return it == counts.end() ? 0 : it->second;
}

std::vector<TaskRecord> readTodoRows(Database& db, std::int64_t userId, const TodoSelection& selection) {
    // A task or a few named by id are looked up by their key, not found among all the account
    // sees: the clauses name them outright rather than "this, or any when none is named".
    std::string sql =
        "SELECT t.id, t.owner_id, t.category_id, c.parent_id, c.name, c.color, t.title, t.notes, t.priority, "
        "t.due_date, t.due_time, t.estimated_minutes, t.auto_complete, t.completed, t.recurrence, "
        "t.recurrence_from, t.time_zone, t.recurrence_start, t.series_date, t.occurrences_done, t.version "
        "FROM todos t LEFT JOIN categories c ON c.id = t.category_id "
        "WHERE (t.owner_id = ?1 "
        "  OR t.id IN (SELECT todo_id FROM shares WHERE user_id = ?1 AND status = 'active') "
        "  OR t.category_id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active') "
        "  OR c.parent_id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active')) "
        "AND t.deleted_at IS NULL "
        "AND (CAST(?2 AS BIGINT) IS NULL OR t.category_id = ?2 OR c.parent_id = ?2) ";
    sql += selection.todoId ? "AND t.id = ?3 " : "AND CAST(?3 AS BIGINT) IS NULL ";
    sql += selection.todoIds ? "AND t.id IN (" + db.jsonIds(4) + ")" : "AND CAST(?4 AS TEXT) IS NULL";
    auto rows = db.query(sql, userId, selection.categoryId, selection.todoId,
                         selection.todoIds ? std::optional(idList(*selection.todoIds)) : std::nullopt);
    const AccessResolver access(db, userId);
    std::vector<TaskRecord> found;
    while (rows.step()) {
        TaskRecord row;
        row.id = rows.int64(0);
        row.ownerId = rows.int64(1);
        row.categoryId = rows.optInt64(2);
        row.parentId = rows.optInt64(3);
        row.access = access.forTodo(row.ownerId, row.id, row.categoryId, row.parentId);
        if (row.access == Access::None)
            continue;
        row.categoryName = rows.optText(4);
        row.categoryColor = rows.optText(5);
        row.title = rows.text(6);
        row.notes = rows.text(7);
        row.priority = rows.int64(8);
        row.dueDate = rows.optText(9);
        row.dueTime = rows.optText(10);
        row.estimatedMinutes = rows.optInt64(11);
        row.autoComplete = rows.boolean(12);
        row.completed = rows.boolean(13);
        row.recurrence = rows.optText(14);
        row.recurrenceFrom = rows.text(15);
        row.timeZone = rows.optText(16);
        row.seriesStart = rows.optText(17);
        row.seriesDate = rows.optText(18);
        row.occurrencesDone = rows.int64(19);
        row.version = rows.int64(20);
        found.push_back(std::move(row));
    }
    return found;
}

// Open tasks first, then by due day and time (tasks without them last), higher priority first,
// then oldest first. Sorted here rather than by SQLite, whose sorter copied every row once more
// and cost a quarter of the whole answer; and by pointer, since moving whole rows cost as much.
std::vector<const TaskRecord*> readingOrder(const std::vector<TaskRecord>& rows) {
    std::vector<const TaskRecord*> order;
    order.reserve(rows.size());
    for (const TaskRecord& row : rows)
        order.push_back(&row);
    std::sort(order.begin(), order.end(), [](const TaskRecord* left, const TaskRecord* right) {
        const TaskRecord& a = *left;
        const TaskRecord& b = *right;
        if (a.completed != b.completed)
            return b.completed;
        if (a.dueDate.has_value() != b.dueDate.has_value())
            return a.dueDate.has_value();
        if (a.dueDate && *a.dueDate != *b.dueDate)
            return *a.dueDate < *b.dueDate;
        if (a.dueTime.has_value() != b.dueTime.has_value())
            return a.dueTime.has_value();
        if (a.dueTime && *a.dueTime != *b.dueTime)
            return *a.dueTime < *b.dueTime;
        if (a.priority != b.priority)
            return a.priority > b.priority;
        return a.id < b.id;
    });
    return order;
}

} // namespace

std::vector<std::string> TaskRecord::laterOccurrences() const {
    if (!recurrence || !dueDate || completed)
        return {};
    RepeatState state;
    state.dueDate = *dueDate;
    state.dueTime = dueTime;
    state.rule = *recurrence;
    state.fromCompletion = recurrenceFrom == "completion";
    state.timeZone = timeZone;
    state.seriesStart = seriesStart.value_or(*dueDate);
    state.seriesDate = seriesDate.value_or(*dueDate);
    state.done = occurrencesDone;
    return ::laterOccurrences(state);
}

std::vector<TaskRecord> readTasks(Database& db, std::int64_t userId, const TodoSelection& selection) {
    std::vector<TaskRecord> found = readTodoRows(db, userId, selection);
    if (found.empty())
        return found;

    TodoIdRange range{found.front().id, found.front().id};
    std::vector<std::int64_t> categoryIds;
    for (const TaskRecord& task : found) {
        range.first = std::min(range.first, task.id);
        range.last = std::max(range.last, task.id);
        if (task.categoryId)
            categoryIds.push_back(*task.categoryId);
        if (task.parentId)
            categoryIds.push_back(*task.parentId);
    }
    std::sort(categoryIds.begin(), categoryIds.end());
    categoryIds.erase(std::unique(categoryIds.begin(), categoryIds.end()), categoryIds.end());
    TaskDetails details = detailsFor(db, range, idList(categoryIds));

    std::unordered_map<std::int64_t, std::string> ownerNames;
    for (TaskRecord& task : found) {
        const bool mine = task.ownerId == userId;
        task.shareCount = countOf(details.todoShares, task.id);
        task.shared = !mine || task.shareCount > 0 || countOf(details.groupShares, task.categoryId) > 0 ||
                      countOf(details.groupShares, task.parentId) > 0;
        if (!mine) {
            auto [it, fresh] = ownerNames.try_emplace(task.ownerId);
            if (fresh)
                it->second = displayName(db, task.ownerId);
            task.ownerName = it->second;
        }
        if (auto it = details.reminders.find(task.id); it != details.reminders.end())
            task.reminders = std::move(it->second);
        if (auto it = details.completions.find(task.id); it != details.completions.end())
            task.completions = std::move(it->second);
        if (auto it = details.attachments.find(task.id); it != details.attachments.end())
            task.attachments = std::move(it->second);
    }

    // In reading order; sorted by pointer first, since moving whole records while sorting cost as
    // much as the sort.
    std::vector<TaskRecord> ordered;
    ordered.reserve(found.size());
    for (const TaskRecord* task : readingOrder(found))
        ordered.push_back(std::move(found[static_cast<std::size_t>(task - found.data())]));
    return ordered;
}
