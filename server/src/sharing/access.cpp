// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/access.h"

#include "http/http_error.h"
#include "storage/database.h"

#include <algorithm>
#include <string>

namespace {

// Any text other than "write" yields Read, so an unexpected value never grants more than viewing.
Access accessFromText(const std::string& text) {
    return text == "write" ? Access::Write : Access::Read;
}

// The order of the tests chooses the answer. None gives 404 whatever was needed, so a stranger
// does not learn that the row exists. A reader who needs Write gets the "only view" sentence,
// while a writer who needs Owner gets the owner sentence.
void requireLevel(Access have, Access need, const char* what) {
    if (have == Access::None)
        throw notFound();
    if (have >= need)
        return;
    if (need == Access::Owner)
        throw forbidden(std::string("Only the owner can do that with this ") + what + ".");
    throw forbidden(std::string("You can only view this ") + what + ".");
}

} // namespace

const char* accessName(Access access) {
    switch (access) {
    case Access::Owner:
        return "owner";
    case Access::Write:
        return "write";
    case Access::Read:
        return "read";
    case Access::None:
        break;
    }
    return "none";
}

AccessResolver::AccessResolver(Database& db, std::int64_t userId)
    : m_userId(userId) {
    // Loads all of the user's active shares in one query; the later questions are answered from
    // the two maps without the database.
    auto rows = db.query(
        "SELECT todo_id, category_id, access FROM shares WHERE user_id = ? AND status = 'active'", userId);
    while (rows.step()) {
        auto& target = rows.isNull(0) ? m_categoryShares : m_todoShares;
        const auto id = rows.isNull(0) ? rows.int64(1) : rows.int64(0);
        // Indexing creates a missing entry as Access::None, the zero value, so max also works for
        // the first row. With a read and a write share of the same id, Write remains in either
        // order.
        target[id] = std::max(target[id], accessFromText(rows.text(2)));
    }
}

Access AccessResolver::shared(const std::map<std::int64_t, Access>& shares,
                              std::optional<std::int64_t> id) const {
    // A task without a group, or a group without a parent, gains nothing from that route.
    if (!id)
        return Access::None;
    const auto it = shares.find(*id);
    return it == shares.end() ? Access::None : it->second;
}

Access AccessResolver::forTodo(std::int64_t ownerId, std::int64_t todoId,
                               std::optional<std::int64_t> categoryId,
                               std::optional<std::int64_t> parentId) const {
    if (ownerId == m_userId)
        return Access::Owner;
    // The highest level wins: a read share of the task with a write share of its group gives
    // Write. Shares reach one parent up, no further.
    return std::max({shared(m_todoShares, todoId), shared(m_categoryShares, categoryId),
                     shared(m_categoryShares, parentId)});
}

Access AccessResolver::forCategory(std::int64_t ownerId, std::int64_t categoryId,
                                   std::optional<std::int64_t> parentId) const {
    if (ownerId == m_userId)
        return Access::Owner;
    return std::max(shared(m_categoryShares, categoryId), shared(m_categoryShares, parentId));
}

Access todoAccess(Database& db, std::int64_t userId, std::int64_t todoId) {
    // The left join keeps a task that has no group; both group ids are then null. A deleted task
    // yields no row and so counts as missing.
    auto row =
        db.query("SELECT t.owner_id, t.category_id, c.parent_id FROM todos t "
                 "LEFT JOIN categories c ON c.id = t.category_id WHERE t.id = ? AND t.deleted_at IS NULL",
                 todoId);
    if (!row.step())
        return Access::None;
    return AccessResolver(db, userId).forTodo(row.int64(0), todoId, row.optInt64(1), row.optInt64(2));
}

Access categoryAccess(Database& db, std::int64_t userId, std::int64_t categoryId) {
    auto row = db.query("SELECT owner_id, parent_id FROM categories WHERE id = ? AND deleted_at IS NULL",
                        categoryId);
    if (!row.step())
        return Access::None;
    return AccessResolver(db, userId).forCategory(row.int64(0), categoryId, row.optInt64(1));
}

void requireTodoRead(Database& db, std::int64_t userId, std::int64_t todoId) {
    requireLevel(todoAccess(db, userId, todoId), Access::Read, "task");
}

void requireTodoWrite(Database& db, std::int64_t userId, std::int64_t todoId) {
    requireLevel(todoAccess(db, userId, todoId), Access::Write, "task");
}

void requireTodoOwner(Database& db, std::int64_t userId, std::int64_t todoId) {
    requireLevel(todoAccess(db, userId, todoId), Access::Owner, "task");
}

void requireCategoryRead(Database& db, std::int64_t userId, std::int64_t categoryId) {
    requireLevel(categoryAccess(db, userId, categoryId), Access::Read, "group");
}

void requireCategoryWrite(Database& db, std::int64_t userId, std::int64_t categoryId) {
    requireLevel(categoryAccess(db, userId, categoryId), Access::Write, "group");
}

// A write share is not enough here: Owner comes only from a matching owner_id, as shares give at
// most Write.
void requireCategoryOwner(Database& db, std::int64_t userId, std::int64_t categoryId) {
    requireLevel(categoryAccess(db, userId, categoryId), Access::Owner, "group");
}
