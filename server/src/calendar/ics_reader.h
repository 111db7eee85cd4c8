// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calendar/ics_event.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

// The stretch of time over which recurring events are unrolled into single occurrences.
// Bounds are seconds since 1970 (UTC); occurrences that overlap it are kept.
struct IcsWindow {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// 90 days back to 365 days ahead of now: what the planner can scroll to without a re-import.
IcsWindow defaultExpansionWindow(std::int64_t now);

// What reading one file may cost; beyond any of these the file is refused as a whole (IcsError).
struct IcsLimits {
    std::size_t maxEvents = 10000;      // VEVENTs in the file
    std::size_t maxOccurrences = 20000; // events once repeats are unrolled over the window
    std::chrono::milliseconds timeBudget{10000};
};

struct IcsReadResult {
    std::vector<IcsEvent> events;
    int skipped = 0; // events without a usable start, dropped rather than guessed at
};

// The text is not a calendar at all (as opposed to a calendar with odd events in it), or reading it
// would cost more than its limits allow.
class IcsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads every VEVENT of an iCalendar text: single events as they are, recurring ones expanded over
// the window (RRULE, RDATE, EXDATE and RECURRENCE-ID overrides); cancelled events are left out.
IcsReadResult readIcsEvents(std::string_view text, IcsWindow window, const IcsLimits& limits = {});
