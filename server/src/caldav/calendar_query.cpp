/*
 * Decides whether one task, given as iCalendar text, passes the filter of a calendar query. It
 * descends through filter and parsed text together: first the VCALENDAR level, then the VTODO,
 * then that task's time range and properties. The conditions on the task are joined by "and", so
 * the first that fails settles the answer. Times are compared as whole seconds, and a missing
 * bound counts as unlimited.
 */
#include "caldav/calendar_query.h"

#include "caldav/ical_lines.h"
#include "calendar/ics_times.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <optional>

namespace {

using dav::Element;
using dav::kCalDav;
using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

std::string upper(std::string text) {
    // The character is taken as unsigned because toupper is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct TimeRange {
    // The extremes stand for an open side, so the comparisons in overlaps need no special case for
    // a missing bound.
    std::int64_t start = std::numeric_limits<std::int64_t>::min();
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
};

TimeRange timeRange(const Element& element) {
    TimeRange range;
    // Writes the bound only when the attribute is present and readable; otherwise that side stays
    // open.
    auto read = [](const std::string& text, std::int64_t& into) {
        if (text.empty())
            return;
        const auto time = icaltime_from_string(text.c_str());
        if (!icaltime_is_null_time(time))
            into = secondsOf(time);
    };
    read(element.attribute("start"), range.start);
    read(element.attribute("end"), range.end);
    return range;
}

// Gives no value both for a missing property and for a time that cannot be read, so overlaps
// treats the two alike. Only the first property of the kind is looked at.
std::optional<std::int64_t> secondsOfProperty(icalcomponent* todo, icalproperty_kind kind) {
    icalproperty* property = icalcomponent_get_first_property(todo, kind);
    if (!property)
        return std::nullopt;
    const auto time = resolveZone(todo, property, icalvalue_get_datetime(icalproperty_get_value(property)));
    if (icaltime_is_null_time(time))
        return std::nullopt;
    return secondsOf(time);
}

// RFC 4791, section 9.9, for VTODO.
bool overlaps(icalcomponent* todo, const TimeRange& range) {
    const auto start = secondsOfProperty(todo, ICAL_DTSTART_PROPERTY);
    const auto due = secondsOfProperty(todo, ICAL_DUE_PROPERTY);
    const auto completed = secondsOfProperty(todo, ICAL_COMPLETED_PROPERTY);
    const auto created = secondsOfProperty(todo, ICAL_CREATED_PROPERTY);
    // With start 100 and due 200, the range 150 to 180 overlaps, while 200 to 300 does not: its
    // start is neither before 200 nor at or before 100.
    if (start && due)
        return (range.start < *due || range.start <= *start) && (range.end > *start || range.end >= *due);
    if (start)
        return range.start <= *start && range.end > *start;
    // A due time belongs to the range that ends on it, not to the one that starts on it: due at
    // 200 matches 100 to 200 but not 200 to 300.
    if (due)
        return range.start < *due && range.end >= *due;
    // Reached only without start and due. The span between the two moments counts: created at 100
    // and completed at 500 matches 300 to 400.
    if (completed && created)
        return (range.start <= *created || range.start <= *completed) &&
               (range.end >= *created || range.end >= *completed);
    if (completed)
        return range.start <= *completed && range.end >= *completed;
    // Nothing says when such a task ended, so only a range that is over by its creation misses it.
    if (created)
        return range.end > *created;
    // A task without any of these dates matches every range.
    return true;
}

bool textMatches(const Element& match, const std::string& value) {
    // i;ascii-casemap, the default collation: a substring without regard to ASCII case.
    const bool found = upper(value).find(upper(match.text)) != std::string::npos;
    return match.attribute("negate-condition") == "yes" ? !found : found;
}

bool propertyMatches(icalcomponent* todo, const Element& filter) {
    const auto name = upper(filter.attribute("name"));
    // A property may occur more than once in a task, so all its values are gathered before
    // anything is decided.
    std::vector<std::string> values;
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
        if (upper(icalproperty_get_property_name(property)) == name) {
            const char* value = icalproperty_get_value_as_string(property);
            values.emplace_back(value ? value : "");
        }
    }
    // Has to come before the test for empty, which would turn the match into a refusal.
    if (filter.child(kCalDav, "is-not-defined"))
        return values.empty();
    if (values.empty())
        return false;
    // One matching value is enough: with "Home" and "Work", the text "work" is found.
    if (const auto* match = filter.child(kCalDav, "text-match"))
        return std::any_of(values.begin(), values.end(),
                           [&](const auto& value) { return textMatches(*match, value); });
    return true;
}

bool todoMatches(icalcomponent* todo, const Element& filter) {
    // There is a task at hand, so a filter asking for its absence fails.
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
    // The outermost filter has to name the calendar itself; anything else fails before the text is
    // parsed.
    if (upper(calendarFilter->attribute("name")) != "VCALENDAR")
        return false;
    // Owns the whole parsed tree and frees it on every return. The task below is only a pointer
    // into it.
    ComponentPtr calendar(icalparser_parse_string(ics.c_str()), &icalcomponent_free);
    icalcomponent* todo =
        calendar ? icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT) : nullptr;
    // Text that does not parse and a calendar without a task both end here as no match.
    if (!todo)
        return false;
    // With no inner filter the loop does nothing, and any calendar holding a task passes.
    for (const auto* component : calendarFilter->childrenNamed(kCalDav, "comp-filter")) {
        if (upper(component->attribute("name")) != "VTODO")
            return component->child(kCalDav, "is-not-defined") != nullptr;
        if (!todoMatches(todo, *component))
            return false;
    }
    return true;
}
