// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_routes.h"

#include "caldav/app_passwords.h"
#include "http/app.h"
#include "http/json_input.h"

namespace {

void createRoute(RequestContext& ctx) {
    const auto name = optionalString(ctx.jsonBody(), "name").value_or("");
    auto db = ctx.app.db();
    const auto made = createAppPassword(*db, ctx.userId, name);
    auto answer = appPasswordJson(*db, ctx.userId, made.id);
    // The only time the password is ever sent: it is not kept anywhere it could be read back.
    answer["password"] = made.password;
    ctx.res.holdsSecret = true;
    ctx.sendJson(answer, 201);
}

} // namespace

void registerAppPasswordRoutes(Router& router) {
    addRoute(router, "GET", "/api/app-passwords/", Auth::Required, [](RequestContext& ctx) {
        auto db = ctx.app.readDb();
        ctx.sendJson(appPasswordsJson(*db, ctx.userId));
    });
    addRoute(router, "POST", "/api/app-passwords/", Auth::Required, createRoute);
    addRoute(router, "DELETE", R"(/api/app-passwords/(\d+)/)", Auth::Required, [](RequestContext& ctx) {
        auto db = ctx.app.db();
        revokeAppPassword(*db, ctx.userId, ctx.pathId());
        ctx.sendNoContent();
    });
}
