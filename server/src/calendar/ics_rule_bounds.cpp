// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_rule_bounds.h"

#include <cstdlib>
#include <vector>

namespace {

// Judges from a repeat rule's BY lists alone, without running libical's iterator, whether the rule
// can be unrolled. One check looks for lists that leave no possible day, the other for rules finer
// than a day that also filter by larger units. Both treat an empty list as a part that is not set.
int longestMonth(int month) {
    switch (month) {
    case 2:
        return 29;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

// True for a non-empty list of which no value lies in 1..limit (or -limit..-1).
bool noneWithin(const std::vector<int>& values, int limit) {
    for (const int value : values) {
        if (value != 0 && std::abs(value) <= limit)
            return false;
    }
    // An absent part restricts nothing, so an empty list gives false. Against 366, {400} gives
    // true and {400, -1} gives false.
    return !values.empty();
}

} // namespace

bool ruleCanMatch(const icalrecurrencetype& rule) {
    const std::vector<int> monthDays = ruleValues(rule.by_month_day);
    if (!monthDays.empty()) {
        std::vector<int> months;
        for (const int encoded : ruleValues(rule.by_month))
            months.push_back(icalrecurrencetype_month_month(static_cast<short>(encoded)));
        // Without BYMONTH every month is open, so day 31 passes; with February alone, day 30 fails
        // against 29.
        if (months.empty())
            months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        bool someDay = false;
        for (const int month : months) {
            for (const int day : monthDays)
                someDay = someDay || (day != 0 && std::abs(day) <= longestMonth(month));
        }
        if (!someDay)
            return false;
    }
    if (noneWithin(ruleValues(rule.by_year_day), 366))
        return false;
    if (noneWithin(ruleValues(rule.by_week_no), 53))
        return false;
    return true;
}

bool ruleStepsTooFine(const icalrecurrencetype& rule) {
    if (rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE &&
        rule.freq != ICAL_HOURLY_RECURRENCE)
        return false;
    // BYHOUR and finer lists do not count: an hourly rule with only BYHOUR returns false.
    return !ruleValues(rule.by_day).empty() || !ruleValues(rule.by_month_day).empty() ||
           !ruleValues(rule.by_year_day).empty() || !ruleValues(rule.by_week_no).empty() ||
           !ruleValues(rule.by_month).empty() || !ruleValues(rule.by_set_pos).empty();
}
