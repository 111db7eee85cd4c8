// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/http_message.h"

#include <algorithm>
#include <cctype>

// Looks up and sets headers and parameters, and turns a raw request target into a decoded path and
// a parameter map. splitTarget cuts the target at its separators first and only then hands each
// piece to percentDecoded, which reads digits with hexValue. A broken escape travels up as nullopt
// and makes splitTarget return false.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which a plain char above 0x7F can be, hence
        // the casts. "Host" and "host" are equal because neither sorts before the other.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string HttpRequest::header(std::string_view name) const {
    const auto it = headers.find(std::string(name));
    return it == headers.end() ? std::string() : it->second;
}

// An absent parameter and an empty one both give ""; hasParam tells them apart.
std::string HttpRequest::param(const std::string& key) const {
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

void HttpResponse::setHeader(const std::string& name, std::string value) {
    // The map accepts duplicates, so without the erase the old values would be sent along with the
    // new one.
    headers.erase(name);
    headers.emplace(name, std::move(value));
}

void HttpResponse::setBody(std::string content, const std::string& contentType) {
    body = std::move(content);
    setHeader("Content-Type", contentType);
}

// The result points into the caller's text and must not outlive it. Blank text gives an empty
// view.
std::string_view withoutOuterSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must be there: in "a%4" the "%" is at 1, and 1 + 2 reaches the size of
            // 3.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, "A". Output is not decoded again, so "%2541" gives
            // "%41".
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            decoded.push_back(' ');
        } else {
            decoded.push_back(c);
        }
    }
    return decoded;
}

bool splitTarget(const std::string& target, std::string& path,
                 std::multimap<std::string, std::string>& params) {
    const auto question = target.find('?');
    const std::string_view rawPath = std::string_view(target).substr(0, question);
    if (rawPath.empty() || rawPath.front() != '/')
        return false;
    // A "+" in the path stays a plus; an encoded slash becomes a real one, so "/a%2Fb" gives
    // "/a/b".
    auto decodedPath = percentDecoded(rawPath, false);
    if (!decodedPath)
        return false;
    path = std::move(*decodedPath);
    params.clear();
    if (question == std::string::npos)
        return true;
    std::string_view query = std::string_view(target).substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "a" alone gets an empty
        // value. In "q=a%26b" the "&" stays part of the value.
        auto key = percentDecoded(pair.substr(0, equals), true);
        auto value = percentDecoded(
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        // By now path and perhaps some parameters are already written, so their contents mean
        // nothing after false.
        if (!key || !value)
            return false;
        params.emplace(std::move(*key), std::move(*value));
    }
    return true;
}
