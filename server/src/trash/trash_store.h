// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

class Database;

// Deleted tasks and groups, kept for a while so that they can be taken back (see
// migrations/018_trash.sql). Every list and access check already looks past them.

// How long a deleted task or group stays restorable.
constexpr std::int64_t kTrashKeepMs = 30LL * 24 * 60 * 60 * 1000;

// Moves the task to the trash.
void trashTodo(Database& db, std::int64_t todoId);
// Moves the group to the trash with its sub-groups and every task in them.
void trashCategory(Database& db, std::int64_t categoryId);

// Brings back a task deleted on its own, for anyone who could change it before. A task whose group
// is in the trash comes back without a group. 404 when there is no such task in the trash.
void restoreTodo(Database& db, std::int64_t userId, std::int64_t todoId);
// Brings back the owner's group with everything its delete took along; a sub-group whose parent
// is still in the trash comes back at the top level. 404 when there is no such group in the trash.
void restoreCategory(Database& db, std::int64_t userId, std::int64_t categoryId);

// What the user may take back: {"todos": [...], "categories": [...]}, the newest delete first.
nlohmann::json trashJson(Database& db, std::int64_t userId);

// Removes everything in the user's trash for good, files included once the caller sweeps them.
void emptyTrash(Database& db, std::int64_t userId);
// Removes for good what was deleted before `cutoffMs`; returns how many tasks and groups went.
int purgeTrashOlderThan(Database& db, std::int64_t cutoffMs);
