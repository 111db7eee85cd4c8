#include "sharing/public_link_store.h"

#include "accounts/auth_tokens.h"
#include "http/http_error.h"
#include "sharing/public_pages.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

namespace {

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

std::int64_t insertLink(Database& db, std::int64_t ownerId, const ShareTarget& target) {
    std::int64_t linkId = 0;
    db.transaction([&] {
        db.run(std::string("INSERT INTO public_links (owner_id, ") + target.column() +
                   ", token, created_at) VALUES (?, ?, ?, ?)",
               ownerId, target.id, randomToken(kLinkTokenBytes), nowMs());
        linkId = db.lastInsertId();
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
