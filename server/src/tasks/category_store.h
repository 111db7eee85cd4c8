// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;

// The SQL behind the group routes.

// A group's name, trimmed; 400 on "name" when it is blank or too long.
std::string checkedGroupName(const std::string& raw);
// "#rrggbb" in lower case; the "#" may be left out by the sender. 400 on "color" otherwise.
std::string checkedColor(const std::string& raw);

// Every group the user may read, as the client's group records (or only `onlyId`). A sub-group
// whose parent the user cannot see is answered as a top-level group.
nlohmann::json categoriesJson(Database& db, std::int64_t userId,
                              std::optional<std::int64_t> onlyId = std::nullopt);

// Groups nest one level, and only under the user's own groups: 400 on "parent" otherwise.
void checkParentGroup(Database& db, std::int64_t userId, std::int64_t parentId);

// A group that has sub-groups stays at the top level: 400 on "parent" when one is given.
void checkGroupMayNest(Database& db, std::int64_t categoryId, std::int64_t parentId);

// Renames, recolours or moves a group; only what is given changes. A parent of none moves it to
// the top level.
struct CategoryChanges {
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::optional<std::int64_t>> parent;
};
void updateCategory(Database& db, std::int64_t categoryId, const CategoryChanges& changes);

std::int64_t insertCategory(Database& db, std::int64_t ownerId, const std::string& name,
                            const std::string& color, std::optional<std::int64_t> parentId);
