// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"
#include "http/routes.h"
#include "sharing/access.h"
#include "storage/database.h"
#include "sync/row_versions.h"
#include "tasks/todo_fields.h"
#include "tasks/todo_json.h"
#include "tasks/todo_store.h"
#include "tasks/todo_ticks.h"
#include "trash/trash_store.h"

namespace {

constexpr const char* kTodoPath = R"(/api/todos/(\d+)/)";

void listTodos(RequestContext& ctx) {
    const auto categoryId = ctx.queryId("category");
    // Opening the list notes that the user looked at what is shared with them, at most once a
    // minute: the one write of a read, made only when it is due.
    bool noteSeen = false;
    {
        auto db = ctx.app.readDb(ReadScope::OneStatement);
        noteSeen = sharesSeenIsDue(*db, ctx.userId);
    }
    if (noteSeen) {
        auto db = ctx.app.db();
        noteSharesSeen(*db, ctx.userId);
    }
    auto db = ctx.app.readDb();
    if (categoryId)
        requireCategoryRead(*db, ctx.userId, *categoryId);
    if (answeredNotModified(ctx, *db))
        return;
    ctx.sendJsonText(todosJsonText(*db, ctx.app.publicBase(), ctx.userId,
                                   TodoSelection{categoryId, std::nullopt, std::nullopt}));
}

void handleCreate(RequestContext& ctx) {
    const auto fields = readTodoFields(ctx.jsonBody());
    if (!fields.title)
        throw fieldError("title", "Give the task a title.");
    auto db = ctx.app.db();
    std::int64_t todoId = 0;
    db->transaction([&] {
        const auto ownerId = ownerForNewTask(*db, ctx.userId, fields.category.value_or(std::nullopt));
        todoId = insertTodo(*db, ownerId, fields);
    });
    tagWithVersion(ctx, *db, VersionedTable::Todos, todoId);
    ctx.sendJsonText(todoJsonText(*db, ctx.app.publicBase(), ctx.userId, todoId), 201);
}

// A tick of a repeating task finds its next date before the database is taken for the change.
void prepareRepeatingTick(RequestContext& ctx, std::int64_t todoId, const TodoFields& fields) {
    if (!fields.completed || !*fields.completed || fields.recurrence || fields.dueDate)
        return;
    std::optional<RepeatState> state;
    {
        // Only read: the change itself checks again under the writer.
        auto db = ctx.app.readDb();
        if (todoAccess(*db, ctx.userId, todoId) < Access::Write)
            return;
        state = openRepeatState(*db, todoId);
    }
    if (state)
        prepareTick(*state);
}

void handleUpdate(RequestContext& ctx) {
    const auto todoId = ctx.pathId();
    const auto fields = readTodoFields(ctx.jsonBody());
    prepareRepeatingTick(ctx, todoId, fields);
    auto db = ctx.app.db();
    // The access check belongs to the change: another node may withdraw a share or delete the task
    // in between.
    db->transaction([&] {
        requireTodoWrite(*db, ctx.userId, todoId);
        requireIfMatch(ctx.req, *db, VersionedTable::Todos, todoId);
        if (fields.category)
            checkCategoryMove(*db, ctx.userId, todoId, *fields.category);
        updateTodo(*db, todoId, fields);
    });
    tagWithVersion(ctx, *db, VersionedTable::Todos, todoId);
    ctx.sendJsonText(todoJsonText(*db, ctx.app.publicBase(), ctx.userId, todoId));
}

// A task the user saw once (its changes reached them) that is still there, out of their sight now:
// a delete of it did not happen, which they should hear rather than take it for done. Nobody learns
// of a task they never saw.
bool leftTheUsersSight(Database& db, std::int64_t userId, std::int64_t todoId) {
    return todoAccess(db, userId, todoId) == Access::None &&
           db.scalar("SELECT 1 FROM todos WHERE id = ? AND deleted_at IS NULL", todoId) &&
           db.scalar("SELECT 1 FROM change_log WHERE user_id = ? AND kind = 'todo' AND item_id = ? LIMIT 1",
                     userId, todoId);
}

void handleDelete(RequestContext& ctx) {
    const auto todoId = ctx.pathId();
    auto db = ctx.app.db();
    db->transaction([&] {
        if (leftTheUsersSight(*db, ctx.userId, todoId))
            throw HttpError(404, {{"detail", "This task is no longer shared with you; it was not deleted."}});
        requireTodoWrite(*db, ctx.userId, todoId);
        requireIfMatch(ctx.req, *db, VersionedTable::Todos, todoId);
        trashTodo(*db, todoId);
    });
    ctx.sendNoContent();
}

} // namespace

void registerTodoRoutes(Router& router) {
    addRoute(router, "GET", "/api/todos/", Auth::Required, listTodos);
    addRoute(router, "POST", "/api/todos/", Auth::Required, handleCreate);
    addRoute(router, "GET", kTodoPath, Auth::Required, [](RequestContext& ctx) {
        const auto todoId = ctx.pathId();
        auto db = ctx.app.readDb();
        auto record = todoJsonText(*db, ctx.app.publicBase(), ctx.userId, todoId);
        tagWithVersion(ctx, *db, VersionedTable::Todos, todoId);
        ctx.sendJsonText(std::move(record));
    });
    addRoute(router, "PATCH", kTodoPath, Auth::Required, handleUpdate);
    addRoute(router, "DELETE", kTodoPath, Auth::Required, handleDelete);
}
