// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tasks/task_record.h"

#include <cstdint>
#include <string>
#include <vector>

class Database;

// One task as the client's task record.
class JsonWriter;
void writeTaskJson(JsonWriter& out, const TaskRecord& task, const std::string& publicBase);

// The tasks the user may read written into `out`: each as the client's task record, or as a change
// of the feed ({"id": ..., "item": {...}, "kind": "todo"}). The ids written go to `written`.
enum class TodoForm { Record, Change };
void writeTodos(JsonWriter& out, Database& db, const std::string& publicBase, std::int64_t userId,
                const TodoSelection& selection, TodoForm form, std::vector<std::int64_t>* written);

// The tasks the user may read as JSON text, open ones first, written without building a JSON
// tree: the list route's answer.
std::string todosJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                          const TodoSelection& selection = {});

// One task the user may read as the client's task record (404 otherwise).
std::string todoJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                         std::int64_t todoId);
