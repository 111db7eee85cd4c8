// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sharing/access.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

// The SQL behind the group routes.

// A group's name, trimmed; 400 on "name" when it is blank or too long.
std::string checkedGroupName(const std::string& raw);
// "#rrggbb" in lower case; the "#" may be left out by the sender. 400 on "color" otherwise.
std::string checkedColor(const std::string& raw);

// A group as one reader sees it; the REST answers, the change feed and CalDAV's lists are all
// made from it.
struct GroupRecord {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::string name;
    std::string color; // #rrggbb
    std::int64_t openTasks = 0;
    // A sub-group whose parent the reader cannot see is a top-level group to them.
    std::optional<std::int64_t> parentId;
    std::optional<std::string> parentName;
    Access access = Access::None;
    bool shared = false;                  // anyone else sees it, directly or through its parent
    std::int64_t shareCount = 0;          // people it is shared with, as its owner sees it
    std::optional<std::string> ownerName; // none: the reader's own
    std::int64_t version = 1;
};

// Every group the user may read (or only `onlyId`), by name.
std::vector<GroupRecord> readGroups(Database& db, std::int64_t userId,
                                    std::optional<std::int64_t> onlyId = std::nullopt);
// The client's group record.
nlohmann::json groupJson(const GroupRecord& group);
// readGroups() as the client's group records.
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
