// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calendar/ics_event.h"
#include "calendar/ics_reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Database;

inline constexpr const char* kDefaultFeedColour = "#8b5cf6";

struct FeedImport {
    int events = 0;
    int skipped = 0;
};

// Reads a calendar file's text and makes its events the whole content of the user's feed of that
// name: a feed imported again is replaced, never doubled. All in one transaction, so a file that
// fails to read leaves the old events in place. Throws IcsError for a text that is no calendar.
FeedImport importCalendar(Database& db, std::int64_t ownerId, const std::string& feedName,
                          const std::string& colour, std::string_view icsText, IcsWindow window);

// The user's events that overlap [from, to) (seconds since 1970), ordered by start, as the JSON
// objects the client reads. An event that ends exactly at `from` does not overlap.
nlohmann::json eventsOverlapping(Database& db, std::int64_t ownerId, std::int64_t from, std::int64_t to);

// "#RRGGBB" in either case.
bool isFeedColour(std::string_view colour);
