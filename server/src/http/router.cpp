/*
 * Looks routes up in the order they were added, so the earlier one wins where two patterns match a
 * path.
 */
#include "http/router.h"

const Route* Router::find(const std::string& method, const std::string& path, std::smatch& matches) const {
    const std::string wanted = method == "HEAD" ? std::string("GET") : method;
    for (const Route& route : m_routes) {
        // matches keeps iterators into path, so path must outlive it.
        if (route.method == wanted && std::regex_match(path, matches, route.pattern))
            return &route;
    }
    return nullptr;
}
