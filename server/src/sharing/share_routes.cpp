// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/share_store.h"
#include "sharing/share_target.h"
#include "sync/row_versions.h"

namespace {

// Lets the owner of a group or task list, create, change and withdraw the shares that give other
// people access to it by email address. Input is checked before a database is taken, then
// ownership, then the change is made through the share store. Updating and deleting also compare
// the request's If-Match with the share's version, inside the same transaction as the write.
// Creating and updating tag the response with the share's version before sending it.
constexpr const char* kSharePath = R"(/api/shares/(\d+)/)";

std::string checkedAccess(const nlohmann::json& body) {
    // A new share without an access key gets the weaker right, "read".
    const auto access = optionalString(body, "access").value_or("read");
    if (access != "read" && access != "write")
        throw fieldError("access", "Choose \"read\" (can view) or \"write\" (can edit).");
    return access;
}

// The share, when the user owns what it shares; 403/404 as for the target otherwise.
ShareTarget requireShareOwner(Database& db, std::int64_t userId, std::int64_t shareId) {
    const auto target = sharedTarget(db, shareId);
    requireTargetOwner(db, userId, target);
    return target;
}

void listShares(RequestContext& ctx) {
    const auto target = targetFromQuery(ctx);
    auto db = ctx.app.readDb();
    requireTargetOwner(*db, ctx.userId, target);
    ctx.sendJson(sharesJson(*db, ctx.app.publicBase(), target));
}

void createShare(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    // The value checkedEmail returns is used for the own-address test, the duplicate test and the
    // insert, so all three compare the same spelling.
    const auto email = checkedEmail(requiredString(body, "email", "Enter an email address."));
    const auto access = checkedAccess(body);
    const auto target = targetFromBody(body);

    auto db = ctx.app.db();
    requireTargetOwner(*db, ctx.userId, target, true);
    if (isOwnEmail(*db, ctx.userId, email))
        throw fieldError("email", "That is your own email address.");
    // The test does not look at the share's status, so an invitation nobody has answered yet also
    // blocks a second one.
    if (hasShareFor(*db, target, email))
        throw fieldError("email", "This email already has access.");
    const auto shareId = insertShare(*db, ctx.userId, target, email, access);
    tagWithVersion(ctx, *db, VersionedTable::Shares, shareId);
    ctx.sendJson(shareJsonById(*db, ctx.app.publicBase(), shareId), 201);
}

void handleUpdate(RequestContext& ctx) {
    const auto shareId = ctx.pathId();
    const auto body = ctx.jsonBody();
    // Without this test, checkedAccess would fall back to "read", and a PATCH that leaves the key
    // out would quietly take away write access.
    if (!hasKey(body, "access"))
        throw fieldError("access", "Choose \"read\" (can view) or \"write\" (can edit).");
    const auto access = checkedAccess(body);
    auto db = ctx.app.db();
    // One transaction holds the checks and the write, so the version that was compared is the one
    // being changed. Ownership comes first, so that a stranger gets the 403 or 404 and learns
    // nothing from the version check. setShareAccess opens a transaction of its own inside this
    // one, so transactions must be able to nest.
    db->transaction([&] {
        requireShareOwner(*db, ctx.userId, shareId);
        requireIfMatch(ctx.req, *db, VersionedTable::Shares, shareId);
        setShareAccess(*db, shareId, access);
    });
    // Runs after the transaction, so the tag describes the share as changed.
    tagWithVersion(ctx, *db, VersionedTable::Shares, shareId);
    ctx.sendJson(shareJsonById(*db, ctx.app.publicBase(), shareId));
}

void handleDelete(RequestContext& ctx) {
    const auto shareId = ctx.pathId();
    auto db = ctx.app.db();
    db->transaction([&] {
        requireShareOwner(*db, ctx.userId, shareId);
        requireIfMatch(ctx.req, *db, VersionedTable::Shares, shareId);
        deleteShare(*db, shareId);
    });
    ctx.sendNoContent();
}

} // namespace

void registerShareRoutes(Router& router) {
    addRoute(router, "GET", "/api/shares/", Auth::Required, listShares);
    addRoute(router, "POST", "/api/shares/", Auth::Required, createShare);
    addRoute(router, "PATCH", kSharePath, Auth::Required, handleUpdate);
    addRoute(router, "DELETE", kSharePath, Auth::Required, handleDelete);
}
