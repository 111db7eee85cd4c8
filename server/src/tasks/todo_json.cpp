// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/todo_json.h"

#include "accounts/users.h"
#include "attachments/attachment_store.h"
#include "http/http_error.h"
#include "http/json_writer.h"
#include "sharing/access.h"
#include "storage/database.h"
#include "storage/date_time.h"
#include "tasks/todo_ticks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

const char* priorityLabel(std::int64_t priority) {
    switch (priority) {
    case 1:
        return "Low";
    case 3:
        return "High";
    default:
        return "Medium";
    }
}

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

struct Reminder {
    std::int64_t id;
    std::int64_t remindAt;
};

struct Completion {
    std::string occurrence;
    std::int64_t completedAt;
};

// What a list of tasks shows beside each task's own row, by task (or group) id.
struct TaskDetails {
    std::unordered_map<std::int64_t, std::vector<Reminder>> reminders;
    std::unordered_map<std::int64_t, std::vector<Completion>> completions;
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
            details.reminders[owner].push_back(Reminder{rows.int64(2), rows.int64(3)});
            break;
        case CompletionPart:
            details.completions[owner].push_back(Completion{rows.text(4), rows.int64(3)});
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

// One task row as read, before the per-task lists are joined in.
struct TodoRow {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::optional<std::int64_t> categoryId;
    std::optional<std::int64_t> parentId;
    std::optional<std::string> categoryName;
    std::optional<std::string> categoryColor;
    std::string title;
    std::string notes;
    std::int64_t priority = 2;
    std::optional<std::string> dueDate;
    std::optional<std::string> dueTime;
    std::optional<std::int64_t> estimatedMinutes;
    bool autoComplete = false;
    bool completed = false;
    std::optional<std::string> recurrence;
    std::string recurrenceFrom;
    std::optional<std::string> timeZone;
    std::optional<std::string> seriesStart;
    std::optional<std::string> seriesDate;
    std::int64_t occurrencesDone = 0;
    std::int64_t version = 1;
    Access access = Access::None;
};

std::vector<TodoRow> readTodoRows(Database& db, std::int64_t userId, const TodoSelection& selection) {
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
    std::vector<TodoRow> found;
    while (rows.step()) {
        TodoRow row;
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
std::vector<const TodoRow*> readingOrder(const std::vector<TodoRow>& rows) {
    std::vector<const TodoRow*> order;
    order.reserve(rows.size());
    for (const TodoRow& row : rows)
        order.push_back(&row);
    std::sort(order.begin(), order.end(), [](const TodoRow* left, const TodoRow* right) {
        const TodoRow& a = *left;
        const TodoRow& b = *right;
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

// What comes after the open occurrence of a repeating task that is still open.
std::vector<std::string> laterOccurrencesOf(const TodoRow& row) {
    if (!row.recurrence || !row.dueDate || row.completed)
        return {};
    RepeatState state;
    state.dueDate = *row.dueDate;
    state.dueTime = row.dueTime;
    state.rule = *row.recurrence;
    state.fromCompletion = row.recurrenceFrom == "completion";
    state.timeZone = row.timeZone;
    state.seriesStart = row.seriesStart.value_or(*row.dueDate);
    state.seriesDate = row.seriesDate.value_or(*row.dueDate);
    state.done = row.occurrencesDone;
    return laterOccurrences(state);
}

} // namespace

void writeTodos(JsonWriter& out, Database& db, const std::string& publicBase, std::int64_t userId,
                const TodoSelection& selection, TodoForm form, std::vector<std::int64_t>* written) {
    const std::vector<TodoRow> found = readTodoRows(db, userId, selection);
    if (found.empty())
        return;

    TodoIdRange range{found.front().id, found.front().id};
    std::vector<std::int64_t> categoryIds;
    for (const TodoRow& row : found) {
        range.first = std::min(range.first, row.id);
        range.last = std::max(range.last, row.id);
        if (row.categoryId)
            categoryIds.push_back(*row.categoryId);
        if (row.parentId)
            categoryIds.push_back(*row.parentId);
    }
    std::sort(categoryIds.begin(), categoryIds.end());
    categoryIds.erase(std::unique(categoryIds.begin(), categoryIds.end()), categoryIds.end());
    const TaskDetails details = detailsFor(db, range, idList(categoryIds));
    const auto& reminders = details.reminders;
    const auto& completions = details.completions;
    const auto& attachments = details.attachments;
    const auto& todoShares = details.todoShares;
    const auto& groupShares = details.groupShares;
    std::unordered_map<std::int64_t, std::string> ownerNames;

    // Written straight out, members in name order as a JSON tree would dump them: for thousands
    // of tasks, building the tree first cost several times the database work.
    for (const TodoRow* listed : readingOrder(found)) {
        const TodoRow& row = *listed;
        const bool mine = row.ownerId == userId;
        const auto shareCount = countOf(todoShares, row.id);
        if (written)
            written->push_back(row.id);
        if (form == TodoForm::Change) {
            out.beginObject();
            out.member("id", row.id);
            out.key("item");
        }
        out.beginObject();
        out.member("access", accessName(row.access));
        out.key("attachments");
        out.beginArray();
        if (const auto it = attachments.find(row.id); it != attachments.end()) {
            for (const AttachmentRecord& attachment : it->second)
                writeAttachmentJson(out, attachment, publicBase);
        }
        out.endArray();
        out.member("auto_complete", row.autoComplete);
        out.member("category", row.categoryId);
        out.member("category_color", row.categoryColor);
        out.member("category_name", row.categoryName);
        out.member("completed", row.completed);
        out.key("completions");
        out.beginArray();
        if (const auto it = completions.find(row.id); it != completions.end()) {
            for (const Completion& completion : it->second) {
                out.beginObject();
                out.member("completed_at", formatInstant(completion.completedAt));
                out.member("occurrence", completion.occurrence);
                out.endObject();
            }
        }
        out.endArray();
        out.member("due_date", row.dueDate);
        out.member("due_time", row.dueTime);
        out.member("estimated_minutes", row.estimatedMinutes);
        out.member("id", row.id);
        // A task counts as shared when anyone else can see it, directly or through its group.
        out.member("is_shared", !mine || shareCount > 0 || countOf(groupShares, row.categoryId) > 0 ||
                                    countOf(groupShares, row.parentId) > 0);
        out.key("later_occurrences");
        out.beginArray();
        for (const std::string& date : laterOccurrencesOf(row))
            out.value(date);
        out.endArray();
        out.member("notes", row.notes);
        out.key("owner_name");
        if (mine) {
            out.null();
        } else {
            auto [it, fresh] = ownerNames.try_emplace(row.ownerId);
            if (fresh)
                it->second = displayName(db, row.ownerId);
            out.value(it->second);
        }
        out.member("priority", row.priority);
        out.member("priority_label", priorityLabel(row.priority));
        out.member("recurrence", row.recurrence);
        out.member("recurrence_from", row.recurrenceFrom);
        out.key("reminders");
        out.beginArray();
        if (const auto it = reminders.find(row.id); it != reminders.end()) {
            for (const Reminder& reminder : it->second) {
                out.beginObject();
                out.member("id", reminder.id);
                out.member("remind_at", formatInstant(reminder.remindAt));
                out.endObject();
            }
        }
        out.endArray();
        out.member("share_count", shareCount);
        out.member("time_zone", row.timeZone);
        out.member("title", row.title);
        out.member("version", row.version);
        out.endObject();
        if (form == TodoForm::Change) {
            out.member("kind", "todo");
            out.endObject();
        }
    }
}

std::string todosJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                          const TodoSelection& selection) {
    std::string text;
    JsonWriter out(text);
    out.beginArray();
    writeTodos(out, db, publicBase, userId, selection, TodoForm::Record, nullptr);
    out.endArray();
    return text;
}

nlohmann::json todosJson(Database& db, const std::string& publicBase, std::int64_t userId,
                         const TodoSelection& selection) {
    return nlohmann::json::parse(todosJsonText(db, publicBase, userId, selection));
}

nlohmann::json todoJson(Database& db, const std::string& publicBase, std::int64_t userId,
                        std::int64_t todoId) {
    auto list = todosJson(db, publicBase, userId, TodoSelection{std::nullopt, todoId, std::nullopt});
    if (list.empty())
        throw notFound();
    return std::move(list.front());
}
