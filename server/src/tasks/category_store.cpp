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

constexpr std::size_t kMaxNameCharacters = 100;

} // namespace

std::string checkedColor(const std::string& raw) {
    static const std::regex pattern("#?[0-9a-fA-F]{6}");
    const auto color = trimmed(raw);
    if (!std::regex_match(color, pattern))
        throw fieldError("color", "Pick a colour written as #RRGGBB.");
    std::string normalized = "#";
    for (const char c : color.substr(color.size() - 6))
        normalized += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return normalized;
}

std::string checkedGroupName(const std::string& raw) {
    const auto name = trimmed(withoutHiddenControls(raw));
    if (name.empty())
        throw fieldError("name", "Give the group a name.");
    if (characterCount(name) > kMaxNameCharacters)
        throw fieldError("name", "Keep the group name to 100 characters.");
    return name;
}

nlohmann::json categoriesJson(Database& db, std::int64_t userId, std::optional<std::int64_t> onlyId) {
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
    auto list = nlohmann::json::array();
    while (rows.step()) {
        const auto id = rows.int64(0);
        const auto ownerId = rows.int64(1);
        auto parentId = rows.optInt64(4);
        const Access level = access.forCategory(ownerId, id, parentId);
        if (level == Access::None)
            continue;
        auto parentName = rows.optText(5);
        if (parentId && access.forCategory(ownerId, *parentId, std::nullopt) == Access::None) {
            parentId.reset();
            parentName.reset();
        }
        const bool mine = level == Access::Owner;
        const auto shareCount = rows.int64(7);
        nlohmann::json owner = nullptr;
        if (!mine) {
            auto [it, fresh] = ownerNames.try_emplace(ownerId);
            if (fresh)
                it->second = displayName(db, ownerId);
            owner = it->second;
        }
        list.push_back({{"id", id},
                        {"name", rows.text(2)},
                        {"color", rows.text(3)},
                        {"todo_count", rows.int64(6)},
                        {"parent", parentId ? nlohmann::json(*parentId) : nlohmann::json(nullptr)},
                        {"parent_name", parentName ? nlohmann::json(*parentName) : nlohmann::json(nullptr)},
                        {"access", accessName(level)},
                        {"is_shared", !mine || shareCount > 0 || rows.int64(8) > 0},
                        {"share_count", mine ? shareCount : 0},
                        {"owner_name", owner},
                        {"version", rows.int64(9)}});
    }
    return list;
}

void checkParentGroup(Database& db, std::int64_t userId, std::int64_t parentId) {
    auto row =
        db.query("SELECT owner_id, parent_id FROM categories WHERE id = ? AND deleted_at IS NULL", parentId);
    if (!row.step() || row.int64(0) != userId)
        throw fieldError("parent", "Pick one of your own groups as the parent.");
    if (!row.isNull(1))
        throw fieldError("parent", "Groups nest only one level deep; pick a top-level group as the parent.");
}

void checkGroupMayNest(Database& db, std::int64_t categoryId, std::int64_t parentId) {
    if (parentId == categoryId)
        throw fieldError("parent", "A group cannot be its own parent.");
    if (db.scalar("SELECT 1 FROM categories WHERE parent_id = ? AND deleted_at IS NULL", categoryId))
        throw fieldError("parent", "This group has sub-groups, so it stays at the top level.");
}

void updateCategory(Database& db, std::int64_t categoryId, const CategoryChanges& changes) {
    if (changes.name)
        db.run("UPDATE categories SET name = ? WHERE id = ?", *changes.name, categoryId);
    if (changes.color)
        db.run("UPDATE categories SET color = ? WHERE id = ?", *changes.color, categoryId);
    if (changes.parent)
        db.run("UPDATE categories SET parent_id = ? WHERE id = ?", *changes.parent, categoryId);
}

std::int64_t insertCategory(Database& db, std::int64_t ownerId, const std::string& name,
                            const std::string& color, std::optional<std::int64_t> parentId) {
    std::int64_t id = 0;
    db.transaction([&] {
        id = db.insert(
            "INSERT INTO categories (owner_id, name, color, parent_id, created_at) VALUES (?, ?, ?, ?, ?)",
            ownerId, name, color, parentId, nowMs());
    });
    return id;
}
