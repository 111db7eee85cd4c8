#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/routes.h"
#include "sharing/share_target.h"

namespace {

// The invitation is the share itself while it waits for its addressee's answer.
void requireOwnInvitation(Database& db, std::int64_t userId, std::int64_t shareId) {
    if (!db.scalar("SELECT 1 FROM shares WHERE id = ? AND user_id = ? AND status = 'invited'", shareId,
                   userId))
        throw notFound();
}

void listInvitations(RequestContext& ctx) {
    auto db = ctx.app.db();
    auto rows =
        db->query("SELECT s.id, s.category_id, s.todo_id, s.access, s.owner_id, u.email FROM shares s "
                  "JOIN users u ON u.id = s.owner_id "
                  "WHERE s.user_id = ? AND s.status = 'invited' ORDER BY s.id",
                  ctx.userId);
    auto list = nlohmann::json::array();
    while (rows.step()) {
        const auto target = targetOf(rows.optInt64(1), rows.optInt64(2));
        list.push_back({{"id", rows.int64(0)},
                        {"target_kind", target.kindWord()},
                        {"target_name", targetName(*db, target)},
                        {"access", rows.text(3)},
                        {"from_name", displayName(*db, rows.int64(4))},
                        {"from_email", rows.text(5)}});
    }
    ctx.sendJson(list);
}

void answerInvitation(RequestContext& ctx, bool accept) {
    const auto shareId = ctx.pathId();
    auto db = ctx.app.db();
    requireOwnInvitation(*db, ctx.userId, shareId);
    db->transaction([&] {
        if (accept)
            db->run("UPDATE shares SET status = 'active' WHERE id = ?", shareId);
        else
            db->run("DELETE FROM shares WHERE id = ?", shareId);
    });
    ctx.sendJson({{"id", shareId}, {"status", accept ? "active" : "declined"}});
}

} // namespace

void registerInvitationRoutes(httplib::Server& server, App& app) {
    addRoute(server, app, "GET", "/api/invitations/", Auth::Required, listInvitations);
    addRoute(server, app, "POST", R"(/api/invitations/(\d+)/accept/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, true); });
    addRoute(server, app, "POST", R"(/api/invitations/(\d+)/decline/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, false); });
}
