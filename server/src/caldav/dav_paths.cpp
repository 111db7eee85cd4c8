// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/dav_paths.h"

#include "http/http_message.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace dav {

namespace {

// Builds the addresses of principals, calendar homes, lists and tasks, and takes a task's address
// apart again. The builders nest, each adding to the one before: home, then list, then task, with
// client-chosen parts percent-encoded on the way. taskAddress reverses this by splitting on
// slashes first and decoding afterwards. Both directions share this prefix, so a change here moves
// the links and their parser together.
constexpr std::string_view kCalendars = "/dav/calendars/";

// Slash and percent sign are outside this set, so an encoded name can neither add a path level nor
// be mistaken for an escape.
bool keepsAsIs(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@' || c == '+';
}

} // namespace

std::string principalHref(std::int64_t userId) {
    return "/dav/principals/" + std::to_string(userId) + "/";
}

std::string homeHref(std::int64_t userId) {
    return std::string(kCalendars) + std::to_string(userId) + "/";
}

std::string collectionHref(std::int64_t userId, std::string_view segment) {
    return homeHref(userId) + encodedSegment(segment) + "/";
}

std::string taskHref(std::int64_t userId, std::string_view segment, std::string_view name) {
    return collectionHref(userId, segment) + encodedSegment(name);
}

std::string encodedSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : segment) {
        // The unsigned value is needed for bytes from 0x80 up: a negative char shifted right would
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (keepsAsIs(byte)) {
            out += c;
        } else {
            out += '%';
            // High half first, then low: a slash, 0x2F, becomes %2F.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<TaskAddress> taskAddress(std::string_view href) {
    // An absolute URL: only its path counts.
    if (const auto scheme = href.find("://"); scheme != std::string_view::npos) {
        const auto path = href.find('/', scheme + 3);
        if (path == std::string_view::npos)
            return std::nullopt;
        href.remove_prefix(path);
    }
    if (!href.starts_with(kCalendars))
        return std::nullopt;
    href.remove_prefix(kCalendars.size());
    const auto firstSlash = href.find('/');
    const auto secondSlash =
        firstSlash == std::string_view::npos ? firstSlash : href.find('/', firstSlash + 1);
    // What remains must have exactly two slashes, as in 7/12/a.ics. A home address such as 7/ has
    // too few, and a deeper path too many.
    if (secondSlash == std::string_view::npos || href.find('/', secondSlash + 1) != std::string_view::npos)
        return std::nullopt;
    TaskAddress address;
    const auto user = href.substr(0, firstSlash);
    // The parse must stop at the very end of the segment, so 12x is refused rather than read as
    // 12.
    if (std::from_chars(user.data(), user.data() + user.size(), address.userId).ptr !=
        user.data() + user.size())
        return std::nullopt;
    // Decoded after the split, so a %2F inside a segment does not count as a separator.
    const auto segment = percentDecoded(href.substr(firstSlash + 1, secondSlash - firstSlash - 1), false);
    const auto name = percentDecoded(href.substr(secondSlash + 1), false);
    // A list's own address, 7/12/, gets this far with an empty name and is turned away here.
    if (!segment || !name || segment->empty() || name->empty())
        return std::nullopt;
    address.segment = *segment;
    address.name = *name;
    return address;
}

std::optional<std::string> resourceNameProblem(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return "Give the resource a name other than \".\" or \"..\".";
    if (name.size() > kMaxResourceNameBytes)
        return "Keep the resource's name to " + std::to_string(kMaxResourceNameBytes) + " bytes.";
    for (const char c : name) {
        // Unsigned, so that the bytes of non-ASCII UTF-8 text do not compare as negative and pass
        // for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/')
            return "A resource's name cannot hold \"/\" or control characters.";
    }
    return std::nullopt;
}

bool isAllDigits(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace dav
