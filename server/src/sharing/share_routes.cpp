#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/access.h"
#include "sharing/share_target.h"
#include "storage/clock.h"
#include "storage/date_time.h"

namespace {

constexpr const char* kSharePath = R"(/api/shares/(\d+)/)";
constexpr const char* kShareColumns =
    "id, email, access, status, user_id, invite_token, last_seen_at, category_id, todo_id, owner_id";

std::string checkedAccess(const nlohmann::json& body) {
    const auto access = optionalString(body, "access").value_or("read");
    if (access != "read" && access != "write")
        throw fieldError("access", "Choose \"read\" (can view) or \"write\" (can edit).");
    return access;
}

nlohmann::json shareJson(Database& db, const std::string& publicBase, Statement& row) {
    const auto status = row.text(3);
    const auto userId = row.optInt64(4);
    const auto lastSeen = row.optInt64(6);
    nlohmann::json share = {
        {"id", row.int64(0)},
        {"email", row.text(1)},
        {"access", row.text(2)},
        {"status", status},
        {"person", userId ? nlohmann::json(displayName(db, *userId)) : nlohmann::json(nullptr)},
        // Only a waiting share needs a link: the person has no account to find the invitation in.
        {"invite_url", status == "waiting" ? publicBase + "/invite/" + row.text(5) : std::string()},
        {"last_seen_at", lastSeen ? nlohmann::json(formatInstant(*lastSeen)) : nlohmann::json(nullptr)},
        {"category", row.isNull(7) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(7))},
        {"todo", row.isNull(8) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(8))}};
    return share;
}

nlohmann::json shareJsonById(Database& db, const std::string& publicBase, std::int64_t shareId) {
    auto row = db.query(std::string("SELECT ") + kShareColumns + " FROM shares WHERE id = ?", shareId);
    if (!row.step())
        throw notFound();
    return shareJson(db, publicBase, row);
}

// The share, when the user owns what it shares; 403/404 as for the target otherwise.
ShareTarget requireShareOwner(Database& db, std::int64_t userId, std::int64_t shareId) {
    auto row = db.query("SELECT category_id, todo_id FROM shares WHERE id = ?", shareId);
    if (!row.step())
        throw notFound();
    const auto target = targetOf(row.optInt64(0), row.optInt64(1));
    requireTargetOwner(db, userId, target);
    return target;
}

void listShares(RequestContext& ctx) {
    const auto target = targetFromQuery(ctx);
    auto db = ctx.app.db();
    requireTargetOwner(*db, ctx.userId, target);
    auto rows = db->query(std::string("SELECT ") + kShareColumns + " FROM shares WHERE " + target.column() +
                              " = ? ORDER BY id",
                          target.id);
    auto list = nlohmann::json::array();
    while (rows.step())
        list.push_back(shareJson(*db, ctx.app.publicBase(), rows));
    ctx.sendJson(list);
}

void createShare(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto email = checkedEmail(requiredString(body, "email", "Enter an email address."));
    const auto access = checkedAccess(body);
    const auto target = targetFromBody(body);

    auto db = ctx.app.db();
    requireTargetOwner(*db, ctx.userId, target, true);
    if (db->scalar("SELECT 1 FROM users WHERE id = ? AND email = ?", ctx.userId, email))
        throw fieldError("email", "That is your own email address.");
    if (db->scalar(std::string("SELECT 1 FROM shares WHERE ") + target.column() + " = ? AND email = ?",
                   target.id, email))
        throw fieldError("email", "This email already has access.");
    const auto addressee = db->scalar("SELECT id FROM users WHERE email = ?", email);
    std::int64_t shareId = 0;
    db->transaction([&] {
        db->run(
            std::string("INSERT INTO shares (owner_id, ") + target.column() +
                ", email, user_id, access, status, invite_token, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            ctx.userId, target.id, email, addressee, access, addressee ? "invited" : "waiting",
            randomToken(24), nowMs());
        shareId = db->lastInsertId();
    });
    ctx.sendJson(shareJsonById(*db, ctx.app.publicBase(), shareId), 201);
}

void updateShare(RequestContext& ctx) {
    const auto shareId = ctx.pathId();
    const auto body = ctx.jsonBody();
    if (!hasKey(body, "access"))
        throw fieldError("access", "Choose \"read\" (can view) or \"write\" (can edit).");
    const auto access = checkedAccess(body);
    auto db = ctx.app.db();
    requireShareOwner(*db, ctx.userId, shareId);
    db->transaction([&] { db->run("UPDATE shares SET access = ? WHERE id = ?", access, shareId); });
    ctx.sendJson(shareJsonById(*db, ctx.app.publicBase(), shareId));
}

void deleteShare(RequestContext& ctx) {
    const auto shareId = ctx.pathId();
    auto db = ctx.app.db();
    requireShareOwner(*db, ctx.userId, shareId);
    db->transaction([&] { db->run("DELETE FROM shares WHERE id = ?", shareId); });
    ctx.sendNoContent();
}

} // namespace

void registerShareRoutes(httplib::Server& server, App& app) {
    addRoute(server, app, "GET", "/api/shares/", Auth::Required, listShares);
    addRoute(server, app, "POST", "/api/shares/", Auth::Required, createShare);
    addRoute(server, app, "PATCH", kSharePath, Auth::Required, updateShare);
    addRoute(server, app, "DELETE", kSharePath, Auth::Required, deleteShare);
}
