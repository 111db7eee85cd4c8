#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"
#include "http/routes.h"
#include "sharing/share_store.h"

namespace {

void listInvitations(RequestContext& ctx) {
    auto db = ctx.app.db();
    if (answeredNotModified(ctx, *db))
        return;
    ctx.sendJson(invitationsJson(*db, ctx.userId));
}

void answerInvitation(RequestContext& ctx, bool accept) {
    const auto shareId = ctx.pathId();
    auto db = ctx.app.db();
    // The invitation is the share itself while it waits for its addressee's answer.
    if (!isOpenInvitation(*db, ctx.userId, shareId))
        throw notFound();
    if (accept)
        acceptInvitation(*db, shareId);
    else
        declineInvitation(*db, shareId);
    ctx.sendJson({{"id", shareId}, {"status", accept ? "active" : "declined"}});
}

} // namespace

void registerInvitationRoutes(Router& router) {
    addRoute(router, "GET", "/api/invitations/", Auth::Required, listInvitations);
    addRoute(router, "POST", R"(/api/invitations/(\d+)/accept/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, true); });
    addRoute(router, "POST", R"(/api/invitations/(\d+)/decline/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, false); });
}
