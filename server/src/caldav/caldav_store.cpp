// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_store.h"

#include "http/http_error.h"

#include "storage/database.h"
#include "tasks/category_store.h"
#include "tasks/todo_json.h"

#include <map>
#include <set>

namespace {

// Clients know a task by this name and storeDavDetails leaves it out of the database, so changing
// the pattern would rename existing resources.
std::string defaultName(std::int64_t todoId) {
    return "brenu-" + std::to_string(todoId) + ".ics";
}

// The ids of the groups shown as lists of their own.
std::set<std::int64_t> listedGroups(Database& db, std::int64_t userId) {
    std::set<std::int64_t> ids;
    for (const GroupRecord& group : readGroups(db, userId))
        ids.insert(group.id);
    return ids;
}

bool belongsTo(const TaskRecord& task, const DavCollection& collection,
               const std::set<std::int64_t>& listed) {
    if (collection.categoryId)
        return task.categoryId == collection.categoryId;
    return !task.categoryId || !listed.count(*task.categoryId);
}

struct DavColumns {
    // No value in uid or name means the default derived from the id applies; asDavTasks fills it
    // in.
    std::optional<std::string> uid;
    std::optional<std::string> name;
    std::string extra;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

std::map<std::int64_t, DavColumns> davColumns(Database& db, const std::vector<std::int64_t>& ids) {
    std::map<std::int64_t, DavColumns> columns;
    // Without ids there is nothing to look up, and the query is spared.
    if (ids.empty())
        return columns;
    // The ids travel as one bound JSON array such as [3,8], so the statement needs no placeholder
    // per id.
    auto rows =
        db.query("SELECT id, dav_uid, dav_name, dav_extra, created_at, updated_at FROM todos WHERE id IN (" +
                     db.jsonIds(1) + ")",
                 nlohmann::json(ids).dump());
    while (rows.step())
        columns[rows.int64(0)] = {rows.optText(1), rows.optText(2), rows.optText(3).value_or(""),
                                  rows.int64(4), rows.int64(5)};
    return columns;
}

std::vector<DavTask> asDavTasks(Database& db, std::vector<TaskRecord> records) {
    std::vector<std::int64_t> ids;
    for (const auto& record : records)
        ids.push_back(record.id);
    const auto columns = davColumns(db, ids);
    auto written = asWrittenOf(db, ids);
    std::vector<DavTask> tasks;
    for (auto& record : records) {
        const auto id = record.id;
        const auto& column = columns.at(id);
        tasks.push_back({std::move(record), column.uid.value_or("brenu-" + std::to_string(id)),
                         column.name.value_or(defaultName(id)), column.extra, std::move(written[id]),
                         column.createdAt, column.updatedAt});
    }
    return tasks;
}

} // namespace

std::vector<DavCollection> davCollections(Database& db, std::int64_t userId) {
    std::vector<DavCollection> collections;
    collections.push_back({kUngroupedSegment, std::nullopt, "Ungrouped", "#94a3b8", "", Access::Owner});
    // A name a client chose (MKCALENDAR) addresses the group for its owner only. Everyone else, and
    // the owner of a group without one, addresses it by its id: ids are unique on the server and
    // chosen names are never all digits, so no two lists of one home share an address, whatever
    // others name the lists they share.
    std::map<std::int64_t, std::string> davNames;
    auto rows = db.query("SELECT id, dav_name FROM categories WHERE owner_id = ? AND dav_name IS NOT NULL "
                         "AND deleted_at IS NULL ORDER BY id",
                         userId);
    while (rows.step())
        davNames[rows.int64(0)] = rows.text(1);
    std::set<std::string> taken{kUngroupedSegment};
    for (const GroupRecord& group : readGroups(db, userId)) {
        const auto id = group.id;
        const auto named = davNames.find(id);
        // A restored group may bring back a name given to another list meanwhile: it keeps its id.
        const auto segment =
            named != davNames.end() && !taken.count(named->second) ? named->second : std::to_string(id);
        taken.insert(segment);
        collections.push_back(
            {segment, id, group.name, group.color, group.parentName.value_or(""), group.access});
    }
    return collections;
}

std::optional<DavCollection> findDavCollection(Database& db, std::int64_t userId,
                                               const std::string& segment) {
    for (auto& collection : davCollections(db, userId)) {
        if (collection.segment == segment)
            return collection;
    }
    return std::nullopt;
}

std::vector<DavTask> davTasks(Database& db, std::int64_t userId, const DavCollection& collection) {
    const auto listed = collection.categoryId ? std::set<std::int64_t>() : listedGroups(db, userId);
    std::vector<TaskRecord> members;
    for (auto& record :
         readTasks(db, userId, TodoSelection{collection.categoryId, std::nullopt, std::nullopt})) {
        if (belongsTo(record, collection, listed))
            members.push_back(std::move(record));
    }
    return asDavTasks(db, std::move(members));
}

std::optional<DavTask> findDavTask(Database& db, std::int64_t userId, const DavCollection& collection,
                                   const std::string& name) {
    for (auto& task : davTasks(db, userId, collection)) {
        if (task.name == name)
            return std::move(task);
    }
    return std::nullopt;
}

DavTask davTaskById(Database& db, std::int64_t userId, std::int64_t todoId) {
    auto records = readTasks(db, userId, TodoSelection{std::nullopt, todoId, std::nullopt});
    if (records.empty())
        throw notFound();
    return asDavTasks(db, std::move(records)).at(0);
}

void storeDavDetails(Database& db, std::int64_t todoId, const std::string& uid, const std::string& name,
                     const std::string& extra) {
    // The names our own tasks are given need not be stored: they follow from the id.
    const bool usual = name == defaultName(todoId) && uid == "brenu-" + std::to_string(todoId);
    // Overwrites all three columns on every call. Uid and name are left null only when both are
    // the defaults: a default uid under the name "a.ics" stores both.
    db.run("UPDATE todos SET dav_uid = ?, dav_name = ?, dav_extra = ? WHERE id = ?",
           usual ? std::optional<std::string>() : std::optional(uid),
           usual ? std::optional<std::string>() : std::optional(name),
           extra.empty() ? std::optional<std::string>() : std::optional(extra), todoId);
}

std::int64_t latestChange(Database& db, std::int64_t userId) {
    // A trashed task counts by whichever is later, its deletion or its last update. All tasks of
    // an owner with an active share are included, so the value may rise for a change this user
    // cannot see. MAX over no rows is null, which becomes 0.
    return db
        .scalar("SELECT MAX(CASE WHEN deleted_at IS NOT NULL AND deleted_at > updated_at THEN deleted_at "
                "ELSE updated_at END) FROM todos WHERE owner_id = ?1 OR owner_id IN "
                "(SELECT owner_id FROM shares WHERE user_id = ?1 AND status = 'active')",
                userId)
        .value_or(0);
}

std::vector<std::string> namesGoneSince(Database& db, std::int64_t userId, const DavCollection& collection,
                                        std::int64_t since) {
    std::vector<std::string> names;
    // Trashed from this list. Only its writers can trash, and only they see the trash.
    auto trashed = collection.categoryId
                       ? db.query("SELECT id, dav_name FROM todos WHERE category_id = ? AND deleted_at >= ?",
                                  *collection.categoryId, since)
                       : db.query("SELECT id, dav_name FROM todos WHERE owner_id = ? AND category_id IS NULL "
                                  "AND deleted_at >= ?",
                                  userId, since);
    while (trashed.step())
        names.push_back(trashed.optText(1).value_or(defaultName(trashed.int64(0))));
    // Changed since and now in another list: it may have been moved out of this one.
    const auto listed = listedGroups(db, userId);
    std::vector<TaskRecord> elsewhere;
    for (auto& record : readTasks(db, userId)) {
        if (!belongsTo(record, collection, listed))
            elsewhere.push_back(std::move(record));
    }
    for (const auto& task : asDavTasks(db, std::move(elsewhere))) {
        if (task.updatedAt >= since)
            names.push_back(task.name);
    }
    return names;
}
