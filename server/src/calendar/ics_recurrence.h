#pragma once

#include "calendar/ics_reader.h"

#include <libical/ical.h>

#include <cstdint>
#include <vector>

// The original starts of a recurring event's occurrences that overlap the window: the RRULEs and
// RDATEs unrolled from `start` (the resolved DTSTART), without the EXDATEs, ordered by time.
// `length` is each occurrence's length in seconds.
std::vector<icaltimetype> occurrenceStarts(icalcomponent* event, icaltimetype start, std::int64_t length,
                                           IcsWindow window);

bool isRecurring(icalcomponent* event);
