// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/public_link_store.h"

#include "accounts/auth_tokens.h"
#include "http/http_error.h"
#include "sharing/public_pages.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"
#include "tasks/todo_json.h"

namespace {

// Stores public links and turns them into JSON for their owner or into the records a public page
// is drawn from. The owner's requests find a link by id or by target; a visitor's request finds it
// by token through findPublishedLink, whose result then tells publishedTasks what to read. Writes
// run inside db.transaction, and a token is made only when a link is inserted or given a new one.
constexpr const char* kLinkColumns =
    "id, token, show_completed, view_count, last_viewed_at, category_id, todo_id";
// Link tokens are the only key to a public page: long enough that guessing is hopeless.
constexpr std::size_t kLinkTokenBytes = 32;

nlohmann::json linkJson(const std::string& publicBase, Statement& row) {
    const auto lastViewed = row.optInt64(4);
    return {
        {"id", row.int64(0)},
        {"url", publicLinkUrl(publicBase, row.text(1))},
        {"show_completed", row.boolean(2)},
        {"view_count", row.int64(3)},
        {"last_viewed_at", lastViewed ? nlohmann::json(formatInstant(*lastViewed)) : nlohmann::json(nullptr)},
        {"is_active", true},
        {"category", row.isNull(5) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(5))},
        {"todo", row.isNull(6) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(6))}};
}

} // namespace

nlohmann::json linkJsonById(Database& db, const std::string& publicBase, std::int64_t linkId) {
    auto row = db.query(std::string("SELECT ") + kLinkColumns + " FROM public_links WHERE id = ?", linkId);
    if (!row.step())
        throw notFound();
    return linkJson(publicBase, row);
}

nlohmann::json linksJson(Database& db, const std::string& publicBase, const ShareTarget& target) {
    // The column name comes from the target's kind, never from the request.
    auto rows = db.query(std::string("SELECT ") + kLinkColumns + " FROM public_links WHERE " +
                             target.column() + " = ?",
                         target.id);
    auto list = nlohmann::json::array();
    while (rows.step())
        list.push_back(linkJson(publicBase, rows));
    return list;
}

ShareTarget publishedTarget(Database& db, std::int64_t linkId) {
    auto row = db.query("SELECT category_id, todo_id FROM public_links WHERE id = ?", linkId);
    if (!row.step())
        throw notFound();
    return targetOf(row.optInt64(0), row.optInt64(1));
}

std::optional<std::int64_t> linkOf(Database& db, const ShareTarget& target) {
    return db.scalar(std::string("SELECT id FROM public_links WHERE ") + target.column() + " = ?", target.id);
}

// Columns not named in the INSERT, such as show_completed and view_count, start at the table's
// defaults.
std::int64_t insertLink(Database& db, std::int64_t ownerId, const ShareTarget& target) {
    std::int64_t linkId = 0;
    db.transaction([&] {
        linkId = db.insert(std::string("INSERT INTO public_links (owner_id, ") + target.column() +
                               ", token, created_at) VALUES (?, ?, ?, ?)",
                           ownerId, target.id, randomToken(kLinkTokenBytes), nowMs());
    });
    return linkId;
}

void setLinkShowsCompleted(Database& db, std::int64_t linkId, bool showCompleted) {
    db.transaction(
        [&] { db.run("UPDATE public_links SET show_completed = ? WHERE id = ?", showCompleted, linkId); });
}

void giveLinkNewToken(Database& db, std::int64_t linkId) {
    db.transaction([&] {
        db.run("UPDATE public_links SET token = ? WHERE id = ?", randomToken(kLinkTokenBytes), linkId);
    });
}

void deleteLink(Database& db, std::int64_t linkId) {
    db.transaction([&] { db.run("DELETE FROM public_links WHERE id = ?", linkId); });
}

// The link is found only while its group or task is not deleted, so the page stops working with
// its target even if the link row stays. The appended condition keeps its ORs in brackets, so it
// can follow the token test after AND. An unknown token and a deleted target both give nullopt.
std::optional<PublishedLink> findPublishedLink(Database& db, const std::string& token) {
    auto row =
        db.query("SELECT l.id, l.owner_id, l.category_id, l.todo_id, l.show_completed FROM public_links l "
                 "WHERE l.token = ? AND " +
                     liveTargetCondition("l"),
                 token);
    if (!row.step())
        return std::nullopt;
    return PublishedLink{row.int64(0), row.int64(1), targetOf(row.optInt64(2), row.optInt64(3)),
                         row.boolean(4)};
}

void notePublicView(Database& db, std::int64_t linkId) {
    db.transaction([&] {
        // The database adds the 1 itself, so two visits close together cannot both store the same
        // count, as a separate read and write could.
        db.run("UPDATE public_links SET view_count = view_count + 1, last_viewed_at = ? WHERE id = ?",
               nowMs(), linkId);
    });
}

// ?2 chooses whether ?3 is a group's id or a task's. For group 7 with a sub-group 9, tasks in 7
// and 9 match, but not those in a group below 9. The owner_id test leaves out tasks in the group
// that belong to somebody else. The IS NULL sort keys are 0 for a set value and 1 for a missing
// one, so undated tasks follow dated ones.
std::vector<PublishedTask> publishedTasks(Database& db, const PublishedLink& link) {
    const bool isGroup = link.target.kind == ShareTarget::Kind::Category;
    // A single task is shown whatever its state; a group shows finished tasks only when asked to.
    auto rows =
        db.query("SELECT t.title, t.notes, t.priority, t.due_date, t.due_time, t.estimated_minutes, "
                 "t.completed, t.category_id, c.name FROM todos t "
                 "LEFT JOIN categories c ON c.id = t.category_id "
                 "WHERE t.owner_id = ?1 AND t.deleted_at IS NULL AND (CASE WHEN ?2 THEN (t.category_id = ?3 "
                 "OR c.parent_id = ?3) "
                 "  AND (?4 OR t.completed = 0) ELSE t.id = ?3 END) "
                 "ORDER BY t.completed, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time, "
                 "t.priority DESC, t.id",
                 link.ownerId, isGroup, link.target.id, link.showCompleted);
    std::vector<PublishedTask> tasks;
    while (rows.step())
        tasks.push_back(PublishedTask{rows.text(0), rows.text(1), rows.int64(2), rows.optText(3),
                                      rows.optText(4), rows.optInt64(5), rows.boolean(6), rows.optInt64(7),
                                      rows.optText(8)});
    return tasks;
}

std::string publicName(Database& db, std::int64_t userId) {
    auto row = db.query("SELECT name, username FROM users WHERE id = ?", userId);
    if (row.step()) {
        // Column 0 is name and 1 is username, and the first that is not empty wins: an empty name
        // with username "ana" gives "ana". The fixed text below covers a missing user or two empty
        // columns.
        for (int column = 0; column < 2; ++column) {
            if (auto text = row.text(column); !text.empty())
                return text;
        }
    }
    return "A brenu user";
}
