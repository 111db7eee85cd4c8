// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;
struct RequestContext;

// The thing that is shared: a group or a single task.
struct ShareTarget {
    enum class Kind { Category, Todo };
    Kind kind = Kind::Category;
    std::int64_t id = 0;

    const char* column() const { return kind == Kind::Category ? "category_id" : "todo_id"; }
    const char* key() const { return kind == Kind::Category ? "category" : "todo"; }
    // The word the invitation sentence uses: "... shared the list Groceries with you."
    const char* kindWord() const { return kind == Kind::Category ? "list" : "task"; }
};

// From "?category=ID" or "?todo=ID" (the group wins when both are given); 400 when neither is.
ShareTarget targetFromQuery(const RequestContext& ctx);
// From a body's "category" or "todo" member (the group wins when both are given); 400 otherwise.
ShareTarget targetFromBody(const nlohmann::json& body);

// Only the owner manages sharing: 404 when the user cannot see the target at all, 403 when they
// can see it but do not own it. `fromBody` turns "cannot see" into a 400 on the body's field, as
// for every unknown id in a request body.
void requireTargetOwner(Database& db, std::int64_t userId, const ShareTarget& target, bool fromBody = false);

// The group's name or the task's title.
std::string targetName(Database& db, const ShareTarget& target);

// A condition on a shares or public_links row (under `alias`) that holds while its target is out of
// the trash: what points at a deleted group or task is hidden with it.
std::string liveTargetCondition(const std::string& alias);

// The target a share or public link row points at (given its category_id and todo_id columns).
ShareTarget targetOf(std::optional<std::int64_t> categoryId, std::optional<std::int64_t> todoId);
