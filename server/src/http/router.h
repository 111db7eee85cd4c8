// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/http_message.h"

#include <cstddef>
#include <functional>
#include <regex>
#include <string>
#include <vector>

struct RequestContext;
using RouteHandler = std::function<void(RequestContext&)>;

// Required: a bearer token of a signed-in session. AppPassword: HTTP Basic with an app password,
// for CalDAV clients. Public: nobody is asked.
enum class Auth { Required, AppPassword, Public };

// The largest body a JSON route reads. Routes that take files say their own limit.
constexpr std::size_t kMaxJsonBodyBytes = 1024 * 1024;

// How much body a route reads, and what a client that sends more is told (with 413).
struct BodyLimit {
    std::size_t bytes = kMaxJsonBodyBytes;
    std::string tooLargeDetail = "That request is too large.";
};

struct Route {
    std::string method;
    std::regex pattern;
    Auth auth = Auth::Required;
    BodyLimit bodyLimit;
    RouteHandler handler;
};

// Every route the server answers, found by method and decoded path.
class Router {
public:
    void add(Route route) { m_routes.push_back(std::move(route)); }

    // The first route whose method matches and whose pattern matches the whole path; the regex
    // groups go to `matches`. A HEAD request finds the GET route.
    const Route* find(const std::string& method, const std::string& path, std::smatch& matches) const;
    // The methods some route answers for `path` ("GET, HEAD, PUT"), empty when none does: what a
    // 405 names in Allow.
    std::string methodsFor(const std::string& path) const;

private:
    std::vector<Route> m_routes;
};
