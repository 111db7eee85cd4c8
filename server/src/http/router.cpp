// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/router.h"

#include <algorithm>

// Both lookups scan the routes in the order they were added, so where patterns overlap the earlier
// one wins. The groups in matches point into the path string, which must outlive them.
const Route* Router::find(const std::string& method, const std::string& path, std::smatch& matches) const {
    const std::string wanted = method == "HEAD" ? std::string("GET") : method;
    for (const Route& route : m_routes) {
        if (route.method == wanted && std::regex_match(path, matches, route.pattern))
            return &route;
    }
    return nullptr;
}

std::string Router::methodsFor(const std::string& path) const {
    std::vector<std::string> methods;
    for (const Route& route : m_routes) {
        // Checking the list first names each method once and spares a regex match.
        if (std::find(methods.begin(), methods.end(), route.method) == methods.end() &&
            std::regex_match(path, route.pattern)) {
            methods.push_back(route.method);
            // find() serves HEAD through GET routes, so it is allowed wherever GET is.
            if (route.method == "GET")
                methods.push_back("HEAD");
        }
    }
    std::string allowed;
    for (const auto& method : methods)
        allowed += (allowed.empty() ? "" : ", ") + method;
    return allowed;
}
