// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <optional>

class Database;

// What a user may do with a task or group. Ordered: a higher level includes the lower ones.
enum class Access { None = 0, Read = 1, Write = 2, Owner = 3 };

// "owner", "write", "read" (and "none", which never reaches the client).
const char* accessName(Access access);

// The one place that decides access. A user has access to a task by owning it, by a share of the
// task, or by a share of its group or of that group's parent; to a group by owning it or by a
// share of it or of its parent. Only accepted shares count. Load once per request and ask for as
// many rows as needed.
class AccessResolver {
public:
    AccessResolver(Database& db, std::int64_t userId);

    Access forTodo(std::int64_t ownerId, std::int64_t todoId, std::optional<std::int64_t> categoryId,
                   std::optional<std::int64_t> parentId) const;
    Access forCategory(std::int64_t ownerId, std::int64_t categoryId,
                       std::optional<std::int64_t> parentId) const;

private:
    Access shared(const std::map<std::int64_t, Access>& shares, std::optional<std::int64_t> id) const;

    std::int64_t m_userId;
    std::map<std::int64_t, Access> m_todoShares;
    std::map<std::int64_t, Access> m_categoryShares;
};

// Access to one task or group by id; Access::None also when it does not exist.
Access todoAccess(Database& db, std::int64_t userId, std::int64_t todoId);
Access categoryAccess(Database& db, std::int64_t userId, std::int64_t categoryId);

inline bool canReadTodo(Database& db, std::int64_t userId, std::int64_t todoId) {
    return todoAccess(db, userId, todoId) >= Access::Read;
}
inline bool canWriteTodo(Database& db, std::int64_t userId, std::int64_t todoId) {
    return todoAccess(db, userId, todoId) >= Access::Write;
}

// Throwing forms for handlers: 404 when the user cannot see the thing at all (it may as well not
// exist), 403 with a sentence when they can see it but not do this.
void requireTodoRead(Database& db, std::int64_t userId, std::int64_t todoId);
void requireTodoWrite(Database& db, std::int64_t userId, std::int64_t todoId);
void requireTodoOwner(Database& db, std::int64_t userId, std::int64_t todoId);
void requireCategoryRead(Database& db, std::int64_t userId, std::int64_t categoryId);
void requireCategoryWrite(Database& db, std::int64_t userId, std::int64_t categoryId);
void requireCategoryOwner(Database& db, std::int64_t userId, std::int64_t categoryId);
