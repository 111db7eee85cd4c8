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

} // namespace dav
