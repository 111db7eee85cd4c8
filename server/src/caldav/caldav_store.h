// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "caldav/as_written.h"
#include "sharing/access.h"

#include "tasks/task_record.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

// The SQL behind the CalDAV routes: which task lists a user sees, and the tasks in each.

// A group as a CalDAV task list, or the list of the tasks that are in no group the user can see.
struct DavCollection {
    std::string segment; // the last piece of its address: "ungrouped", a group's id, or a client's name
    std::optional<std::int64_t> categoryId;
    std::string displayName;
    std::string color;
    std::string parentName; // empty for a top-level group
    Access access = Access::Read;
};

inline constexpr const char* kUngroupedSegment = "ungrouped";

std::vector<DavCollection> davCollections(Database& db, std::int64_t userId);
std::optional<DavCollection> findDavCollection(Database& db, std::int64_t userId, const std::string& segment);

// A task as a CalDAV resource.
struct DavTask {
    TaskRecord record; // the task as the user sees it
    std::string uid;
    std::string name;  // its resource name, e.g. "brenu-12.ics"
    std::string extra; // the iCalendar lines a client sent that we do not map
    AsWritten written; // what a client wrote of the lines we map
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

// The tasks of a list, and one of them by resource name.
std::vector<DavTask> davTasks(Database& db, std::int64_t userId, const DavCollection& collection);
std::optional<DavTask> findDavTask(Database& db, std::int64_t userId, const DavCollection& collection,
                                   const std::string& name);

// One task as a resource, by id (the user must be able to read it).
DavTask davTaskById(Database& db, std::int64_t userId, std::int64_t todoId);

// Keeps what a client said of a task that our own fields do not hold.
void storeDavDetails(Database& db, std::int64_t todoId, const std::string& uid, const std::string& name,
                     const std::string& extra);

// The moment of the latest change among every task the user may see, trashed ones included:
// what a sync token stands for. Unix milliseconds, 0 when there is none.
std::int64_t latestChange(Database& db, std::int64_t userId);

// Resource names that left the list at or after `since` (trashed, or moved to another list):
// everything a syncing client must drop. May name tasks the client never had.
std::vector<std::string> namesGoneSince(Database& db, std::int64_t userId, const DavCollection& collection,
                                        std::int64_t since);
