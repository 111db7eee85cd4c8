// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

// One occurrence of a calendar event, as the planner needs it.
//
// Times are whole seconds counted from 1970-01-01T00:00. For an event pinned to a zone (a TZID or
// UTC) they are real UTC instants. All-day and floating events have no zone: they happen at the same
// wall-clock time wherever the viewer is, so their seconds count wall-clock time as if it were UTC
// and they are sent without a zone letter.
struct IcsEvent {
    std::string uid;
    std::string summary;
    std::string location;
    std::string timeZone; // the zone's name ("Europe/Berlin", "UTC"), empty when floating or all-day
    bool allDay = false;
    bool floating = false;
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool pinnedToZone() const { return !allDay && !floating; }
};

// "2026-12-15T09:00:00Z" for an instant, "2026-12-15T09:00:00" for wall-clock time.
std::string formatEventTime(std::int64_t seconds, bool utc);

// Seconds of midnight at the start of a civil date, counted as if in UTC.
std::int64_t secondsOfCivilDate(int year, int month, int day);
