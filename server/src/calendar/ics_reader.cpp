// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_reader.h"

#include "calendar/ics_recurrence.h"
#include "calendar/ics_text.h"
#include "calendar/ics_times.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Turns iCalendar text into a flat list of events ordered by start. readIcsEvents parses the text
// with libical and passes every VCALENDAR to one CalendarReader, whose collect sorts VEVENTs into
// masters and overrides. All collecting must be done before read, since an override may stand
// ahead of its master or after it. read expands the masters, swaps in matching overrides, then
// adds the leftover ones that fit the window. The reader keeps bare pointers into the parsed tree,
// so the tree must outlive it.
constexpr std::int64_t kDay = 86400;

// Lets unique_ptr release the parsed tree through libical on each way out, also when a limit
// throws.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// What one VEVENT says about its own time.
struct EventTimes {
    icaltimetype start = icaltime_null_time();
    std::int64_t length = 0;
};

// DTEND decides first, then DURATION, then one day for a date-only start, else zero. From 09:00 to
// 10:30 gives 5400; an end ten minutes before the start gives -600, which is raised to 0.
std::int64_t lengthOf(icalcomponent* event, icaltimetype start) {
    std::int64_t length = 0;
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = resolveZone(event, p, icalproperty_get_dtend(p));
        // An end that resolves to null leaves the length at 0; for an all-day event that is still
        // raised to a day below.
        if (!icaltime_is_null_time(end))
            length = secondsOf(end) - secondsOf(start);
    } else if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        length = icaldurationtype_as_int(icalproperty_get_duration(p));
    } else if (start.is_date) {
        length = kDay;
    }
    // An all-day event lasts at least its day; an end before the start means no length at all.
    if (start.is_date)
        length = std::max(length, kDay);
    return std::max<std::int64_t>(length, 0);
}

// A null start is the one sign of an unusable event, whether DTSTART is absent, null or invalid.
// Callers test for it before they use the length.
EventTimes timesOf(icalcomponent* event) {
    EventTimes times;
    icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!p)
        return times;
    times.start = resolveZone(event, p, icalproperty_get_dtstart(p));
    if (!icaltime_is_null_time(times.start) && icaltime_is_valid_time(times.start))
        times.length = lengthOf(event, times.start);
    else
        times.start = icaltime_null_time();
    return times;
}

// libical returns null for a property the event lacks. That becomes an empty string, so events
// without a UID share the empty key in the maps below.
std::string textOf(const char* text) {
    return text ? validUtf8(text) : std::string();
}

// The start is passed in, not read from the event, because for a repeating master it is the start
// of one occurrence and differs from DTSTART.
IcsEvent makeEvent(icalcomponent* event, icaltimetype start, std::int64_t length) {
    IcsEvent result;
    result.uid = textOf(icalcomponent_get_uid(event));
    result.summary = textOf(icalcomponent_get_summary(event));
    result.location = textOf(icalcomponent_get_location(event));
    result.allDay = start.is_date;
    // A date-only start has no zone either, but counts as all-day and not as floating.
    result.floating = !start.is_date && !hasZone(start);
    result.timeZone = zoneName(start);
    result.start = secondsOf(start);
    result.end = result.start + length;
    return result;
}

bool isCancelled(icalcomponent* event) {
    return icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

// An override replaces one occurrence of a recurring event, named by its original start.
struct Override {
    icalcomponent* event = nullptr;
    bool used = false;
};

// The event must have a RECURRENCE-ID, which collect checks first. Seconds serve as the key so
// that an override written in UTC still matches an occurrence in a local zone: 08:00 UTC and 09:00
// in Berlin in winter are the same moment.
std::int64_t recurrenceIdOf(icalcomponent* event) {
    icalproperty* p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    return secondsOf(resolveZone(event, p, icalproperty_get_recurrenceid(p)));
}

// The second test for the start lets an event without length count when it lies exactly on
// window.from; a longer one that ends there does not.
bool overlapsWindow(const IcsEvent& event, IcsWindow window) {
    return event.start < window.to && (event.end > window.from || event.start >= window.from);
}

class CalendarReader {
public:
    // The time budget starts here, after parsing, and its single deadline is shared by all
    // repeating events, not renewed for each.
    CalendarReader(IcsWindow window, const IcsLimits& limits)
        : m_window(window)
        , m_limits(limits)
        , m_deadline(std::chrono::steady_clock::now() + limits.timeBudget) {}

    void collect(icalcomponent* calendar) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            // The count runs on across calls, so several calendars in one file share the limit.
            if (++m_eventCount > m_limits.maxEvents)
                throw IcsError("the file holds more than " + std::to_string(m_limits.maxEvents) + " events");
            // Overrides are filed by UID and by the start they replace. If two name the same pair,
            // the later one in the file wins.
            if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
                m_overrides[textOf(icalcomponent_get_uid(e))][recurrenceIdOf(e)] = Override{e};
            else
                m_masters.push_back(e);
        }
    }

    IcsReadResult read() {
        for (icalcomponent* master : m_masters)
            readMaster(master);
        // Overrides whose occurrence the rule does not produce inside the window (or whose series
        // is not in the file) still describe a real meeting: keep them when they fall in the window.
        for (auto& [uid, byStart] : m_overrides) {
            // The set is filled by readMaster, so it is complete only once the loop over the
            // masters has ended.
            if (m_cancelledSeries.contains(uid))
                continue;
            for (auto& [originalStart, entry] : byStart) {
                // Used overrides were dealt with in readMaster; keeping them again would double
                // the event.
                if (entry.used || isCancelled(entry.event))
                    continue;
                const EventTimes times = timesOf(entry.event);
                if (icaltime_is_null_time(times.start)) {
                    ++m_result.skipped;
                    continue;
                }
                IcsEvent event = makeEvent(entry.event, times.start, times.length);
                // The override's own time is tested, not the start it replaces, so a meeting moved
                // into the window from outside is kept.
                if (overlapsWindow(event, m_window))
                    keep(std::move(event));
            }
        }
        // A stable sort leaves events with equal starts in the order they were kept.
        std::stable_sort(m_result.events.begin(), m_result.events.end(),
                         [](const IcsEvent& a, const IcsEvent& b) { return a.start < b.start; });
        // Moves the result out, so a reader serves for one read.
        return std::move(m_result);
    }

