// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_resources.h"
#include "caldav/caldav_routes.h"
#include "caldav/dav_paths.h"
#include "caldav/vtodo.h"
#include "http/app.h"
#include "http/http_error.h"
#include "sharing/access.h"
#include "storage/database.h"
#include "storage/date_time.h"
#include "tasks/todo_fields.h"
#include "tasks/todo_store.h"
#include "tasks/todo_ticks.h"
#include "trash/trash_store.h"

#include <algorithm>
#include <set>

namespace {

using dav::kCalDav;
using dav::kDav;

// The third group needs at least one character and no slash may follow it, so a list's address
// with its trailing slash does not match.
constexpr const char* kTaskPath = R"(/dav/calendars/(\d+)/([^/]+)/([^/]+))";
// A task's text is small; this leaves room for long notes and many alarms, not for abuse.
constexpr std::size_t kMaxTaskBytes = 256 * 1024;

std::string requestedName(const RequestContext& ctx) {
    return ctx.req.matches[3].str();
}

// If-Match and If-None-Match against the resource as it stands (none when it does not exist).
bool preconditionsHold(const RequestContext& ctx, const std::optional<TaskResource>& current) {
    // An empty string stands for a header that was not sent. Any If-Match fails on a task that
    // does not exist, even "*".
    const auto ifMatch = ctx.req.header("If-Match");
    if (!ifMatch.empty()) {
        if (!current)
            return false;
        // The header may list several tags, so the current one is looked for within it.
        if (ifMatch != "*" && ifMatch.find(current->etag) == std::string::npos)
            return false;
    }
    const auto ifNoneMatch = ctx.req.header("If-None-Match");
    // This is how a client asks to create and never overwrite: PUT with "*" on a name already
    // taken ends in 412.
    if (ifNoneMatch == "*" && current)
        return false;
    return true;
}

std::set<std::int64_t> reminderMoments(const nlohmann::json& times) {
    std::set<std::int64_t> moments;
    for (const auto& text : times) {
        if (const auto moment = text.is_string() ? parseInstant(text.get<std::string>()) : std::nullopt)
            moments.insert(*moment);
    }
    return moments;
}

std::set<std::int64_t> reminderMoments(const TaskRecord& task) {
    std::set<std::int64_t> moments;
    for (const TaskReminder& reminder : task.reminders)
        moments.insert(reminder.remindAt);
    return moments;
}

template <typename T> nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// The stored value of a field, as a client's request body names and writes it.
nlohmann::json storedValue(const TaskRecord& task, std::string_view key) {
    if (key == "title")
        return task.title;
    if (key == "notes")
        return task.notes;
    if (key == "priority")
        return task.priority;
    if (key == "due_date")
        return orNull(task.dueDate);
    if (key == "due_time")
        return orNull(task.dueTime);
    if (key == "estimated_minutes")
        return orNull(task.estimatedMinutes);
    if (key == "auto_complete")
        return task.autoComplete;
    if (key == "completed")
        return task.completed;
    if (key == "recurrence")
        return orNull(task.recurrence);
    if (key == "recurrence_from")
        return task.recurrenceFrom;
    return orNull(task.timeZone); // "time_zone"
}

// Leaves only the fields that differ from the task as stored. A repeating task must not see its
// unchanged rule sent again (that restarts the series) nor an unchanged tick (that ticks the next
// occurrence off).
nlohmann::json changedFields(nlohmann::json fields, const TaskRecord& current) {
    for (const char* key : {"title", "notes", "priority", "due_date", "due_time", "estimated_minutes",
                            "auto_complete", "completed", "recurrence", "recurrence_from", "time_zone"}) {
        if (fields.contains(key) && fields.at(key) == storedValue(current, key))
            fields.erase(key);
    }
    if (reminderMoments(fields.at("reminder_times")) == reminderMoments(current))
        fields.erase("reminder_times");
    return fields;
}

// Picks the zone used by most of the user's own tasks. Ties go to the first in name order, so the
// answer does not vary between calls; without any zone there is no value.
std::optional<std::string> preferredZone(Database& db, std::int64_t userId) {
    auto rows = db.query("SELECT time_zone FROM todos WHERE owner_id = ? AND time_zone IS NOT NULL "
                         "GROUP BY time_zone ORDER BY COUNT(*) DESC, time_zone LIMIT 1",
                         userId);
    if (!rows.step())
        return std::nullopt;
    return rows.text(0);
}

// What a client did to instances of a repeating task, done as the app does it: a completed
// instance is the tick of that occurrence (nothing, when it is not the open one any more), a moved
// one moves the open occurrence alone.
void applyInstanceChanges(Database& db, std::int64_t todoId, const ReceivedTodo& received) {
    if (!isRepeating(db, todoId))
        return;
    for (const auto& move : received.occurrenceMoves) {
        const auto open =
            db.scalar("SELECT 1 FROM todos WHERE id = ? AND due_date = ?", todoId, move.occurrence);
        if (!open)
            continue;
        TodoFields fields;
        fields.dueDate = move.date;
        if (move.time)
            fields.dueTime = *move.time;
        updateTodo(db, todoId, fields);
    }
    for (const auto& occurrence : received.occurrenceTicks) {
        TodoFields fields;
        fields.completed = true;
        fields.occurrence = occurrence;
        updateTodo(db, todoId, fields);
    }
}

// The task the address names in its list; 404 when there is none by that name.
DavTask requestedTask(const RequestContext& ctx, Database& db, const DavCollection& collection) {
    auto task = findDavTask(db, ctx.userId, collection, requestedName(ctx));
    if (!task)
        throw notFound();
    return std::move(*task);
}

void getTask(RequestContext& ctx) {
    startDavAnswer(ctx);
    auto db = ctx.app.readDb();
    const auto collection = requestedCollection(ctx, *db);
    const auto task = requestedTask(ctx, *db, collection);
    const auto resource = taskResource(ctx.userId, collection, task);
    ctx.res.setHeader("ETag", resource.etag);
    if (ctx.req.header("If-None-Match").find(resource.etag) != std::string::npos) {
        ctx.res.status = 304;
        return;
    }
    ctx.res.setBody(resource.ics, kCalendarType);
}

void putTask(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto name = requestedName(ctx);
    if (const auto problem = dav::resourceNameProblem(name))
        throw badRequest(*problem);
    std::optional<std::string> zone;
    {
        auto db = ctx.app.db();
        zone = preferredZone(*db, ctx.userId);
    }
    ReceivedTodo received;
    try {
        received = readVtodo(ctx.req.body, zone);
    } catch (const VtodoRefused& refused) {
        return sendDavError(ctx, 403, kCalDav, refused.precondition(), {}, refused.what());
    }

    // When this completes an occurrence of a repeating task, the database is let go while its rule
    // is unrolled, and the change is then made on the task as it was read (412 if it moved
    // meanwhile). Everything else happens under one hold of the database.
    DavCollection collection;
    std::optional<DavTask> current;
    nlohmann::json changes;
    std::optional<std::int64_t> versionRead;
    std::optional<RepeatState> ticked;
    std::optional<DbLock> db;
    {
        db.emplace(ctx.app.db());
        collection = requestedCollection(ctx, **db);
        if (collection.access < Access::Write)
            throw forbidden("This list is shared with you to read only.");
        // One read of the list serves both questions: is this name taken, and is this UID elsewhere.
        const auto tasks = davTasks(**db, ctx.userId, collection);
        const auto named = [&](const DavTask& task) { return task.name == name; };
        const auto found = std::find_if(tasks.begin(), tasks.end(), named);
        current = found != tasks.end() ? std::optional(*found) : std::nullopt;
        const auto currentResource =
            current ? std::optional(taskResource(ctx.userId, collection, *current)) : std::nullopt;
        if (!preconditionsHold(ctx, currentResource)) {
            ctx.res.status = 412;
            return;
        }
        const auto other = std::find_if(tasks.begin(), tasks.end(), [&](const DavTask& task) {
            return task.uid == received.uid && task.name != name;
        });
        if (other != tasks.end())
            return sendDavError(ctx, 403, kCalDav, "no-uid-conflict",
                                "<d:href>" +
                                    dav::escaped(dav::taskHref(ctx.userId, collection.segment, other->name)) +
                                    "</d:href>");
        if (current) {
            const auto todoId = current->record.id;
            changes = changedFields(received.fields, current->record);
            versionRead = (*db)->scalar("SELECT version FROM todos WHERE id = ?", todoId);
            if (changes.value("completed", false) && !changes.contains("recurrence") &&
                !changes.contains("due_date"))
                ticked = openRepeatState(**db, todoId);
        }
    }
    if (ticked) {
        db.reset();
        prepareTick(*ticked);
        db.emplace(ctx.app.db());
    }

    auto& database = **db;
    bool moved = false;
    std::int64_t stored = 0;
    database.transaction([&] {
        if (current) {
            const auto todoId = current->record.id;
            requireTodoWrite(database, ctx.userId, todoId);
            if (database.scalar("SELECT version FROM todos WHERE id = ?", todoId) != versionRead) {
                moved = true;
                return;
            }
            // The same task sent back (a client's round trip) changes nothing, not even its stamp.
            const bool same = changes.empty() && current->uid == received.uid &&
                              current->extra == received.extra && current->written == received.written &&
                              received.occurrenceTicks.empty() && received.occurrenceMoves.empty();
            if (!same) {
                updateTodo(database, todoId, readTodoFields(changes));
                applyInstanceChanges(database, todoId, received);
                storeDavDetails(database, todoId, received.uid, name, received.extra);
                storeAsWritten(database, todoId, received.written);
            }
            stored = todoId;
        } else {
            const auto ownerId = ownerForNewTask(database, ctx.userId, collection.categoryId);
            auto fields = readTodoFields(received.fields);
            fields.category = collection.categoryId;
            const auto todoId = insertTodo(database, ownerId, fields);
            storeDavDetails(database, todoId, received.uid, name, received.extra);
            storeAsWritten(database, todoId, received.written);
            stored = todoId;
        }
    });
    if (moved) {
        ctx.res.status = 412;
        return;
    }
    // An ETag only when what is stored renders as the very bytes that came (RFC 4791, 5.3.4): a
    // client must not take our rendering for its own.
    const auto resource = taskResource(ctx.userId, collection, davTaskById(database, ctx.userId, stored));
    if (resource.ics == ctx.req.body)
        ctx.res.setHeader("ETag", resource.etag);
    ctx.res.status = current ? 204 : 201;
}

void deleteTask(RequestContext& ctx) {
    startDavAnswer(ctx);
    auto db = ctx.app.db();
    const auto collection = requestedCollection(ctx, *db);
    const auto task = requestedTask(ctx, *db, collection);
    if (!preconditionsHold(ctx, taskResource(ctx.userId, collection, task))) {
        ctx.res.status = 412;
        return;
    }
    const auto todoId = task.record.id;
    db->transaction([&] {
        requireTodoWrite(*db, ctx.userId, todoId);
        trashTodo(*db, todoId);
    });
    ctx.sendNoContent();
}

// MOVE of a task to another list: its group changes (a task moves only between the groups of its
// owner, as in the app), and it takes the name the Destination gives it.
void moveTask(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto destination = dav::taskAddress(ctx.req.header("Destination"));
    if (!destination || destination->userId != ctx.userId)
        return sendDavError(ctx, 403, kDav, "need-privileges", {},
                            "Move the task to one of your own lists, named by its address.");
    if (const auto problem = dav::resourceNameProblem(destination->name))
        throw badRequest(*problem);
    auto db = ctx.app.db();
    const auto from = requestedCollection(ctx, *db);
    const auto task = requestedTask(ctx, *db, from);
    if (!preconditionsHold(ctx, taskResource(ctx.userId, from, task))) {
        ctx.res.status = 412;
        return;
    }
    const auto to = findDavCollection(*db, ctx.userId, destination->segment);
    if (!to)
        throw notFound();
    if (to->access < Access::Write || from.access < Access::Write)
        return sendDavError(ctx, 403, kDav, "need-privileges", {},
                            "This list is shared with you to read only.");
    if (to->segment != from.segment || destination->name != task.name) {
        const auto there = davTasks(*db, ctx.userId, *to);
        const bool taken = std::any_of(there.begin(), there.end(),
                                       [&](const DavTask& other) { return other.name == destination->name; });
        if (taken) {
            // Overwriting would delete another task: the client asks for that with DELETE.
            ctx.res.status = 412;
            return;
        }
    }
    const auto todoId = task.record.id;
    db->transaction([&] {
        requireTodoWrite(*db, ctx.userId, todoId);
        if (to->segment != from.segment) {
            TodoFields fields;
            fields.category = to->categoryId;
            try {
                checkCategoryMove(*db, ctx.userId, todoId, to->categoryId);
            } catch (const HttpError&) {
                throw forbidden("A task moves only between the lists of its owner.");
            }
            updateTodo(*db, todoId, fields);
        }
        storeDavDetails(*db, todoId, task.uid, destination->name, task.extra);
    });
    ctx.res.setHeader("Location", dav::taskHref(ctx.userId, to->segment, destination->name));
    ctx.res.status = 201;
}

} // namespace

void registerCalDavTaskRoutes(Router& router) {
    addRoute(router, "GET", kTaskPath, Auth::AppPassword, getTask);
    addRoute(router, "PUT", kTaskPath, Auth::AppPassword, putTask,
             BodyLimit{kMaxTaskBytes, "A task is at most 256 KB of iCalendar text."});
    addRoute(router, "DELETE", kTaskPath, Auth::AppPassword, deleteTask);
    addRoute(router, "MOVE", kTaskPath, Auth::AppPassword, moveTask);
}
