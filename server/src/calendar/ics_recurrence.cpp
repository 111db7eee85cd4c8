// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_recurrence.h"

#include "calendar/ics_rule_bounds.h"
#include "calendar/ics_times.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// A rule like FREQ=SECONDLY from years back must not stall an import: stop unrolling after this
// many steps, and keep at most this many occurrences of one event.
constexpr int kMaxSteps = 200000;
constexpr std::size_t kMaxOccurrences = 5000;

bool overlaps(std::int64_t start, std::int64_t length, IcsWindow window) {
    if (start >= window.to)
        return false;
    return length > 0 ? start + length > window.from : start >= window.from;
}

struct Exclusions {
    std::set<std::int64_t> moments; // EXDATEs with a time
    std::set<std::int64_t> days;    // EXDATEs given as a date: every occurrence on that day

    bool excludes(icaltimetype occurrence) const {
        const std::int64_t day = secondsOfCivilDate(occurrence.year, occurrence.month, occurrence.day);
        return moments.contains(secondsOf(occurrence)) || days.contains(day);
    }
};

Exclusions exclusionsOf(icalcomponent* event) {
    Exclusions result;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype time = resolveZone(event, p, icalproperty_get_exdate(p));
        if (icaltime_is_null_time(time))
            continue;
        if (time.is_date)
            result.days.insert(secondsOf(time));
        else
            result.moments.insert(secondsOf(time));
    }
    return result;
}

} // namespace

bool isRecurring(icalcomponent* event) {
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

std::vector<icaltimetype> occurrenceStarts(icalcomponent* event, icaltimetype start, std::int64_t length,
                                           IcsWindow window, std::chrono::steady_clock::time_point deadline) {
    // Keyed by moment so that an RDATE repeating an RRULE occurrence counts once.
    std::map<std::int64_t, icaltimetype> found;
    auto consider = [&](icaltimetype occurrence) {
        const std::int64_t at = secondsOf(occurrence);
        if (overlaps(at, length, window))
            found.emplace(at, occurrence);
    };

    // DTSTART is always the first occurrence, also when only RDATEs add more.
    consider(start);

    int steps = 0;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (!ruleCanMatch(rule) || ruleStepsTooFine(rule))
            continue; // the first occurrence stays
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
        if (!iterator)
            continue; // a rule libical cannot follow: the first occurrence stays
        for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(iterator)) {
            if (++steps > kMaxSteps || found.size() >= kMaxOccurrences)
                break;
            if (steps % 1024 == 0 && std::chrono::steady_clock::now() > deadline) {
                icalrecur_iterator_free(iterator);
                throw IcsError("reading the file takes too long");
            }
            // Occurrences repeat DTSTART's wall-clock time in DTSTART's zone.
            next.zone = start.zone;
            next.is_date = start.is_date;
            if (secondsOf(next) >= window.to)
                break;
            consider(next);
        }
        icalrecur_iterator_free(iterator);
    }

    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (!icaltime_is_null_time(time))
            consider(resolveZone(event, p, time));
    }

    const Exclusions exclusions = exclusionsOf(event);
    std::vector<icaltimetype> result;
    for (const auto& [at, occurrence] : found) {
        if (!exclusions.excludes(occurrence))
            result.push_back(occurrence);
        if (result.size() >= kMaxOccurrences)
            break;
    }
    return result;
}
