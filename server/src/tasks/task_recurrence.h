// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Repeat rules of tasks: iCalendar RRULEs with FREQ DAILY, WEEKLY, MONTHLY or YEARLY and the parts
// INTERVAL, BYDAY, BYMONTHDAY, BYMONTH, COUNT and UNTIL (and BYSETPOS=-1 for a month's last day up
// to a given one), unrolled by libical over the task's local
// dates (no zone), so that every occurrence keeps the wall-clock time of the first. WKST is taken
// too. Unrolling is bounded in the dates it examines and in time, and never starts over from the
// series' first date.

// The rule in upper case, or a 400 for `recurrence` with a sentence that names the part at fault.
std::string checkedRepeatRule(std::string_view text);

// The rule's COUNT, when it has one.
std::optional<int> repeatCount(const std::string& rule);

// The earliest date a series may start on: rules are unrolled day by day from there.
inline constexpr const char* kEarliestSeriesStart = "1900-01-01";

struct RepeatSeries {
    std::string rule;
    std::string start; // YYYY-MM-DD, the first occurrence
    std::optional<std::string> time;
    // False when the caller keeps the COUNT itself (a series restarted at every completion).
    bool countsOccurrences = true;
};

// An occurrence of a series and its place in it, counted from 0 at the first: where a walk picks
// up, so that no walk goes back to the series' start. COUNT is counted against `index`.
struct SeriesPoint {
    std::string date; // YYYY-MM-DD
    std::int64_t index = 0;
};

// How far ahead of where it picks up a walk looks, and for how long at most: a rule whose next
// date lies further off (or cannot be found in that time) is taken to have none.
inline constexpr int kMaxYearsSearched = 50;
inline constexpr std::chrono::milliseconds kMaxSearchTime{250};

// The series' first occurrence after `after` that is not before `notBefore` (YYYY-MM-DD); none
// once COUNT or UNTIL is used up, or beyond the bounds above. Dates mean what RFC 5545 says: a
// monthly rule on day 31 skips shorter months; "day 31, or the month's last day when it has fewer"
// is BYMONTHDAY=28,29,30,31;BYSETPOS=-1.
std::optional<SeriesPoint> nextOccurrence(const RepeatSeries& series, const SeriesPoint& after,
                                          const std::string& notBefore);

// The series' dates after `after` up to and including `through`, at most `limit` of them.
std::vector<std::string> occurrencesBetween(const RepeatSeries& series, const SeriesPoint& after,
                                            const std::string& through, std::size_t limit);
