// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Text made safe to place in HTML content or a quoted attribute.
std::string escapeHtml(std::string_view text);

// A whole read-only page: our fixed style, the escaped title, and `bodyHtml` (already escaped).
std::string htmlPage(std::string_view title, std::string_view bodyHtml);

// Headers for pages served to anyone: no scripts, no caching, no indexing, no referrer leak.
struct HttpResponse;
void sendHtml(HttpResponse& res, int status, const std::string& html);
