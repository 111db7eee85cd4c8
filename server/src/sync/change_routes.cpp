// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"
#include "http/http_error.h"
#include "http/routes.h"
#include "sync/change_feed.h"
#include "tasks/todo_json.h"

namespace {

// Serves the change feed: reads the optional cursor from the query, refuses malformed text, and
// sends the JSON that changesJsonText builds.
void listChanges(RequestContext& ctx) {
    std::optional<std::int64_t> since;
    // An empty `since` counts as none, so it asks for everything.
    if (const auto text = ctx.query("since"); text && !text->empty()) {
        since = parsedCursor(*text);
        if (!since)
            throw fieldError("since", "That is not a cursor this server gave out.");
    }
    auto db = ctx.app.readDb();
    ctx.sendJsonText(changesJsonText(*db, ctx.app.publicBase(), ctx.userId, since));
}

} // namespace

void registerChangeRoutes(Router& router) {
    addRoute(router, "GET", "/api/changes/", Auth::Required, listChanges);
}
