// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "calendar/ics_reader.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The original starts of a recurring event's occurrences that overlap the window: the RRULEs and
// RDATEs unrolled from `start` (the resolved DTSTART), without the EXDATEs, ordered by time.
// `length` is each occurrence's length in seconds. A rule that can never match, or that steps too
// finely to unroll (see ics_rule_bounds.h), adds nothing. Throws IcsError once `deadline` passes.
std::vector<icaltimetype> occurrenceStarts(icalcomponent* event, icaltimetype start, std::int64_t length,
                                           IcsWindow window, std::chrono::steady_clock::time_point deadline);

bool isRecurring(icalcomponent* event);
