// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "attachments/attachment_store.h"
#include "sharing/access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

// Which tasks to read; all of them are further limited to what the user may read.
struct TodoSelection {
    std::optional<std::int64_t> categoryId; // this group's tasks and its sub-groups'
    std::optional<std::int64_t> todoId;     // one task
    // These tasks only (what changed since a cursor): the answer costs what they cost.
    std::optional<std::vector<std::int64_t>> todoIds;
};

struct TaskReminder {
    std::int64_t id = 0;
    std::int64_t remindAt = 0; // unix milliseconds
};

struct TaskCompletion {
    std::string occurrence; // YYYY-MM-DD
    std::int64_t completedAt = 0;
};

// A task as one reader sees it: the one record the REST answers, the change feed and CalDAV are
// all written from. Its own fields, what it carries beside them, and what the reader may do with
// it; JSON and iCalendar are made from it only at the edge (todo_json.h, caldav/vtodo.h).
struct TaskRecord {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::optional<std::int64_t> categoryId;
    std::optional<std::int64_t> parentId; // the group's parent group
    std::optional<std::string> categoryName;
    std::optional<std::string> categoryColor;
    std::string title;
    std::string notes;
    std::int64_t priority = 2;          // 1 low, 2 medium, 3 high
    std::optional<std::string> dueDate; // YYYY-MM-DD
    std::optional<std::string> dueTime; // HH:MM
    std::optional<std::int64_t> estimatedMinutes;
    bool autoComplete = false;
    bool completed = false;
    std::optional<std::string> recurrence; // an RRULE
    std::string recurrenceFrom;            // "due" or "completion"
    std::optional<std::string> timeZone;
    std::optional<std::string> seriesStart;
    std::optional<std::string> seriesDate;
    std::int64_t occurrencesDone = 0;
    std::int64_t version = 1;

    // How the reader sees it.
    Access access = Access::None;
    std::optional<std::string> ownerName; // none: the reader's own
    std::int64_t shareCount = 0;          // people it is shared with on its own
    bool shared = false;                  // anyone else sees it, directly or through its group

    std::vector<TaskReminder> reminders;     // by moment
    std::vector<TaskCompletion> completions; // newest first
    std::vector<AttachmentRecord> attachments;

    // The dates after the open occurrence of a repeating task that is still open.
    std::vector<std::string> laterOccurrences() const;
};

// The tasks the user may read, open ones first, then by due day and time (those without last),
// higher priority first, then oldest first.
std::vector<TaskRecord> readTasks(Database& db, std::int64_t userId, const TodoSelection& selection = {});
