#include "accounts/auth_tokens.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/public_pages.h"
#include "sharing/share_target.h"
#include "storage/clock.h"
#include "storage/date_time.h"

namespace {

constexpr const char* kLinkPath = R"(/api/public-links/(\d+)/)";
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

nlohmann::json linkJsonById(Database& db, const std::string& publicBase, std::int64_t linkId) {
    auto row = db.query(std::string("SELECT ") + kLinkColumns + " FROM public_links WHERE id = ?", linkId);
    if (!row.step())
        throw notFound();
    return linkJson(publicBase, row);
}

void requireLinkOwner(Database& db, std::int64_t userId, std::int64_t linkId) {
    auto row = db.query("SELECT category_id, todo_id FROM public_links WHERE id = ?", linkId);
    if (!row.step())
        throw notFound();
    requireTargetOwner(db, userId, targetOf(row.optInt64(0), row.optInt64(1)));
}

void listLinks(RequestContext& ctx) {
    const auto target = targetFromQuery(ctx);
    auto db = ctx.app.db();
    requireTargetOwner(*db, ctx.userId, target);
    auto rows = db->query(std::string("SELECT ") + kLinkColumns + " FROM public_links WHERE " +
                              target.column() + " = ?",
                          target.id);
    auto list = nlohmann::json::array();
    while (rows.step())
        list.push_back(linkJson(ctx.app.publicBase(), rows));
    ctx.sendJson(list);
}

// A group or task has one public link; publishing it again answers the link it already has.
void createLink(RequestContext& ctx) {
    const auto target = targetFromBody(ctx.jsonBody());
    auto db = ctx.app.db();
    requireTargetOwner(*db, ctx.userId, target, true);
    const auto existing =
        db->scalar(std::string("SELECT id FROM public_links WHERE ") + target.column() + " = ?", target.id);
    if (existing) {
        ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), *existing));
        return;
    }
    std::int64_t linkId = 0;
    db->transaction([&] {
        db->run(std::string("INSERT INTO public_links (owner_id, ") + target.column() +
                    ", token, created_at) VALUES (?, ?, ?, ?)",
                ctx.userId, target.id, randomToken(kLinkTokenBytes), nowMs());
        linkId = db->lastInsertId();
    });
    ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), linkId), 201);
}

void updateLink(RequestContext& ctx) {
    const auto linkId = ctx.pathId();
    const auto body = ctx.jsonBody();
    const auto showCompleted = optionalBool(body, "show_completed");
    if (!showCompleted)
        throw fieldError("show_completed", "Say whether finished tasks are shown (true or false).");
    auto db = ctx.app.db();
    requireLinkOwner(*db, ctx.userId, linkId);
    db->transaction(
        [&] { db->run("UPDATE public_links SET show_completed = ? WHERE id = ?", *showCompleted, linkId); });
    ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), linkId));
}

void rotateLink(RequestContext& ctx) {
    const auto linkId = ctx.pathId();
    auto db = ctx.app.db();
    requireLinkOwner(*db, ctx.userId, linkId);
    db->transaction([&] {
        db->run("UPDATE public_links SET token = ? WHERE id = ?", randomToken(kLinkTokenBytes), linkId);
    });
    ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), linkId));
}

void deleteLink(RequestContext& ctx) {
    const auto linkId = ctx.pathId();
    auto db = ctx.app.db();
    requireLinkOwner(*db, ctx.userId, linkId);
    db->transaction([&] { db->run("DELETE FROM public_links WHERE id = ?", linkId); });
    ctx.sendNoContent();
}

} // namespace

void registerPublicLinkRoutes(httplib::Server& server, App& app) {
    addRoute(server, app, "GET", "/api/public-links/", Auth::Required, listLinks);
    addRoute(server, app, "POST", "/api/public-links/", Auth::Required, createLink);
    addRoute(server, app, "PATCH", kLinkPath, Auth::Required, updateLink);
    addRoute(server, app, "DELETE", kLinkPath, Auth::Required, deleteLink);
    addRoute(server, app, "POST", R"(/api/public-links/(\d+)/rotate/)", Auth::Required, rotateLink);
    registerPublicPages(server, app);
}
