// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/client_address.h"

#include "http/http_message.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

// Every hop a proxy chain recorded, nearest last, over all X-Forwarded-For headers in order.
std::vector<std::string> forwardedHops(const HttpRequest& req) {
    std::vector<std::string> hops;
    const auto headers = req.headers.equal_range("X-Forwarded-For");
    for (auto it = headers.first; it != headers.second; ++it) {
        std::string_view list = it->second;
        while (true) {
            const auto comma = list.find(',');
            hops.push_back(std::string(withoutOuterSpaces(list.substr(0, comma))));
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
    return hops;
}

} // namespace

bool isIpAddress(std::string_view text) {
    const std::string address(text);
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, address.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, address.c_str(), buffer) == 1;
}

std::string clientAddress(const HttpRequest& req, const std::vector<std::string>& trustedProxies) {
    auto trusted = [&](const std::string& address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
    };
    std::string address = req.remoteAddress;
    if (!trusted(address))
        return address;
    const auto hops = forwardedHops(req);
    for (auto hop = hops.rbegin(); hop != hops.rend() && trusted(address); ++hop) {
        // A hop that is no address was not written by a proxy we trust; stop at the last good one.
        if (!isIpAddress(*hop))
            break;
        address = *hop;
    }
    return address;
}
