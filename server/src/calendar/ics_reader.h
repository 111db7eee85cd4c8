#pragma once

#include "calendar/ics_event.h"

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

struct IcsReadResult {
    std::vector<IcsEvent> events;
    int skipped = 0; // events without a usable start, dropped rather than guessed at
};

// The text is not a calendar at all (as opposed to a calendar with odd events in it).
class IcsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads every VEVENT of an iCalendar text: single events as they are, recurring ones expanded over
// the window (RRULE, RDATE, EXDATE and RECURRENCE-ID overrides); cancelled events are left out.
IcsReadResult readIcsEvents(std::string_view text, IcsWindow window);
