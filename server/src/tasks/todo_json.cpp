// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/todo_json.h"

#include "http/http_error.h"
#include "http/json_writer.h"
#include "storage/date_time.h"

namespace {

const char* priorityLabel(std::int64_t priority) {
    switch (priority) {
    case 1:
        return "Low";
    case 3:
        return "High";
    // Takes 2 and also any value other than 1 and 3.
    default:
        return "Medium";
    }
}

} // namespace

// A new member belongs at its alphabetical place, not at the end, to keep the order.
void writeTaskJson(JsonWriter& out, const TaskRecord& task, const std::string& publicBase) {
    // Written straight out, members in name order as a JSON tree would dump them: for thousands
    // of tasks, building the tree first cost several times the database work.
    out.beginObject();
    out.member("access", accessName(task.access));
    // The array is written even without attachments, so clients get [] rather than a missing
    // member; the other lists work the same way.
    out.key("attachments");
    out.beginArray();
    for (const AttachmentRecord& attachment : task.attachments)
        writeAttachmentJson(out, attachment, publicBase);
    out.endArray();
    out.member("auto_complete", task.autoComplete);
    out.member("category", task.categoryId);
    out.member("category_color", task.categoryColor);
    out.member("category_name", task.categoryName);
    out.member("completed", task.completed);
    out.key("completions");
    out.beginArray();
    for (const TaskCompletion& completion : task.completions) {
        out.beginObject();
        out.member("completed_at", formatInstant(completion.completedAt));
        out.member("occurrence", completion.occurrence);
        out.endObject();
    }
    out.endArray();
    out.member("due_date", task.dueDate);
    out.member("due_time", task.dueTime);
    out.member("estimated_minutes", task.estimatedMinutes);
    out.member("id", task.id);
    out.member("is_shared", task.shared);
    out.key("later_occurrences");
    out.beginArray();
    for (const std::string& date : task.laterOccurrences())
        out.value(date);
    out.endArray();
    out.member("notes", task.notes);
    out.member("owner_name", task.ownerName);
    out.member("priority", task.priority);
    // Derived from the same number as the member above, so the two cannot disagree.
    out.member("priority_label", priorityLabel(task.priority));
    out.member("recurrence", task.recurrence);
    out.member("recurrence_from", task.recurrenceFrom);
    out.key("reminders");
    out.beginArray();
    for (const TaskReminder& reminder : task.reminders) {
        out.beginObject();
        out.member("id", reminder.id);
        out.member("remind_at", formatInstant(reminder.remindAt));
        out.endObject();
    }
    out.endArray();
    out.member("share_count", task.shareCount);
    out.member("time_zone", task.timeZone);
    out.member("title", task.title);
    out.member("version", task.version);
    out.endObject();
}

void writeTodos(JsonWriter& out, Database& db, const std::string& publicBase, std::int64_t userId,
                const TodoSelection& selection, TodoForm form, std::vector<std::int64_t>* written) {
    for (const TaskRecord& task : readTasks(db, userId, selection)) {
        // May be null when the caller has no use for the ids. They are appended in the order the
        // tasks are written, and what the list already held stays.
        if (written)
            written->push_back(task.id);
        if (form == TodoForm::Change) {
            out.beginObject();
            out.member("id", task.id);
            out.key("item");
        }
        writeTaskJson(out, task, publicBase);
        if (form == TodoForm::Change) {
            out.member("kind", "todo");
            out.endObject();
        }
    }
}

std::string todosJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                          const TodoSelection& selection) {
    std::string text;
    // The writer fills `text`, which is complete only once endArray has run. With no tasks the
    // result is an empty array.
    JsonWriter out(text);
    out.beginArray();
    writeTodos(out, db, publicBase, userId, selection, TodoForm::Record, nullptr);
    out.endArray();
    return text;
}

std::string todoJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                         std::int64_t todoId) {
    // The read is limited to this user, so a task that does not exist and one they may not read
    // both end in the same 404.
    const auto tasks = readTasks(db, userId, TodoSelection{std::nullopt, todoId, std::nullopt});
    if (tasks.empty())
        throw notFound();
    std::string text;
    JsonWriter out(text);
    writeTaskJson(out, tasks.front(), publicBase);
    return text;
}
