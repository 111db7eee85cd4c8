#include "sync/change_feed.h"

#include "calendar/calendar_store.h"
#include "http/http_error.h"
#include "sharing/share_store.h"
#include "storage/database.h"
#include "tasks/category_store.h"
#include "tasks/todo_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace {

using nlohmann::json;

// Far enough either way for any event a calendar file can hold.
constexpr std::int64_t kAllOfTime = std::int64_t(1) << 50;

// The order kinds are answered in.
constexpr const char* kKinds[] = {"category", "todo", "share", "invitation", "event"};

using ChangedIds = std::map<std::string, std::set<std::int64_t>>;

// The records of a kind as they are now: those named, or every one the account sees. Tasks are
// read by id, so that a poll costs what changed, not what the account holds.
json currentRecords(Database& db, const std::string& publicBase, std::int64_t userId, const std::string& kind,
                    const std::set<std::int64_t>* only) {
    if (kind == "category")
        return categoriesJson(db, userId);
    if (kind == "todo") {
        TodoSelection selection;
        if (only)
            selection.todoIds = std::vector<std::int64_t>(only->begin(), only->end());
        return todosJson(db, publicBase, userId, selection);
    }
    if (kind == "share")
        return ownedSharesJson(db, publicBase, userId);
    if (kind == "invitation")
        return invitationsJson(db, userId);
    return eventsOverlapping(db, userId, -kAllOfTime, kAllOfTime);
}

std::int64_t currentCursor(Database& db, std::int64_t floor) {
    return std::max(floor, db.scalar("SELECT MAX(seq) FROM change_log").value_or(0));
}

ChangedIds changedSince(Database& db, std::int64_t userId, std::int64_t since, std::int64_t cursor) {
    ChangedIds changed;
    auto rows = db.query(
        "SELECT DISTINCT kind, item_id FROM change_log WHERE user_id = ?1 AND seq > ?2 AND seq <= ?3", userId,
        since, cursor);
    while (rows.step())
        changed[rows.text(0)].insert(rows.int64(1));
    return changed;
}

} // namespace

std::optional<std::int64_t> parsedCursor(const std::string& text) {
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return std::nullopt;
    return std::stoll(text);
}

std::string changesJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                            std::optional<std::int64_t> since) {
    // The cursor is read first: whatever is built after it is at least that new, and anything
    // logged meanwhile comes again next time.
    const auto floor = db.scalar("SELECT seq FROM change_log_floor").value_or(0);
    const auto cursor = currentCursor(db, floor);
    if (since && (*since < floor || *since > cursor))
        throw HttpError(410, {{"detail", "Changes that old are no longer kept. Load everything again."}});

    const ChangedIds changed = since ? changedSince(db, userId, *since, cursor) : ChangedIds{};
    auto changes = json::array();
    for (const char* kind : kKinds) {
        const auto wanted = changed.find(kind);
        if (since && wanted == changed.end())
            continue;
        std::set<std::int64_t> unseen = since ? wanted->second : std::set<std::int64_t>{};
        for (auto& record : currentRecords(db, publicBase, userId, kind, since ? &wanted->second : nullptr)) {
            const auto id = record.at("id").get<std::int64_t>();
            if (since && unseen.erase(id) == 0)
                continue;
            changes.push_back({{"kind", kind}, {"id", id}, {"item", std::move(record)}});
        }
        for (const auto id : unseen)
            changes.push_back({{"kind", kind}, {"id", id}, {"deleted", true}});
    }
    return json{{"changes", std::move(changes)}, {"cursor", std::to_string(cursor)}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

void forgetOldSyncRecords(Database& db, std::int64_t nowMs) {
    db.transaction([&] {
        if (const auto last =
                db.scalar("SELECT MAX(seq) FROM change_log WHERE changed_at < ?", nowMs - kChangeLogKeepMs)) {
            db.run("UPDATE change_log_floor SET seq = ?1 WHERE seq < ?1", *last);
            db.run("DELETE FROM change_log WHERE seq <= ?", *last);
        }
        db.run("DELETE FROM idempotency_keys WHERE created_at < ?", nowMs - kIdempotencyKeepMs);
    });
}
