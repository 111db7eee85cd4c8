// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/public_link_store.h"
#include "sharing/public_pages.h"
#include "sharing/share_target.h"

namespace {

// Lets a signed-in user list, make, change, re-token and delete the public links of their own
// groups and tasks. Each handler reads its input, takes a database, checks ownership and only then
// answers or changes anything; the SQL sits in the store functions. Requests that name a link by
// id go through requireLinkOwner, which looks up what the link publishes, so the right to manage
// it comes from the target and not from the link row. A failed check throws, which skips the rest
// of the handler.
constexpr const char* kLinkPath = R"(/api/public-links/(\d+)/)";

// The link, when the user owns what it publishes; 403/404 as for the target otherwise.
void requireLinkOwner(Database& db, std::int64_t userId, std::int64_t linkId) {
    requireTargetOwner(db, userId, publishedTarget(db, linkId));
}

void listLinks(RequestContext& ctx) {
    const auto target = targetFromQuery(ctx);
    auto db = ctx.app.readDb();
    requireTargetOwner(*db, ctx.userId, target);
    ctx.sendJson(linksJson(*db, ctx.app.publicBase(), target));
}

// A group or task has one public link; publishing it again answers the link it already has.
void createLink(RequestContext& ctx) {
    const auto target = targetFromBody(ctx.jsonBody());
    auto db = ctx.app.db();
    // The target was named in the body, so the last argument turns one the user cannot reach into
    // a field error instead of a 404.
    requireTargetOwner(*db, ctx.userId, target, true);
    if (const auto existing = linkOf(*db, target)) {
        ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), *existing));
        return;
    }
    // Reached only when the target had no link, so the 201 below marks a link that is really new.
    const auto linkId = insertLink(*db, ctx.userId, target);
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
    setLinkShowsCompleted(*db, linkId, *showCompleted);
    ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), linkId));
}

void rotateLink(RequestContext& ctx) {
    const auto linkId = ctx.pathId();
    auto db = ctx.app.db();
    requireLinkOwner(*db, ctx.userId, linkId);
    // The row keeps its id and view count; only the token changes, so the answer carries a new url
    // for the same link.
    giveLinkNewToken(*db, linkId);
    ctx.sendJson(linkJsonById(*db, ctx.app.publicBase(), linkId));
}

void handleDelete(RequestContext& ctx) {
    const auto linkId = ctx.pathId();
    auto db = ctx.app.db();
    requireLinkOwner(*db, ctx.userId, linkId);
    deleteLink(*db, linkId);
    ctx.sendNoContent();
}

} // namespace

void registerPublicLinkRoutes(Router& router) {
    addRoute(router, "GET", "/api/public-links/", Auth::Required, listLinks);
    addRoute(router, "POST", "/api/public-links/", Auth::Required, createLink);
    addRoute(router, "PATCH", kLinkPath, Auth::Required, updateLink);
    addRoute(router, "DELETE", kLinkPath, Auth::Required, handleDelete);
    addRoute(router, "POST", R"(/api/public-links/(\d+)/rotate/)", Auth::Required, rotateLink);
    registerPublicPages(router);
}
