#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;

// Which tasks to answer with; all of them are further limited to what the user may read.
struct TodoSelection {
    std::optional<std::int64_t> categoryId; // this group's tasks and its sub-groups'
    std::optional<std::int64_t> todoId;     // one task
};

// The tasks the user may read, as the client's task records, open ones first and then by due
// moment. Ticks off overdue auto-completing tasks first, so every answer shows them done.
nlohmann::json todosJson(Database& db, const std::string& publicBase, std::int64_t userId,
                         const TodoSelection& selection = {});
// The same list as JSON text, written without building a JSON tree: the list route's answer.
std::string todosJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                          const TodoSelection& selection = {});

// One task the user may read (404 otherwise).
nlohmann::json todoJson(Database& db, const std::string& publicBase, std::int64_t userId,
                        std::int64_t todoId);

// Stores completion for every auto-completing task whose due moment has passed.
void applyAutoCompletion(Database& db);
