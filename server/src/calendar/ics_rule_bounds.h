// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <libical/ical.h>

#include <vector>

// The values of one of a rule's BY lists (by_day, by_month_day, ...), up to libical's end marker.
template <std::size_t N> std::vector<int> ruleValues(const short (&list)[N]) {
    std::vector<int> values;
    for (const short value : list) {
        if (value == ICAL_RECURRENCE_ARRAY_MAX)
            break;
        values.push_back(value);
    }
    return values;
}

// Checks made before a repeat rule is unrolled. libical's iterator searches step by step for the
// next time a rule allows; for some rules that search never ends or takes minutes inside a single
// call, where no time budget can stop it. Such rules are not unrolled: their event keeps its first
// occurrence only.

// False when the rule's BY parts leave no day at all: the 30th of February, day 400 of the year,
// week 60.
bool ruleCanMatch(const icalrecurrencetype& rule);

// True when the rule steps by the second, minute or hour but keeps only certain days or months:
// the iterator then walks every step of the days it skips.
bool ruleStepsTooFine(const icalrecurrencetype& rule);