private:
    void readMaster(icalcomponent* master) {
        const std::string uid = textOf(icalcomponent_get_uid(master));
        if (isCancelled(master)) {
            m_cancelledSeries.insert(uid);
            return;
        }
        const EventTimes times = timesOf(master);
        if (icaltime_is_null_time(times.start)) {
            ++m_result.skipped;
            return;
        }
        // A single event is kept whatever its date; the window limits repeats and leftover
        // overrides only.
        if (!isRecurring(master)) {
            keep(makeEvent(master, times.start, times.length));
            return;
        }
        auto overrides = m_overrides.find(uid);
        for (const icaltimetype& occurrence :
             occurrenceStarts(master, times.start, times.length, m_window, m_deadline)) {
            if (overrides != m_overrides.end()) {
                auto replaced = overrides->second.find(secondsOf(occurrence));
                if (replaced != overrides->second.end()) {
                    // Marked even if the override turns out to be cancelled. addOverride then adds
                    // nothing and the loop moves on, which is how one cancelled week leaves a gap
                    // in a weekly series.
                    replaced->second.used = true;
                    addOverride(replaced->second.event);
                    continue;
                }
            }
            // Occurrences take the master's length in seconds, which was worked out once from its
            // first start.
            keep(makeEvent(master, occurrence, times.length));
        }
    }

    void keep(IcsEvent event) {
        // Tested before adding, so with the default limit 20000 events fit and the next one
        // throws.
        if (m_result.events.size() >= m_limits.maxOccurrences)
            throw IcsError("the file holds more than " + std::to_string(m_limits.maxOccurrences) +
                           " events once repeats are counted");
        m_result.events.push_back(std::move(event));
    }

    // Uses the override's own start and length, so a moved or shortened occurrence appears at its
    // new time. No window test is made here.
    void addOverride(icalcomponent* event) {
        if (isCancelled(event))
            return;
        const EventTimes times = timesOf(event);
        if (icaltime_is_null_time(times.start)) {
            ++m_result.skipped;
            return;
        }
        keep(makeEvent(event, times.start, times.length));
    }

    IcsWindow m_window;
    IcsLimits m_limits;
    std::chrono::steady_clock::time_point m_deadline;
    std::size_t m_eventCount = 0;
    std::vector<icalcomponent*> m_masters;
    // UID, then the replaced start in seconds, then the override. readMaster looks occurrences up
    // by that second key.
    std::map<std::string, std::map<std::int64_t, Override>> m_overrides;
    std::set<std::string> m_cancelledSeries;
    IcsReadResult m_result;
};

} // namespace

IcsWindow defaultExpansionWindow(std::int64_t now) {
    return {now - 90 * kDay, now + 365 * kDay};
}

IcsReadResult readIcsEvents(std::string_view text, IcsWindow window, const IcsLimits& limits) {
    const std::string terminated(text); // libical reads a C string
    ComponentPtr root(icalparser_parse_string(terminated.c_str()));
    if (!root)
        throw IcsError("the file holds no calendar");

    // One reader takes the whole file, so the limits apply to all its calendars together and an
    // override can match a master from another one.
    CalendarReader reader(window, limits);
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        reader.collect(root.get());
    } else if (kind == ICAL_XROOT_COMPONENT) { // several calendars in one file
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            reader.collect(c);
    } else {
        throw IcsError("the file holds no calendar");
    }
    return reader.read();
}
