// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HttpRequest;

// True for a literal IPv4 or IPv6 address.
bool isIpAddress(std::string_view text);

// The address a request came from. Behind a reverse proxy named in `trustedProxies`, it is the
// nearest address in X-Forwarded-For that is not itself a trusted proxy; anyone else's
// X-Forwarded-For is ignored, since a client can write whatever it likes there.
std::string clientAddress(const HttpRequest& req, const std::vector<std::string>& trustedProxies);
