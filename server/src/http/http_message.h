// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The request and answer that routes see, independent of the connection code that fills them.

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const;
};

// Header names compare without case, as HTTP has it; a name may appear more than once.
using HttpHeaders = std::multimap<std::string, std::string, CaseInsensitiveLess>;

struct HttpRequest {
    std::string method;
    std::string target; // as sent: path and query, still percent-encoded
    std::string path;   // decoded, without the query
    std::multimap<std::string, std::string> params;
    HttpHeaders headers;
    std::string body;
    std::string remoteAddress;
    // The route's regex groups over `path`; they point into `path`, so the request is not moved
    // once it has been matched.
    std::smatch matches;

    // The first value of a header, empty when it is absent.
    std::string header(std::string_view name) const;
    bool hasParam(const std::string& key) const { return params.count(key) > 0; }
    std::string param(const std::string& key) const;
};

struct HttpResponse {
    int status = 200;
    HttpHeaders headers;
    std::string body;
    // The body carries a token or a password: it is sent once and never kept (see idempotency.h).
    bool holdsSecret = false;

    // Replaces every earlier value of the header.
    void setHeader(const std::string& name, std::string value);
    void setBody(std::string content, const std::string& contentType);
};

// Splits a request target into its decoded path and query parameters; false when the path does
// not start with "/" or its percent-encoding is broken.
bool splitTarget(const std::string& target, std::string& path,
                 std::multimap<std::string, std::string>& params);

// The text without the spaces and tabs around it, as header values are read.
std::string_view withoutOuterSpaces(std::string_view text);

// Percent-decoding; in a query "+" also stands for a space. nullopt on a broken escape.
std::optional<std::string> percentDecoded(std::string_view text, bool plusIsSpace);
