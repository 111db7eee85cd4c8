// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trash/trash_routes.h"

#include "attachments/attachment_store.h"
#include "http/app.h"
#include "tasks/category_store.h"
#include "tasks/todo_json.h"
#include "trash/trash_store.h"

namespace {

// Listing the trash needs only the read handle. The routes that change something take db()
// instead, run the store call in a transaction and answer after it, so the reply shows the
// restored state.
void listTrash(RequestContext& ctx) {
    auto db = ctx.app.readDb();
    ctx.sendJson(trashJson(*db, ctx.userId));
}

void restoreTodoRoute(RequestContext& ctx) {
    const auto todoId = ctx.pathId();
    auto db = ctx.app.db();
    db->transaction([&] { restoreTodo(*db, ctx.userId, todoId); });
    ctx.sendJsonText(todoJsonText(*db, ctx.app.publicBase(), ctx.userId, todoId));
}

void restoreCategoryRoute(RequestContext& ctx) {
    const auto categoryId = ctx.pathId();
    auto db = ctx.app.db();
    db->transaction([&] { restoreCategory(*db, ctx.userId, categoryId); });
    // The query is narrowed to one group, so its only entry is the answer; at() throws should the
    // list be empty.
    ctx.sendJson(categoriesJson(*db, ctx.userId, categoryId).at(0));
}

void emptyTrashRoute(RequestContext& ctx) {
    auto db = ctx.app.db();
    db->transaction([&] { emptyTrash(*db, ctx.userId); });
    // Comes after the transaction: if deleting the rows fails, the exception skips this step and
    // the files stay with their rows.
    removeDeletedAttachmentFiles(*db, ctx.app.config().dataDir);
    ctx.sendNoContent();
}

} // namespace

void registerTrashRoutes(Router& router) {
    addRoute(router, "GET", "/api/trash/", Auth::Required, listTrash);
    addRoute(router, "DELETE", "/api/trash/", Auth::Required, emptyTrashRoute);
    addRoute(router, "POST", R"(/api/todos/(\d+)/restore/)", Auth::Required, restoreTodoRoute);
    addRoute(router, "POST", R"(/api/categories/(\d+)/restore/)", Auth::Required, restoreCategoryRoute);
}
