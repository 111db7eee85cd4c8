// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/conditional_get.h"

#include "http/app.h"
#include "storage/change_counts.h"

#include <cstdio>
#include <string_view>

namespace {

// Raise when the JSON of a list changes shape, so that no client keeps an old answer under a tag
// the new server would hand out again.
constexpr std::string_view kAnswerFormat = "1";

std::uint64_t fnv1a(std::uint64_t hash, std::string_view text) {
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string entityTag(const RequestContext& ctx, std::int64_t count) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Attachment addresses in the answer are built from the public base.
    for (const std::string_view part :
         {std::string_view(ctx.req.target), std::string_view(ctx.app.publicBase()), kAnswerFormat})
        hash = fnv1a(fnv1a(hash, part), "\n");
    char tag[80];
    std::snprintf(tag, sizeof tag, "\"%lld-%lld-%016llx\"", static_cast<long long>(ctx.userId),
                  static_cast<long long>(count), static_cast<unsigned long long>(hash));
    return tag;
}

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// If-None-Match uses the weak comparison: "W/" before a tag does not matter.
bool listNames(std::string_view header, std::string_view tag) {
    while (!header.empty()) {
        const auto comma = header.find(',');
        auto candidate = trimmedView(header.substr(0, comma));
        if (candidate == "*")
            return true;
        if (candidate.substr(0, 2) == "W/")
            candidate.remove_prefix(2);
        if (candidate == tag)
            return true;
        if (comma == std::string_view::npos)
            break;
        header.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

bool answeredNotModified(RequestContext& ctx, Database& db) {
    const std::string tag = entityTag(ctx, changeCount(db, ctx.userId));
    ctx.res.setHeader("ETag", tag);
    // Kept by the client alone, and always checked with us before use.
    ctx.res.setHeader("Cache-Control", "private, no-cache");
    const auto asked = ctx.req.header("If-None-Match");
    if (asked.empty() || !listNames(asked, tag))
        return false;
    ctx.res.status = 304;
    return true;
}
