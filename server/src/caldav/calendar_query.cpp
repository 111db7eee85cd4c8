// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/calendar_query.h"

#include "caldav/ical_lines.h"
#include "calendar/ics_times.h"
#include "tasks/task_recurrence.h"
#include "tasks/task_zone.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace {

using dav::Element;
using dav::kCalDav;
using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The defaults leave both sides unbounded; overlaps compares against these same extremes to
// recognise an open side.
struct TimeRange {
    std::int64_t start = std::numeric_limits<std::int64_t>::min();
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
};

TimeRange timeRange(const Element& element) {
    TimeRange range;
    auto read = [](const std::string& text, std::int64_t& into) {
        if (text.empty())
            return;
        // Text that does not parse gives the null time, and the bound then stays open, as it does
        // for an absent attribute.
        const auto time = icaltime_from_string(text.c_str());
        if (!icaltime_is_null_time(time))
            into = secondsOf(time);
    };
    read(element.attribute("start"), range.start);
    read(element.attribute("end"), range.end);
    return range;
}

// The property's time with its zone resolved, as libical has it; nothing without one.
std::optional<icaltimetype> timeOfProperty(icalcomponent* todo, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(todo, kind);
    if (!property)
        return std::nullopt;
    const auto time = resolveZone(todo, property, icalvalue_get_datetime(icalproperty_get_value(property)));
    if (icaltime_is_null_time(time))
        return std::nullopt;
    return time;
}

std::optional<std::int64_t> secondsOfProperty(icalcomponent* todo, icalproperty_kind kind) {
    const auto time = timeOfProperty(todo, kind);
    return time ? std::optional(secondsOf(*time)) : std::nullopt;
}

// Seconds for one instance. The order of the fields matters, since overlaps fills them by
// position.
struct TodoTimes {
    std::optional<std::int64_t> start, due, duration, completed, created;
};

// RFC 4791, section 9.9, for one VTODO instance.
bool instanceOverlaps(const TodoTimes& t, const TimeRange& range) {
    if (t.start && t.duration) {
        // The second half of the test lets a zero duration count: start 100 with duration 0 has
        // end 100, so a range of 50 to 100 overlaps through range.end >= end although range.end >
        // start fails.
        const auto end = *t.start + *t.duration;
        return (range.start <= end) && (range.end > *t.start || range.end >= end);
    }
    // The alternatives after each || matter when start and due coincide: with both at 100, a range
    // of 100 to 200 fails range.start < due but passes range.start <= start.
    if (t.start && t.due)
        return (range.start < *t.due || range.start <= *t.start) &&
               (range.end > *t.start || range.end >= *t.due);
    if (t.start)
        return range.start <= *t.start && range.end > *t.start;
    // A lone due moment belongs to the range that ends on it, not to the one that starts on it:
    // due 100 is in 50 to 100 but not in 100 to 200. A lone start is treated the other way round.
    if (t.due)
        return range.start < *t.due && range.end >= *t.due;
    if (t.completed && t.created)
        return (range.start <= *t.created || range.start <= *t.completed) &&
               (range.end >= *t.created || range.end >= *t.completed);
    if (t.completed)
        return range.start <= *t.completed && range.end >= *t.completed;
    // A task known just by its creation has no end, so a range overlaps as soon as it ends after
    // that moment.
    if (t.created)
        return range.end > *t.created;
    // Without a time to compare, the task overlaps whatever the range is.
    return true;
}

std::string dateOf(const icaltimetype& time) {
    // Ten characters and the terminating NUL. The fields are read as they stand, so the result is
    // the calendar day in the time's own zone.
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::string dateOfSeconds(std::int64_t seconds) {
    // The 1 asks for a date without a time of day, here the UTC day.
    return dateOf(
        icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 1, icaltimezone_get_utc_timezone()));
}

