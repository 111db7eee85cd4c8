// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/share_target.h"

#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "sharing/access.h"

std::string liveTargetCondition(const std::string& alias) {
    return "(" + alias + ".category_id IS NULL OR " + alias +
           ".category_id IN (SELECT id FROM categories WHERE deleted_at IS NULL)) AND (" + alias +
           ".todo_id IS NULL OR " + alias + ".todo_id IN (SELECT id FROM todos WHERE deleted_at IS NULL))";
}

ShareTarget targetFromQuery(const RequestContext& ctx) {
    if (const auto category = ctx.queryId("category"))
        return {ShareTarget::Kind::Category, *category};
    if (const auto todo = ctx.queryId("todo"))
        return {ShareTarget::Kind::Todo, *todo};
    throw badRequest("Say which group (?category=ID) or task (?todo=ID) you mean.");
}

ShareTarget targetFromBody(const nlohmann::json& body) {
    if (const auto category = optionalInteger(body, "category"))
        return {ShareTarget::Kind::Category, *category};
    if (const auto todo = optionalInteger(body, "todo"))
        return {ShareTarget::Kind::Todo, *todo};
    throw badRequest("Say which group (\"category\") or task (\"todo\") to share.");
}

// No access at all is answered as not found, or as an error on the body's own field, so a stranger
// is not told that the target exists. Someone who has access without owning it already knows, and
// gets a plain 403.
void requireTargetOwner(Database& db, std::int64_t userId, const ShareTarget& target, bool fromBody) {
    const Access level = target.kind == ShareTarget::Kind::Category ? categoryAccess(db, userId, target.id)
                                                                    : todoAccess(db, userId, target.id);
    if (level == Access::None) {
        if (fromBody)
            throw fieldError(target.key(), target.kind == ShareTarget::Kind::Category
                                               ? "Pick one of your groups."
                                               : "Pick one of your tasks.");
        throw notFound();
    }
    if (level != Access::Owner)
        throw forbidden("Only the owner can manage sharing.");
}

// Deleted rows are not filtered out, and a missing one gives an empty name instead of an error.
std::string targetName(Database& db, const ShareTarget& target) {
    auto row = target.kind == ShareTarget::Kind::Category
                   ? db.query("SELECT name FROM categories WHERE id = ?", target.id)
                   : db.query("SELECT title FROM todos WHERE id = ?", target.id);
    return row.step() ? row.text(0) : std::string();
}

ShareTarget targetOf(std::optional<std::int64_t> categoryId, std::optional<std::int64_t> todoId) {
    if (categoryId)
        return {ShareTarget::Kind::Category, *categoryId};
    // With both ids empty this gives task 0 and does not throw.
    return {ShareTarget::Kind::Todo, todoId.value_or(0)};
}
