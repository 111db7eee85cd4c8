// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/category_store.h"

#include "accounts/users.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/visible_text.h"
#include "sharing/access.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "tasks/todo_json.h"

#include <cctype>
#include <map>
#include <regex>

namespace {

// Checks, reads and writes groups. Raw names and colours are brought into stored form first;
// readGroups then pairs a query that gathers candidates with an AccessResolver that decides which
// are kept, and groupJson gives each its JSON shape. updateCategory and insertCategory test
// nothing themselves, so callers run checkParentGroup, and for an existing group
// checkGroupMayNest, beforehand in the same transaction. Together those two checks hold nesting to
// one level.
constexpr std::size_t kMaxNameCharacters = 100;

} // namespace

std::string checkedColor(const std::string& raw) {
    static const std::regex pattern("#?[0-9a-fA-F]{6}");
    const auto color = trimmed(raw);
    if (!std::regex_match(color, pattern))
        throw fieldError("color", "Pick a colour written as #RRGGBB.");
    std::string normalized = "#";
    // The last six characters leave out the optional #, so "14B8A6" and "#14B8A6" both become
    // "#14b8a6".
    for (const char c : color.substr(color.size() - 6))
        normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return normalized;
}

std::string checkedGroupName(const std::string& raw) {
    // Hidden controls go first, so a name made of nothing else counts as empty and spaces they
    // were shielding are trimmed too.
    const auto name = trimmed(withoutHiddenControls(raw));
    if (name.empty())
        throw fieldError("name", "Give the group a name.");
    if (characterCount(name) > kMaxNameCharacters)
        throw fieldError("name", "Keep the group name to 100 characters.");
    return name;
}

std::vector<GroupRecord> readGroups(Database& db, std::int64_t userId, std::optional<std::int64_t> onlyId) {
    // A group qualifies by ownership, by an active share of its own or by one on its parent, so
    // sharing a group brings its sub-groups along. The cast gives PostgreSQL a type for ?2 when it
    // is null, which means no filter by id.
    auto rows = db.query(
        "SELECT c.id, c.owner_id, c.name, c.color, c.parent_id, p.name, "
        "  (SELECT COUNT(*) FROM todos t WHERE t.category_id = c.id AND t.completed = 0 AND t.deleted_at IS "
        "NULL), "
        "  (SELECT COUNT(*) FROM shares s WHERE s.category_id = c.id), "
        "  (SELECT COUNT(*) FROM shares s WHERE s.category_id = c.parent_id), c.version "
        "FROM categories c LEFT JOIN categories p ON p.id = c.parent_id "
        "WHERE (c.owner_id = ?1 "
        "  OR c.id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active') "
        "  OR c.parent_id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active')) "
        "AND c.deleted_at IS NULL "
        "AND (CAST(?2 AS BIGINT) IS NULL OR c.id = ?2) "
        "ORDER BY lower(c.name), c.id",
        userId, onlyId);
    const AccessResolver access(db, userId);
    std::map<std::int64_t, std::string> ownerNames;
    std::vector<GroupRecord> groups;
    while (rows.step()) {
        GroupRecord group;
        group.id = rows.int64(0);
        group.ownerId = rows.int64(1);
        group.parentId = rows.optInt64(4);
        group.access = access.forCategory(group.ownerId, group.id, group.parentId);
        if (group.access == Access::None)
            continue;
        group.parentName = rows.optText(5);
        // Someone given just a sub-group has no access to its parent, so the group is shown as
        // top-level and the parent's id and name stay hidden.
        if (group.parentId &&
            access.forCategory(group.ownerId, *group.parentId, std::nullopt) == Access::None) {
            group.parentId.reset();
            group.parentName.reset();
        }
        group.name = rows.text(2);
        group.color = rows.text(3);
        group.openTasks = rows.int64(6);
        const bool mine = group.access == Access::Owner;
        const auto shareCount = rows.int64(7);
        // How many people a group is shared with is told to its owner alone; others get 0.
        group.shareCount = mine ? shareCount : 0;
        // A share on the parent counts as well: a sub-group with no shares of its own under a
        // parent with two is marked shared, with a count of 0.
        group.shared = !mine || shareCount > 0 || rows.int64(8) > 0;
        if (!mine) {
            // Looks up an owner's name once, however many of their groups are listed.
            auto [it, fresh] = ownerNames.try_emplace(group.ownerId);
            if (fresh)
                it->second = displayName(db, group.ownerId);
            group.ownerName = it->second;
        }
        group.version = rows.int64(9);
        groups.push_back(std::move(group));
    }
    return groups;
}

nlohmann::json groupJson(const GroupRecord& group) {
    const auto orNull = [](const auto& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    return {{"id", group.id},
            {"name", group.name},
            {"color", group.color},
            {"todo_count", group.openTasks},
            {"parent", orNull(group.parentId)},
            {"parent_name", orNull(group.parentName)},
            {"access", accessName(group.access)},
            {"is_shared", group.shared},
            {"share_count", group.shareCount},
            {"owner_name", orNull(group.ownerName)},
            {"version", group.version}};
}

nlohmann::json categoriesJson(Database& db, std::int64_t userId, std::optional<std::int64_t> onlyId) {
    auto list = nlohmann::json::array();
    for (const GroupRecord& group : readGroups(db, userId, onlyId))
        list.push_back(groupJson(group));
    return list;
}

void checkParentGroup(Database& db, std::int64_t userId, std::int64_t parentId) {
    auto row =
        db.query("SELECT owner_id, parent_id FROM categories WHERE id = ? AND deleted_at IS NULL", parentId);
    // A missing, trashed or foreign group gets the same message, so the answer does not tell them
    // apart.
    if (!row.step() || row.int64(0) != userId)
        throw fieldError("parent", "Pick one of your own groups as the parent.");
    // The chosen parent is itself a sub-group, and nesting under it would make a third level.
    if (!row.isNull(1))
        throw fieldError("parent", "Groups nest only one level deep; pick a top-level group as the parent.");
}

void checkGroupMayNest(Database& db, std::int64_t categoryId, std::int64_t parentId) {
    if (parentId == categoryId)
        throw fieldError("parent", "A group cannot be its own parent.");
    // Moving a group that has sub-groups would push them down to a third level. Trashed sub-groups
    // do not count.
    if (db.scalar("SELECT 1 FROM categories WHERE parent_id = ? AND deleted_at IS NULL", categoryId))
        throw fieldError("parent", "This group has sub-groups, so it stays at the top level.");
}

void updateCategory(Database& db, std::int64_t categoryId, const CategoryChanges& changes) {
    if (changes.name)
        db.run("UPDATE categories SET name = ? WHERE id = ?", *changes.name, categoryId);
    if (changes.color)
        db.run("UPDATE categories SET color = ? WHERE id = ?", *changes.color, categoryId);
    // The outer optional says the parent changes; an empty inner one is written as NULL, which
    // makes the group top-level.
    if (changes.parent)
        db.run("UPDATE categories SET parent_id = ? WHERE id = ?", *changes.parent, categoryId);
}

std::int64_t insertCategory(Database& db, std::int64_t ownerId, const std::string& name,
                            const std::string& color, std::optional<std::int64_t> parentId) {
    std::int64_t id = 0;
    db.transaction([&] {
        // Assigned inside the transaction, so if that is run again the id comes from the attempt
        // that was committed.
        id = db.insert(
            "INSERT INTO categories (owner_id, name, color, parent_id, created_at) VALUES (?, ?, ?, ?, ?)",
            ownerId, name, color, parentId, nowMs());
    });
    return id;
}
