#include "tasks/todo_json.h"

#include "accounts/users.h"
#include "attachments/attachment_store.h"
#include "http/http_error.h"
#include "sharing/access.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

#include <map>
#include <set>
#include <vector>

namespace {

const char* priorityLabel(std::int64_t priority) {
    switch (priority) {
    case 1:
        return "Low";
    case 3:
        return "High";
    default:
        return "Medium";
    }
}

template <typename T> nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// The ids as a JSON array text, for "IN (SELECT value FROM json_each(?))": one bound parameter,
// however many ids.
std::string idList(const std::vector<std::int64_t>& ids) {
    return nlohmann::json(ids).dump();
}

std::map<std::int64_t, nlohmann::json> remindersFor(Database& db, const std::vector<std::int64_t>& ids) {
    std::map<std::int64_t, nlohmann::json> reminders;
    for (const auto id : ids)
        reminders[id] = nlohmann::json::array();
    auto rows = db.query("SELECT todo_id, id, remind_at FROM reminders "
                         "WHERE todo_id IN (SELECT value FROM json_each(?)) ORDER BY remind_at, id",
                         idList(ids));
    while (rows.step())
        reminders[rows.int64(0)].push_back(
            {{"id", rows.int64(1)}, {"remind_at", formatInstant(rows.int64(2))}});
    return reminders;
}

std::map<std::int64_t, std::int64_t> countsBy(Database& db, std::string_view sql,
                                              const std::vector<std::int64_t>& ids) {
    std::map<std::int64_t, std::int64_t> counts;
    auto rows = db.query(sql, idList(ids));
    while (rows.step())
        counts[rows.int64(0)] = rows.int64(1);
    return counts;
}

std::int64_t countOf(const std::map<std::int64_t, std::int64_t>& counts, std::optional<std::int64_t> id) {
    if (!id)
        return 0;
    const auto it = counts.find(*id);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

void applyAutoCompletion(Database& db) {
    const auto now = nowMs();
    db.run("UPDATE todos SET completed = 1, auto_completed = 1, updated_at = ? "
           "WHERE auto_complete = 1 AND auto_completed = 0 AND due_at IS NOT NULL AND due_at <= ?",
           now, now);
}

nlohmann::json todosJson(Database& db, const std::string& publicBase, std::int64_t userId,
                         const TodoSelection& selection) {
    applyAutoCompletion(db);
    auto rows = db.query(
        "SELECT t.id, t.owner_id, t.category_id, c.parent_id, c.name, c.color, t.title, t.notes, t.priority, "
        "t.due_date, t.due_time, t.estimated_minutes, t.auto_complete, t.completed "
        "FROM todos t LEFT JOIN categories c ON c.id = t.category_id "
        "WHERE (t.owner_id = ?1 "
        "  OR t.id IN (SELECT todo_id FROM shares WHERE user_id = ?1 AND status = 'active') "
        "  OR t.category_id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active') "
        "  OR c.parent_id IN (SELECT category_id FROM shares WHERE user_id = ?1 AND status = 'active')) "
        "AND (?2 IS NULL OR t.category_id = ?2 OR c.parent_id = ?2) "
        "AND (?3 IS NULL OR t.id = ?3) "
        "ORDER BY t.completed, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time, "
        "t.priority DESC, t.id",
        userId, selection.categoryId, selection.todoId);

    const AccessResolver access(db, userId);
    struct Row {
        nlohmann::json json;
        std::int64_t id;
        std::int64_t ownerId;
        std::optional<std::int64_t> categoryId;
        std::optional<std::int64_t> parentId;
    };
    std::vector<Row> found;
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> categoryIds;
    while (rows.step()) {
        Row row{{}, rows.int64(0), rows.int64(1), rows.optInt64(2), rows.optInt64(3)};
        const Access level = access.forTodo(row.ownerId, row.id, row.categoryId, row.parentId);
        if (level == Access::None)
            continue;
        row.json = {{"id", row.id},
                    {"title", rows.text(6)},
                    {"notes", rows.text(7)},
                    {"category", orNull(row.categoryId)},
                    {"category_name", orNull(rows.optText(4))},
                    {"category_color", orNull(rows.optText(5))},
                    {"priority", rows.int64(8)},
                    {"priority_label", priorityLabel(rows.int64(8))},
                    {"due_date", orNull(rows.optText(9))},
                    {"due_time", orNull(rows.optText(10))},
                    {"estimated_minutes", orNull(rows.optInt64(11))},
                    {"auto_complete", rows.boolean(12)},
                    {"completed", rows.boolean(13)},
                    {"access", accessName(level)}};
        ids.push_back(row.id);
        if (row.categoryId)
            categoryIds.push_back(*row.categoryId);
        if (row.parentId)
            categoryIds.push_back(*row.parentId);
        found.push_back(std::move(row));
    }

    auto reminders = remindersFor(db, ids);
    auto attachments = attachmentsJsonForTodos(db, publicBase, ids);
    const auto todoShares =
        countsBy(db,
                 "SELECT todo_id, COUNT(*) FROM shares WHERE todo_id IN (SELECT value FROM json_each(?)) "
                 "GROUP BY todo_id",
                 ids);
    const auto groupShares =
        countsBy(db,
                 "SELECT category_id, COUNT(*) FROM shares "
                 "WHERE category_id IN (SELECT value FROM json_each(?)) GROUP BY category_id",
                 categoryIds);
    std::map<std::int64_t, std::string> ownerNames;

    auto list = nlohmann::json::array();
    for (auto& row : found) {
        const bool mine = row.ownerId == userId;
        const auto shareCount = countOf(todoShares, row.id);
        row.json["share_count"] = shareCount;
        // A task counts as shared when anyone else can see it, directly or through its group.
        row.json["is_shared"] = !mine || shareCount > 0 || countOf(groupShares, row.categoryId) > 0 ||
                                countOf(groupShares, row.parentId) > 0;
        if (mine) {
            row.json["owner_name"] = nullptr;
        } else {
            auto [it, fresh] = ownerNames.try_emplace(row.ownerId);
            if (fresh)
                it->second = displayName(db, row.ownerId);
            row.json["owner_name"] = it->second;
        }
        row.json["reminders"] = std::move(reminders[row.id]);
        auto& files = attachments[row.id];
        row.json["attachments"] = files.is_array() ? std::move(files) : nlohmann::json::array();
        list.push_back(std::move(row.json));
    }
    return list;
}

nlohmann::json todoJson(Database& db, const std::string& publicBase, std::int64_t userId,
                        std::int64_t todoId) {
    auto list = todosJson(db, publicBase, userId, TodoSelection{std::nullopt, todoId});
    if (list.empty())
        throw notFound();
    return std::move(list.front());
}
