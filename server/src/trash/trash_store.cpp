// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trash/trash_store.h"

#include "http/http_error.h"
#include "sharing/access.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

namespace {

// Whether `userId` could change the task were it not deleted.
bool couldWrite(Database& db, std::int64_t userId, std::int64_t todoId) {
    // The LEFT JOIN keeps tasks without a group. A task that went along with its group has
    // deleted_with set and is not found here, so it returns only with that group.
    auto row = db.query("SELECT t.owner_id, t.category_id, c.parent_id FROM todos t "
                        "LEFT JOIN categories c ON c.id = t.category_id "
                        "WHERE t.id = ? AND t.deleted_at IS NOT NULL AND t.deleted_with IS NULL",
                        todoId);
    if (!row.step())
        return false;
    return AccessResolver(db, userId).forTodo(row.int64(0), todoId, row.optInt64(1), row.optInt64(2)) >=
           Access::Write;
}

} // namespace

// deleted_with NULL marks a task deleted on its own, which is what trashJson() lists and
// restoreTodo() accepts. A task already in the trash keeps its time and its mark, so deleting it
// twice doesn't prolong its stay.
void trashTodo(Database& db, std::int64_t todoId) {
    db.run("UPDATE todos SET deleted_at = ?, deleted_with = NULL WHERE id = ? AND deleted_at IS NULL",
           nowMs(), todoId);
}

void trashCategory(Database& db, std::int64_t categoryId) {
    // One moment for the group and all it takes along, so that a purge cutoff falls on the same
    // side of all of them.
    const auto now = nowMs();
    // What is already in the trash keeps its own time and is restored on its own.
    db.run(
        "UPDATE todos SET deleted_at = ?1, deleted_with = ?2 WHERE deleted_at IS NULL AND (category_id = ?2 "
        "OR category_id IN (SELECT id FROM categories WHERE parent_id = ?2))",
        now, categoryId);
    // Sub-groups carry the id of the group that was deleted, as do their tasks. Deleting group 7
    // with sub-group 8 marks the tasks of both with 7, so one restore finds them all.
    db.run("UPDATE categories SET deleted_at = ?1, deleted_with = ?2 WHERE parent_id = ?2 AND deleted_at IS "
           "NULL",
           now, categoryId);
    // The deleted group itself has no mark, which makes it the entry that is listed and can be
    // restored.
    db.run("UPDATE categories SET deleted_at = ?1, deleted_with = NULL WHERE id = ?2", now, categoryId);
}

void restoreTodo(Database& db, std::int64_t userId, std::int64_t todoId) {
    // Someone without write access gets the same 404 as for a task that isn't in the trash.
    if (!couldWrite(db, userId, todoId))
        throw notFound();
    // The group may have been deleted after the task. Left in it, the task would be live inside a
    // group that is hidden.
    db.run("UPDATE todos SET category_id = NULL WHERE id = ? AND category_id IN "
           "(SELECT id FROM categories WHERE deleted_at IS NOT NULL)",
           todoId);
    // A restored task counts as changed, so that CalDAV clients that saw it go fetch it again.
    db.run("UPDATE todos SET deleted_at = NULL, deleted_with = NULL, updated_at = ? WHERE id = ?", nowMs(),
           todoId);
}

void restoreCategory(Database& db, std::int64_t userId, std::int64_t categoryId) {
    if (!db.scalar("SELECT 1 FROM categories WHERE id = ? AND owner_id = ? AND deleted_at IS NOT NULL "
                   "AND deleted_with IS NULL",
                   categoryId, userId))
        throw notFound();
    // Happens when a sub-group was deleted on its own and its parent later: the parent's delete
    // passed it over, so it must let go of the parent to be seen.
    db.run("UPDATE categories SET parent_id = NULL WHERE id = ? AND parent_id IN "
           "(SELECT id FROM categories WHERE deleted_at IS NOT NULL)",
           categoryId);
    // Tasks and sub-groups that were in the trash before the group have another mark or none, and
    // stay there.
    db.run("UPDATE categories SET deleted_at = NULL, deleted_with = NULL WHERE id = ?1 OR deleted_with = ?1",
           categoryId);
    db.run("UPDATE todos SET deleted_at = NULL, deleted_with = NULL, updated_at = ? WHERE deleted_with = ?",
           nowMs(), categoryId);
}

nlohmann::json trashJson(Database& db, std::int64_t userId) {
    auto todos = nlohmann::json::array();
    auto rows = db.query("SELECT t.id, t.title, c.name, t.deleted_at FROM todos t "
                         "LEFT JOIN categories c ON c.id = t.category_id "
                         "WHERE t.owner_id = ? AND t.deleted_at IS NOT NULL AND t.deleted_with IS NULL "
                         "ORDER BY t.deleted_at DESC, t.id DESC",
                         userId);
    while (rows.step()) {
        todos.push_back({{"id", rows.int64(0)},
                         {"title", rows.text(1)},
                         {"category_name", rows.isNull(2) ? nlohmann::json() : nlohmann::json(rows.text(2))},
                         {"deleted_at", formatInstant(rows.int64(3))}});
    }
    auto categories = nlohmann::json::array();
    // The count follows the mark, not the group: 3 tasks in the group and 2 in its sub-group give
    // 5, while one deleted earlier on its own is not counted.
    auto groups = db.query("SELECT c.id, c.name, c.color, c.deleted_at, "
                           "  (SELECT COUNT(*) FROM todos t WHERE t.deleted_with = c.id) "
                           "FROM categories c "
                           "WHERE c.owner_id = ? AND c.deleted_at IS NOT NULL AND c.deleted_with IS NULL "
                           "ORDER BY c.deleted_at DESC, c.id DESC",
                           userId);
    while (groups.step()) {
        categories.push_back({{"id", groups.int64(0)},
                              {"name", groups.text(1)},
                              {"color", groups.text(2)},
                              {"deleted_at", formatInstant(groups.int64(3))},
                              {"todo_count", groups.int64(4)}});
    }
    return {{"todos", todos}, {"categories", categories}};
}

// Takes marked rows as well as those deleted on their own, since it looks only at the owner and
// the deletion time. Without a transaction of its own, it relies on the caller's to keep both
// deletes together.
void emptyTrash(Database& db, std::int64_t userId) {
    db.run("DELETE FROM todos WHERE owner_id = ? AND deleted_at IS NOT NULL", userId);
    db.run("DELETE FROM categories WHERE owner_id = ? AND deleted_at IS NOT NULL", userId);
}

// Live rows have a NULL time, which no comparison matches, so they stay. A row deleted exactly at
// the cutoff stays too, until a later round.
int purgeTrashOlderThan(Database& db, std::int64_t cutoffMs) {
    int removed = 0;
    db.transaction([&] {
        removed = db.run("DELETE FROM todos WHERE deleted_at < ?", cutoffMs);
        // Sub-groups go with their parent through the cascade; both carry the same time.
        removed += db.run("DELETE FROM categories WHERE deleted_at < ?", cutoffMs);
    });
    return removed;
}
