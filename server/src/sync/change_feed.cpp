// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/change_feed.h"

#include "calendar/calendar_store.h"
#include "http/http_error.h"
#include "http/json_writer.h"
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

// The records of a kind (other than tasks, which are written straight out) as they are now.
json currentRecords(Database& db, const std::string& publicBase, std::int64_t userId,
                    const std::string& kind) {
    // Kinds are matched by name and the last line takes whatever is left, so a new entry in kKinds
    // without its own branch would be answered with calendar events.
    if (kind == "category")
        return categoriesJson(db, userId);
    if (kind == "share")
        return ownedSharesJson(db, publicBase, userId);
    if (kind == "invitation")
        return invitationsJson(db, userId);
    return eventsOverlapping(db, userId, -kAllOfTime, kAllOfTime);
}

std::int64_t currentCursor(Database& db, std::int64_t floor) {
    // Pruning can leave the log empty, and then the floor alone supplies the cursor. With floor 40
    // and no rows the answer is 40, which the next request can send back without meeting a 410.
    return std::max(floor, db.scalar("SELECT MAX(seq) FROM change_log").value_or(0));
}

ChangedIds changedSince(Database& db, std::int64_t userId, std::int64_t since, std::int64_t cursor) {
    ChangedIds changed;
    // The lower bound is exclusive and the upper inclusive: since 10 with cursor 14 reads rows 11
    // to 14. Ten edits of one task come back as a single id.
    auto rows = db.query(
        "SELECT DISTINCT kind, item_id FROM change_log WHERE user_id = ?1 AND seq > ?2 AND seq <= ?3", userId,
        since, cursor);
    while (rows.step())
        changed[rows.text(0)].insert(rows.int64(1));
    return changed;
}

} // namespace

std::optional<std::int64_t> parsedCursor(const std::string& text) {
    // Signs and spaces fail the digit test. Eighteen digits stay below the 64-bit limit of about
    // 9.22e18, so stoll cannot overflow.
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
    // A cursor equal to the floor is still good, because pruning removes rows up to the floor and
    // changedSince starts just above it. With floor 40, 40 passes and 39 gets 410.
    if (since && (*since < floor || *since > cursor))
        throw HttpError(410, {{"detail", "Changes that old are no longer kept. Load everything again."}});

    const ChangedIds changed = since ? changedSince(db, userId, *since, cursor) : ChangedIds{};
    // Written straight out, as the task list is: the tasks are most of it.
    std::string text;
    JsonWriter out(text);
    out.beginObject();
    out.key("changes");
    out.beginArray();
    for (const char* kind : kKinds) {
        const auto wanted = changed.find(kind);
        if (since && wanted == changed.end())
            continue;
        // Starts as the changed ids of this kind. Records found below are struck off, and what
        // remains can no longer be seen, so it becomes tombstones. A full load starts empty and
        // yields none.
        std::set<std::int64_t> unseen = since ? wanted->second : std::set<std::int64_t>{};
        if (std::string_view(kind) == "todo") {
            TodoSelection selection;
            if (since)
                selection.todoIds = std::vector<std::int64_t>(unseen.begin(), unseen.end());
            std::vector<std::int64_t> written;
            writeTodos(out, db, publicBase, userId, selection, TodoForm::Change, &written);
            for (const auto id : written)
                unseen.erase(id);
        } else {
            for (auto& record : currentRecords(db, publicBase, userId, kind)) {
                const auto id = record.at("id").get<std::int64_t>();
                // The other kinds are read whole and filtered here: an erase count of 0 means the
                // record did not change since the cursor.
                if (since && unseen.erase(id) == 0)
                    continue;
                out.beginObject();
                out.member("id", id);
                out.key("item");
                // With the replace handler, invalid UTF-8 in one record turns into a replacement
                // character instead of making dump() throw and losing the whole answer.
                out.raw(record.dump(-1, ' ', false, json::error_handler_t::replace));
                out.member("kind", kind);
                out.endObject();
            }
        }
        for (const auto id : unseen) {
            out.beginObject();
            out.member("deleted", true);
            out.member("id", id);
            out.member("kind", kind);
            out.endObject();
        }
    }
    out.endArray();
    out.member("cursor", std::to_string(cursor));
    out.endObject();
    return text;
}

void forgetOldSyncRecords(Database& db, std::int64_t nowMs) {
    db.transaction([&] {
        // The newest expired row sets the limit and deletion goes by seq, so what is kept is an
        // unbroken run above the floor.
        if (const auto last =
                db.scalar("SELECT MAX(seq) FROM change_log WHERE changed_at < ?", nowMs - kChangeLogKeepMs)) {
            // The floor moves up in the same transaction as the delete, and the WHERE keeps it
            // from moving back.
            db.run("UPDATE change_log_floor SET seq = ?1 WHERE seq < ?1", *last);
            db.run("DELETE FROM change_log WHERE seq <= ?", *last);
        }
        db.run("DELETE FROM idempotency_keys WHERE created_at < ?", nowMs - kIdempotencyKeepMs);
    });
}
