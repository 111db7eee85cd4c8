// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where things live under /dav/, and the reverse for addresses that clients send back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dav {

std::string principalHref(std::int64_t userId);
std::string homeHref(std::int64_t userId);
std::string collectionHref(std::int64_t userId, std::string_view segment);
std::string taskHref(std::int64_t userId, std::string_view segment, std::string_view name);

// A path segment percent-encoded for an href.
std::string encodedSegment(std::string_view segment);

// The task an href names: a path or an absolute URL, percent-encoded, under a user's home.
struct TaskAddress {
    std::int64_t userId = 0;
    std::string segment;
    std::string name;
};
std::optional<TaskAddress> taskAddress(std::string_view href);

// The longest name a client may give a list or a task, in bytes.
inline constexpr std::size_t kMaxResourceNameBytes = 255;

// Why a name a client chose for a list or a task cannot address it (a sentence), or nothing when it
// can: never "." or "..", no control characters (NUL included), no "/", at most 255 bytes.
std::optional<std::string> resourceNameProblem(std::string_view name);

// True for a name of digits only: the form of the addresses the server gives lists itself.
bool isAllDigits(std::string_view name);

} // namespace dav