// A repeating task's instances are the first one moved by whole days, wall clock kept (its due
// moment and start alike): it overlaps when one of them does (RFC 4791, 9.9, with RFC 5545's
// instances).
bool overlaps(icalcomponent* todo, const TimeRange& range) {
    // Positional: start, due, duration, completed, created. Duration is set below, when the task
    // has one.
    TodoTimes times{secondsOfProperty(todo, ICAL_DTSTART_PROPERTY),
                    secondsOfProperty(todo, ICAL_DUE_PROPERTY), std::nullopt,
                    secondsOfProperty(todo, ICAL_COMPLETED_PROPERTY),
                    secondsOfProperty(todo, ICAL_CREATED_PROPERTY)};
    if (icalproperty* duration = icalcomponent_get_first_property(todo, ICAL_DURATION_PROPERTY))
        times.duration = icaldurationtype_as_int(icalproperty_get_duration(duration));
    icalproperty* rule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    // The due date anchors the series when there is one, otherwise the start date. Both properties
    // are later moved by the distance from this anchor.
    const auto anchor = timeOfProperty(todo, ICAL_DUE_PROPERTY) ? timeOfProperty(todo, ICAL_DUE_PROPERTY)
                                                                : timeOfProperty(todo, ICAL_DTSTART_PROPERTY);
    // With no rule, or no date to repeat from, the task is a single instance.
    if (!rule || !anchor)
        return instanceOverlaps(times, range);
    const char* ruleText = icalproperty_get_value_as_string(rule);
    const RepeatSeries series{ruleText ? ruleText : "", dateOf(*anchor), std::nullopt};
    // Instances a day or two either side of the range may still reach into it.
    const auto through = range.end == std::numeric_limits<std::int64_t>::max()
                             ? std::string("9999-12-31")
                             : dateOfSeconds(range.end + 2 * 86400);
    // These dates are zero-padded year-month-day strings, so std::max on text picks the later day.
    // A range starting on 2026-03-10 in UTC gives 2026-03-08, unless the series starts after that.
    const auto from = range.start == std::numeric_limits<std::int64_t>::min()
                          ? series.start
                          : std::max(series.start, dateOfSeconds(range.start - 2 * 86400));
    // COUNT is counted from the first instance; without one the walk may begin at the range.
    const bool counted = repeatCount(series.rule).has_value();
    const SeriesPoint pickUp{counted ? series.start : from, 0};
    // When the walk would begin at the first instance, that one is tested with its times as
    // written, which may spare the walk.
    if (instanceOverlaps(times, range) && pickUp.date == series.start)
        return true;
    // An open-ended range runs to the year 9999, where a daily rule would have millions of dates,
    // so the walk is given a limit.
    constexpr std::size_t kInstancesLooked = 2000;
    for (const auto& date : occurrencesBetween(series, pickUp, through, kInstancesLooked)) {
        // A counted series is walked from its first instance, so dates long before the range can
        // turn up here.
        if (date < from)
            continue;
        // For a series due on 2026-03-02, the date 2026-03-16 gives 14 days, and a start on
        // 2026-02-28 then moves to 2026-03-14.
        const int days = daysBetween(series.start, date);
        // A fresh copy for each date: duration, completed and created stay those of the task,
        // while start and due are replaced below.
        TodoTimes instance = times;
        for (const auto& [kind, target] : {std::pair(ICAL_DTSTART_PROPERTY, &instance.start),
                                           std::pair(ICAL_DUE_PROPERTY, &instance.due)}) {
            if (auto time = timeOfProperty(todo, kind)) {
                // The shift is made on the calendar fields before converting to seconds. Adding
                // days * 86400 to the seconds would move the local hour across a daylight saving
                // change.
                icaltime_adjust(&*time, days, 0, 0, 0);
                *target = secondsOf(*time);
            }
        }
        if (instanceOverlaps(instance, range))
            return true;
    }
    return false;
}

bool textMatches(const Element& match, const std::string& value) {
    // i;ascii-casemap, the default collation: a substring without regard to ASCII case.
    const bool found = upper(value).find(upper(match.text)) != std::string::npos;
    // The negation applies to this one value; propertyMatches decides how several values combine.
    return match.attribute("negate-condition") == "yes" ? !found : found;
}

bool propertyMatches(icalcomponent* todo, const Element& filter) {
    const auto name = upper(filter.attribute("name"));
    std::vector<std::string> values;
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
        if (upper(icalproperty_get_property_name(property)) == name) {
            // A property whose value cannot be written out is kept as an empty string, so it still
            // counts as defined.
            const char* value = icalproperty_get_value_as_string(property);
            values.emplace_back(value ? value : "");
        }
    }
    // Has to come before the empty check below, which would turn a satisfied is-not-defined into a
    // failure.
    if (filter.child(kCalDav, "is-not-defined"))
        return values.empty();
    if (values.empty())
        return false;
    // A property may occur several times; one value that passes the match is enough, also for a
    // negated match.
    if (const auto* match = filter.child(kCalDav, "text-match"))
        return std::any_of(values.begin(), values.end(),
                           [&](const auto& value) { return textMatches(*match, value); });
    return true;
}

bool todoMatches(icalcomponent* todo, const Element& filter) {
    // The caller passes a task that exists, so a filter wanting no VTODO cannot hold.
    if (filter.child(kCalDav, "is-not-defined"))
        return false;
    if (const auto* range = filter.child(kCalDav, "time-range"); range && !overlaps(todo, timeRange(*range)))
        return false;
    for (const auto* property : filter.childrenNamed(kCalDav, "prop-filter")) {
        if (!propertyMatches(todo, *property))
            return false;
    }
    // Alarms and other components inside the task are not looked into: such a filter passes.
    return true;
}

} // namespace

bool matchesCalendarFilter(const dav::Element* filter, const std::string& ics) {
    if (!filter)
        return true;
    const auto* calendarFilter = filter->child(kCalDav, "comp-filter");
    if (!calendarFilter)
        return true;
    // The outermost component filter has to name the calendar object itself; filters on the task
    // are nested inside it.
    if (upper(calendarFilter->attribute("name")) != "VCALENDAR")
        return false;
    ComponentPtr calendar(icalparser_parse_string(ics.c_str()), &icalcomponent_free);
    icalcomponent* todo =
        calendar ? icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT) : nullptr;
    if (!todo)
        return false;
    for (const auto* component : calendarFilter->childrenNamed(kCalDav, "comp-filter")) {
        if (upper(component->attribute("name")) != "VTODO")
            return component->child(kCalDav, "is-not-defined") != nullptr;
        if (!todoMatches(todo, *component))
            return false;
    }
    // Also reached when the VCALENDAR filter holds no inner component filter: having a VTODO is
    // then enough.
    return true;
}
