// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"
#include "http/conditional_get.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/share_store.h"

namespace {

void listInvitations(RequestContext& ctx) {
    auto db = ctx.app.readDb();
    // True means the request has been answered already, so the list is not built or sent.
    if (answeredNotModified(ctx, *db))
        return;
    ctx.sendJson(invitationsJson(*db, ctx.userId));
}

// Serves both the accept and the decline route. The functions that store the answer get only the
// share id, not the user, so the check that this user has such an open invitation must come before
// them.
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

// The invitation link itself, pasted into the app: {"link": "https://.../invite/TOKEN"} or the bare
// token.
void claimInvitation(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    std::string link = requiredString(body, "link", "Paste the invitation link.");
    // Trailing slashes and spaces go first; otherwise the text after the last slash could be
    // empty.
    while (!link.empty() && (link.back() == '/' || link.back() == ' '))
        link.pop_back();
    const auto slash = link.rfind('/');
    // ".../invite/abc/ " becomes "abc", and a bare "abc" without a slash is used whole. Input of
    // only slashes and spaces gives an empty token.
    const std::string token = slash == std::string::npos ? link : link.substr(slash + 1);
    auto db = ctx.app.db();
    switch (claimInvitationByToken(*db, ctx.userId, token)) {
    case ClaimResult::Claimed:
        // Success answers with the user's whole invitation list, read after the claim.
        ctx.sendJson(invitationsJson(*db, ctx.userId));
        return;
    case ClaimResult::OwnShare:
        throw fieldError("link", "That is an invitation you sent.");
    case ClaimResult::AlreadyShared:
        throw fieldError("link", "This is already shared with you.");
    case ClaimResult::NotOpen:
        // Leaves the switch for the general refusal below.
        break;
    }
    throw fieldError("link", "This invitation link does not work any more. Ask the person who sent it.");
}

} // namespace

void registerInvitationRoutes(Router& router) {
    addRoute(router, "GET", "/api/invitations/", Auth::Required, listInvitations);
    addRoute(router, "POST", "/api/invitations/claim/", Auth::Required, claimInvitation);
    // The digits-only group keeps "claim" and other words from matching as an id.
    addRoute(router, "POST", R"(/api/invitations/(\d+)/accept/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, true); });
    addRoute(router, "POST", R"(/api/invitations/(\d+)/decline/)", Auth::Required,
             [](RequestContext& ctx) { answerInvitation(ctx, false); });
}
