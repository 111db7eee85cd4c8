// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/access.h"
#include "sync/row_versions.h"
#include "tasks/category_store.h"
#include "tasks/todo_json.h"
#include "trash/trash_store.h"

namespace {

// Serves listing, creating, changing and trashing groups. The create and update handlers check the
// body before they take a connection; every write then does its checks and its change in one
// transaction, so what was checked still holds when the change is made. Create and update read the
// group back through categoriesJson, which gives their answers the same shape as an entry of the
// list.
constexpr const char* kDefaultColor = "#14b8a6";
void listCategories(RequestContext& ctx) {
    auto db = ctx.app.readDb();
    if (answeredNotModified(ctx, *db))
        return;
    ctx.sendJson(categoriesJson(*db, ctx.userId));
}

void createCategory(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto name = checkedGroupName(requiredString(body, "name", "Give the group a name."));
    const auto colorText = optionalString(body, "color");
    // The default skips checkedColor, so the constant has to be in stored form already: a # and
    // six lowercase digits.
    const auto color = colorText ? checkedColor(*colorText) : std::string(kDefaultColor);
    const auto parent = optionalInteger(body, "parent");

    auto db = ctx.app.db();
    std::int64_t id = 0;
    // The parent checked is the parent kept, even if another node removes it meanwhile.
    db->transaction([&] {
        if (parent)
            checkParentGroup(*db, ctx.userId, *parent);
        id = insertCategory(*db, ctx.userId, name, color, parent);
    });
    tagWithVersion(ctx, *db, VersionedTable::Categories, id);
    // Filtered by id, the list holds just the new group, hence at(0).
    ctx.sendJson(categoriesJson(*db, ctx.userId, id).at(0), 201);
}

// Rename, recolour or move: only the owner, and only what the body names.
void updateCategoryRoute(RequestContext& ctx) {
    const auto categoryId = ctx.pathId();
    const auto body = ctx.jsonBody();
    CategoryChanges changes;
    if (hasKey(body, "name"))
        changes.name = checkedGroupName(requiredString(body, "name", "Give the group a name."));
    if (const auto color = optionalString(body, "color"))
        changes.color = checkedColor(*color);
    // An optional inside an optional: without the key the outer one stays empty and the parent is
    // kept, while a key with no value sets the outer around an empty inner and moves the group to
    // the top level.
    if (hasKey(body, "parent"))
        changes.parent = optionalInteger(body, "parent");

    auto db = ctx.app.db();
    db->transaction([&] {
        // Ownership comes before the version, so someone else's group is refused without giving
        // away its current tag.
        requireCategoryOwner(*db, ctx.userId, categoryId);
        requireIfMatch(ctx.req, *db, VersionedTable::Categories, categoryId);
        // Moving to the top level skips both checks, as there is no parent to test.
        if (changes.parent && *changes.parent) {
            checkGroupMayNest(*db, categoryId, **changes.parent);
            checkParentGroup(*db, ctx.userId, **changes.parent);
        }
        updateCategory(*db, categoryId, changes);
    });
    tagWithVersion(ctx, *db, VersionedTable::Categories, categoryId);
    ctx.sendJson(categoriesJson(*db, ctx.userId, categoryId).at(0));
}

// The group goes to the trash with its sub-groups and their tasks; its owner can take it back.
void deleteCategoryRoute(RequestContext& ctx) {
    const auto categoryId = ctx.pathId();
    auto db = ctx.app.db();
    db->transaction([&] {
        requireCategoryOwner(*db, ctx.userId, categoryId);
        // Tested in the transaction that trashes the group, so the version the client named is the
        // one removed.
        requireIfMatch(ctx.req, *db, VersionedTable::Categories, categoryId);
        trashCategory(*db, categoryId);
    });
    ctx.sendNoContent();
}

} // namespace

void registerCategoryRoutes(Router& router) {
    addRoute(router, "GET", "/api/categories/", Auth::Required, listCategories);
    addRoute(router, "POST", "/api/categories/", Auth::Required, createCategory);
    addRoute(router, "PATCH", R"(/api/categories/(\d+)/)", Auth::Required, updateCategoryRoute);
    addRoute(router, "DELETE", R"(/api/categories/(\d+)/)", Auth::Required, deleteCategoryRoute);
}
