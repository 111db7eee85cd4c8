// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tasks/todo_fields.h"

#include <cstdint>
#include <optional>

class Database;

// The SQL behind the task routes. Callers check access first (sharing/access.h) and hold the
// database; the changes join the caller's transaction when there is one.

// The owner of a task that would land in `categoryId`: tasks always belong to the owner of their
// group, so everyone the group is shared with sees them. 400 when the user may not add tasks there.
std::int64_t ownerForNewTask(Database& db, std::int64_t userId,
                             const std::optional<std::int64_t>& categoryId);

// A task may move only between groups of its own owner that the user may add to; keeping the
// group it already has is always allowed (a shared task's editor sends it back unchanged). Only
// the owner may take a task out of its group: anyone else would lose sight of it on the spot.
// 400/403 otherwise.
void checkCategoryMove(Database& db, std::int64_t userId, std::int64_t todoId,
                       std::optional<std::int64_t> categoryId);

// Inserts a task of `ownerId` with the given fields (defaults for the rest); returns its id.
std::int64_t insertTodo(Database& db, std::int64_t ownerId, const TodoFields& fields);

// Stores every field the request gave, and the due moment and reminders that follow from them.
void updateTodo(Database& db, std::int64_t todoId, const TodoFields& fields);

// Notes that the user looked at what is shared with them (at most once a minute).
void noteSharesSeen(Database& db, std::int64_t userId);
// True when noteSharesSeen() would write something now.
bool sharesSeenIsDue(Database& db, std::int64_t userId);
