// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "discovery/discovery_routes.h"

#include "http/app.h"

#include <nlohmann/json.hpp>

namespace {

void describeServer(RequestContext& ctx) {
    const auto& config = ctx.app.config();
    ctx.sendJson(
        {{"service", "brenu"},
         {"version", BRENU_VERSION},
         // Absolute, as the clients reach it: behind a proxy, the --public-base.
         {"api", ctx.app.publicBase() + "/api"},
         {"sign_up", config.signUpOpen},
         {"name", config.serverName.empty() ? nlohmann::json(nullptr) : nlohmann::json(config.serverName)}});
}

} // namespace

void registerDiscoveryRoutes(Router& router) {
    addRoute(router, "GET", "/.well-known/brenu", Auth::Public, describeServer);
    addRoute(router, "GET", "/api/server/", Auth::Public, describeServer);
}
