#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Repeat rules of tasks: iCalendar RRULEs with FREQ DAILY, WEEKLY, MONTHLY or YEARLY and the parts
// INTERVAL, BYDAY, BYMONTHDAY, BYMONTH, COUNT and UNTIL, unrolled by libical over the task's local
// dates (no zone), so that every occurrence keeps the wall-clock time of the first.

// The rule in upper case, or a 400 for `recurrence` with a sentence that names the part at fault.
std::string checkedRepeatRule(std::string_view text);

// The rule's COUNT, when it has one.
std::optional<int> repeatCount(const std::string& rule);

struct RepeatSeries {
    std::string rule;
    std::string start; // YYYY-MM-DD, the first occurrence
    std::optional<std::string> time;
    // False when the caller keeps the COUNT itself (a series restarted at every completion).
    bool countsOccurrences = true;
};

// The series' first date after `after` that is not before `notBefore` (all YYYY-MM-DD); none once
// COUNT or UNTIL is used up. A monthly rule on day 29, 30 or 31 falls on the last day of shorter
// months rather than skipping them.
std::optional<std::string> nextOccurrence(const RepeatSeries& series, const std::string& after,
                                          const std::string& notBefore);

// The series' dates after `after` up to and including `through`, at most `limit` of them.
std::vector<std::string> occurrencesBetween(const RepeatSeries& series, const std::string& after,
                                            const std::string& through, std::size_t limit);
