// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/vtodo.h"

#include "caldav/caldav_store.h"
#include "caldav/dav_xml.h"
#include "caldav/ical_lines.h"
#include "calendar/ics_times.h"
#include "http/http_error.h"
#include "storage/date_time.h"
#include "tasks/task_recurrence.h"
#include "tasks/task_zone.h"
#include "tasks/todo_fields.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

constexpr std::string_view kProductId = "-//brenu//brenu-server//EN";
// Our own properties, for what CalDAV has no standard word for; other apps keep X- properties.
constexpr std::string_view kAutoComplete = "X-BRENU-AUTO-COMPLETE";
constexpr std::string_view kRepeatFrom = "X-BRENU-REPEAT-FROM";
// The estimate's standard property is young; its X- twin survives clients that drop unknown ones.
constexpr std::string_view kEstimate = "ESTIMATED-DURATION";
constexpr std::string_view kEstimateTwin = "X-BRENU-ESTIMATED-DURATION";

// The properties whose meaning we store in our own fields; anything else is kept as it came.
const std::set<std::string, std::less<>> kMapped = {"UID",
                                                    "DTSTAMP",
                                                    "SUMMARY",
                                                    "DESCRIPTION",
                                                    "PRIORITY",
                                                    "STATUS",
                                                    "COMPLETED",
                                                    "DUE",
                                                    "CREATED",
                                                    "LAST-MODIFIED",
                                                    std::string(kEstimate),
                                                    std::string(kEstimateTwin),
                                                    "RRULE",
                                                    std::string(kAutoComplete),
                                                    std::string(kRepeatFrom)};

using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// ---- Writing ----

std::string compactDate(const std::string& date) { // YYYY-MM-DD to YYYYMMDD
    std::string out;
    for (const char c : date) {
        if (c != '-')
            out += c;
    }
    return out;
}

// Missing seconds are filled with zeros and anything after them is cut: "09:30" gives "093000".
std::string compactTime(const std::string& time) { // HH:MM[:SS] to HHMMSS
    std::string out;
    for (const char c : time) {
        if (c != ':')
            out += c;
    }
    while (out.size() < 6)
        out += '0';
    return out.substr(0, 6);
}

// Days are used only when they come out even: 2880 gives "P2D" but 1500 gives "PT25H". 90 gives
// "PT1H30M", 60 gives "PT1H", and 0 gives "PT0M", since a duration needs at least one part.
std::string minutesDuration(std::int64_t minutes) {
    std::string text = "P";
    if (minutes >= 24 * 60 && minutes % (24 * 60) == 0)
        return text + std::to_string(minutes / (24 * 60)) + "D";
    text += "T";
    if (minutes >= 60)
        text += std::to_string(minutes / 60) + "H";
    if (minutes % 60 != 0 || minutes < 60)
        text += std::to_string(minutes % 60) + "M";
    return text;
}

// The zone's VTIMEZONE under its plain name, from 1970 on; empty for a zone libical does not know.
std::string builtTimezoneComponent(const std::string& zoneName) {
    icaltimezone* zone = icaltimezone_get_builtin_timezone(zoneName.c_str());
    if (!zone)
        return {};
    icalcomponent* builtin = icaltimezone_get_component(zone);
    if (!builtin)
        return {};
    // The built-in component belongs to libical and is shared, so the truncation and renaming
    // below work on a copy.
    ComponentPtr copy(icalcomponent_new_clone(builtin), &icalcomponent_free);
    icaltimetype start = icaltime_from_timet_with_zone(0, 0, icaltimezone_get_utc_timezone());
    // The null end time sets no upper limit, so the rules for later years stay.
    icaltimezone_truncate_vtimezone(copy.get(), start, icaltime_null_time(), 1);
    // The TZID has to equal the plain name that vtodoCalendar puts in DUE, or a client could not
    // match the two.
    if (icalproperty* tzid = icalcomponent_get_first_property(copy.get(), ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(tzid, zoneName.c_str());
    std::string text;
    for (const auto& line : ical::unfoldedLines(icalcomponent_as_ical_string(copy.get()))) {
        // libical's own X-LIC- lines mean nothing to a client.
        if (!line.starts_with("X-LIC-"))
            text += ical::folded(line);
    }
    return text;
}

// The same, built once per zone: every task of a list in that zone carries it. Zone names come
// from stored tasks, which were checked against the zone database, so the cache stays small.
std::string timezoneComponent(const std::string& zoneName) {
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> built;
    // Held while building too, so two threads cannot build the same zone twice. An empty result
    // for an unknown zone is cached as well.
    const std::lock_guard lock(mutex);
    const auto found = built.find(zoneName);
    if (found != built.end())
        return found->second;
    return built.emplace(zoneName, builtTimezoneComponent(zoneName)).first->second;
}

} // namespace

std::string vtodoCalendar(const DavTask& task) {
    const TaskRecord& todo = task.record;
    const bool completed = todo.completed;
    const auto dueDate = todo.dueDate.value_or(std::string());
    const auto dueTime = todo.dueTime.value_or(std::string());
    const auto zone = todo.timeZone.value_or(std::string());
    std::string timezone;
    std::vector<std::string> lines;
    auto add = [&](std::string line) { lines.push_back(std::move(line)); };

    add("UID:" + task.uid);
    add("DTSTAMP:" + ical::utcStamp(task.updatedAt));
    add("CREATED:" + ical::utcStamp(task.createdAt));
    add("LAST-MODIFIED:" + ical::utcStamp(task.updatedAt));
    add("SUMMARY:" + ical::escapedText(todo.title));
    if (!todo.notes.empty())
        add("DESCRIPTION:" + ical::escapedText(todo.notes));
    const auto& written = task.written;
    // As the client wrote it (or that it wrote none); the app's own only once set there.
    if (written.priority) {
        if (*written.priority >= 0)
            add("PRIORITY:" + std::to_string(*written.priority));
    } else if (todo.priority != 2) {
        add("PRIORITY:" + std::to_string(icalPriorityOf(todo.priority)));
    }
    // An open task a client wrote without STATUS goes back without one.
    if (completed || written.wroteStatus.value_or(true))
        add(std::string("STATUS:") + (completed ? "COMPLETED" : "NEEDS-ACTION"));
    if (completed) {
        add("COMPLETED:" + written.completed.value_or(ical::utcStamp(task.updatedAt)));
        add("PERCENT-COMPLETE:100");
    }
    const bool dueAsWritten =
        written.dueLine && written.dueReadAs == dueFingerprint(todo.dueDate, todo.dueTime, todo.timeZone);
    if (dueAsWritten) {
        add(*written.dueLine);
        if (written.dueLine->find("TZID=") != std::string::npos)
            timezone = written.timezones;
    } else if (!dueDate.empty() && dueTime.empty()) {
        add("DUE;VALUE=DATE:" + compactDate(dueDate));
    } else if (!dueDate.empty()) {
        const auto stamp = compactDate(dueDate) + "T" + compactTime(dueTime);
        // In the form the client wrote its due moment in, when it did.
        const auto clientForm = written.dueLine ? ical::propertyValue(*written.dueLine) : std::string();
        const bool clientUtc = !clientForm.empty() && clientForm.back() == 'Z';
        const bool clientFloating = written.dueLine && !clientUtc &&
                                    written.dueLine->find("TZID=") == std::string::npos &&
                                    clientForm.size() > 8;
        if (zone == "UTC" || (clientUtc && !zone.empty())) {
            add("DUE:" + ical::utcStamp(dueMomentIn(dueDate, dueTime, zone)));
        } else if (clientFloating || zone.empty()) {
            // Without a zone a due time is the wall clock wherever the user is.
            add("DUE:" + stamp);
        } else if (!(timezone = timezoneComponent(zone)).empty()) {
            add("DUE;TZID=" + zone + ":" + stamp);
        } else {
            add("DUE:" + stamp);
        }
    }
    if (todo.estimatedMinutes) {
        const auto duration = minutesDuration(*todo.estimatedMinutes);
        add(std::string(kEstimate) + ":" + duration);
        add(std::string(kEstimateTwin) + ":" + duration);
    }
    if (todo.recurrence && !todo.recurrence->empty())
        add("RRULE:" + *todo.recurrence);
    if (todo.recurrenceFrom == "completion")
        add(std::string(kRepeatFrom) + ":COMPLETION");
    if (todo.autoComplete)
        add(std::string(kAutoComplete) + ":TRUE");
    for (const auto& line : ical::unfoldedLines(task.extra)) {
        // A client's progress that contradicts the task as it stands now is left out.
        if (ical::propertyName(line) == "PERCENT-COMPLETE" && (completed || line.ends_with(":100")))
            continue;
        add(line);
    }
    for (const TaskReminder& reminder : todo.reminders) {
        const std::int64_t moment = reminder.remindAt;
        // An alarm as the client wrote it (a relative one moves with the task's due moment).
        if (const auto kept = written.alarmBlocks.find(moment); kept != written.alarmBlocks.end()) {
            for (const auto& line : ical::unfoldedLines(kept->second))
                add(line);
            continue;
        }
        add("BEGIN:VALARM");
        add("ACTION:DISPLAY");
        add("DESCRIPTION:" + ical::escapedText(todo.title));
        add("TRIGGER;VALUE=DATE-TIME:" + ical::utcStamp(moment));
        add("END:VALARM");
    }

    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:" + std::string(kProductId) + "\r\n";
    text += timezone;
    text += "BEGIN:VTODO\r\n";
    for (const auto& line : lines)
        text += ical::folded(line);
    text += "END:VTODO\r\n";
    text += written.instances;
    text += "END:VCALENDAR\r\n";
    return text;
}

// ---- Reading ----

namespace {

constexpr std::int64_t kMaxEstimateMinutes = 7 * 24 * 60;

// Never returns, so the checks in readVtodo can use a pointer right after the test that refuses
// null.
[[noreturn]] void refuse(const char* precondition, const std::string& detail) {
    throw VtodoRefused(precondition, detail);
}

// Seconds are dropped: 09:30:45 becomes "09:30".
std::string clockText(icaltimetype time) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    return text;
}

// The raw lines of the task, split into what we keep unread and the alarm blocks (in order),
// which are kept only when they cannot be placed.
struct RawTodo {
    std::string timezones; // the VTIMEZONE components beside the task, as written
    // Every entry in these lists ends with CRLF, so readVtodo can join them without adding
    // separators.
    std::vector<std::string> unknown;
    std::map<std::string, std::vector<std::string>> mapped; // lines we read, by name, as written
    std::vector<std::string> alarms; // each a block of lines from BEGIN:VALARM to END:VALARM
};

// The lines of the `wanted`-th task of the object (the master of a repeating one); the others are
// kept whole in `otherTodos`.
RawTodo rawTodo(std::string_view ics, std::size_t wanted, std::vector<std::string>& otherTodos) {
    RawTodo raw;
    std::vector<std::string> stack;
    std::string block;
    std::string otherTodo;
    std::size_t todoIndex = 0;
    for (const auto& line : ical::unfoldedLines(ics)) {
        const auto name = ical::propertyName(line);
        const auto value =
            line.substr(line.find(':') == std::string::npos ? line.size() : line.find(':') + 1);
        if (name == "BEGIN")
            stack.push_back(ical::propertyName(value));
        const bool anyTodo = stack.size() >= 2 && stack[0] == "VCALENDAR" && stack[1] == "VTODO";
        const bool inTodo = anyTodo && todoIndex == wanted;
        if (anyTodo && !inTodo)
            otherTodo += ical::folded(line);
        if (anyTodo && name == "END" && stack.size() == 2) {
            if (!inTodo)
                otherTodos.push_back(std::move(otherTodo));
            otherTodo.clear();
            ++todoIndex;
        }
        if (stack.size() >= 2 && stack[0] == "VCALENDAR" && stack[1] == "VTIMEZONE")
            raw.timezones += ical::folded(line);
        if (inTodo && stack.size() > 2) {
            // A component inside the task (an alarm, or something we do not know) is kept whole.
            block += line + "\r\n";
            if (name == "END" && stack.size() == 3) {
                (stack[2] == "VALARM" ? raw.alarms : raw.unknown).push_back(std::move(block));
                block.clear();
            }
        } else if (inTodo && name != "BEGIN" && name != "END") {
            (kMapped.count(name) ? raw.mapped[name] : raw.unknown).push_back(line + "\r\n");
        }
        if (name == "END" && !stack.empty())
            stack.pop_back();
    }
    return raw;
}

// A rule the server cannot follow is not kept either: other clients would unroll it as sent.
void requireFollowableRule(const std::string& rule) {
    try {
        checkedRepeatRule(rule);
    } catch (const HttpError& error) {
        const auto& sentences = error.body().value("recurrence", nlohmann::json::array());
        refuse("valid-calendar-object-resource",
               sentences.empty() ? "This repeat rule cannot be followed." : sentences[0].get<std::string>());
    }
}

// 0, iCalendar's value for an undefined priority, falls to the middle level together with 5, so a
// task without PRIORITY gets level 2.
std::int64_t levelOf(int icalPriority) {
    if (icalPriority >= 1 && icalPriority <= 4)
        return 3;
    if (icalPriority >= 6)
        return 1;
    return 2;
}

std::optional<std::int64_t> estimateMinutes(icalproperty* property) {
    const char* text = icalproperty_get_value_as_string(property);
    if (!text)
        return std::nullopt;
    const auto duration = icaldurationtype_from_string(text);
    if (icaldurationtype_is_bad_duration(duration) || duration.is_neg)
        return std::nullopt;
    // Rounded up to whole minutes: 90 seconds give (90 + 59) / 60 = 2. A zero duration gives 0 and
    // is turned down below.
    const auto minutes = (icaldurationtype_as_int(duration) + 59) / 60;
    if (minutes < 1 || minutes > kMaxEstimateMinutes)
        return std::nullopt;
    return minutes;
}

// No `time` means a whole day, and no `zone` means a floating time or a whole day.
struct Due {
    std::string date;
    std::optional<std::string> time;
    std::optional<std::string> zone;
};

Due readMoment(icalcomponent* todo, icalproperty* property, icaltimetype time,
               const std::optional<std::string>& userZone) {
    time = resolveZone(todo, property, time);
    if (time.is_date)
        return {dateText(time), std::nullopt, std::nullopt};
    if (!hasZone(time))
        return {dateText(time), clockText(time), std::nullopt};
    auto zone = zoneName(time);
    if (zone == "UTC" || !isKnownTimeZone(zone)) {
        // A moment without a place: shown on the user's own clock.
        zone = userZone && isKnownTimeZone(*userZone) ? *userZone : "UTC";
        icaltimezone* target =
            zone == "UTC" ? icaltimezone_get_utc_timezone() : icaltimezone_get_builtin_timezone(zone.c_str());
        time = icaltime_convert_to_zone(time, target);
    }
    return {dateText(time), clockText(time), zone};
}

Due readDue(icalcomponent* todo, icalproperty* property, const std::optional<std::string>& userZone) {
    return readMoment(todo, property, icalproperty_get_due(property), userZone);
}

// Gives unix milliseconds. A value without a zone goes through dueMomentIn, as the due moment
// does, so both are counted the same way.
std::optional<std::int64_t> instantOf(icalcomponent* todo, icalproperty* property, icaltimetype time) {
    time = resolveZone(todo, property, time);
    if (icaltime_is_null_time(time))
        return std::nullopt;
    if (hasZone(time))
        return secondsOf(time) * 1000;
    return dueMomentIn(dateText(time), time.is_date ? std::nullopt : std::optional(clockText(time)),
                       std::nullopt);
}

// The alarm's moment: an absolute trigger, or one relative to the due moment (or to DTSTART when
// it says so and the task has one). Nothing when there is nothing to count from.
struct AlarmMoment {
    std::int64_t moment = 0;
    std::optional<std::int64_t> dueOffsetMs; // counted from the due moment, which may move
};
std::optional<AlarmMoment> alarmMoment(icalcomponent* todo, icalcomponent* alarm,
                                       std::optional<std::int64_t> dueMoment) {
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return std::nullopt;
    const auto value = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(value.time)) {
        const auto moment = instantOf(todo, trigger, value.time);
        return moment ? std::optional(AlarmMoment{*moment, std::nullopt}) : std::nullopt;
    }
    std::optional<std::int64_t> base = dueMoment;
    bool fromDue = true;
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    if (!related || icalparameter_get_related(related) == ICAL_RELATED_START) {
        if (icalproperty* start = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY)) {
            base = instantOf(todo, start, icalproperty_get_dtstart(start));
            fromDue = false;
        }
    }
    if (!base)
        return std::nullopt;
    const auto offset = static_cast<std::int64_t>(icaldurationtype_as_int(value.duration)) * 1000;
    return AlarmMoment{*base + offset, fromDue ? std::optional(offset) : std::nullopt};
}

} // namespace

ReceivedTodo readVtodo(std::string_view ics, const std::optional<std::string>& userZone) {
    // What others send is served to every member of a shared list inside XML answers: it must be
    // text that XML can carry, in every property, mapped or kept as it came.
    if (dav::xmlText(ics) != ics)
        refuse(
            "valid-calendar-data",
            "The task holds control characters or bytes that are not UTF-8, which calendars cannot carry.");
    const std::string text(ics);
    ComponentPtr calendar(icalparser_parse_string(text.c_str()), &icalcomponent_free);
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        refuse("valid-calendar-data", "That is not an iCalendar object.");
    if (icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT) ||
        icalcomponent_get_first_component(calendar.get(), ICAL_VJOURNAL_COMPONENT))
        refuse("supported-calendar-component", "These lists hold tasks (VTODO) only.");
    icalcomponent* todo = icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
    if (!todo)
        refuse("supported-calendar-component", "These lists hold tasks (VTODO) only.");
    // One task per resource: a repeating one may come with instances of it that a client changed
    // (RECURRENCE-ID), all under its UID.
    std::vector<icalcomponent*> todos;
    for (icalcomponent* each = todo; each;
         each = icalcomponent_get_next_component(calendar.get(), ICAL_VTODO_COMPONENT))
        todos.push_back(each);
    std::size_t masterIndex = todos.size();
    for (std::size_t i = 0; i < todos.size(); ++i) {
        if (!icalcomponent_get_first_property(todos[i], ICAL_RECURRENCEID_PROPERTY) &&
            masterIndex == todos.size())
            masterIndex = i;
    }
    if (masterIndex == todos.size())
        refuse("valid-calendar-object-resource",
               "Send the repeating task itself with its changed instances.");
    todo = todos[masterIndex];
    const char* uid = icalcomponent_get_uid(todo);
    if (!uid || !*uid)
        refuse("valid-calendar-object-resource", "The task has no UID.");
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const char* other = icalcomponent_get_uid(todos[i]);
        const bool instance =
            icalcomponent_get_first_property(todos[i], ICAL_RECURRENCEID_PROPERTY) != nullptr;
        if (i != masterIndex && (!instance || !other || std::string_view(other) != uid))
            refuse("valid-calendar-object-resource", "Send one task per resource.");
    }

    ReceivedTodo received;
    received.uid = uid;
    std::vector<std::string> instanceBlocks;
    auto raw = rawTodo(ics, masterIndex, instanceBlocks);
    auto& fields = received.fields;
    const char* summary = icalcomponent_get_summary(todo);
    fields["title"] = summary && *summary ? std::string(summary) : std::string("Untitled");
    const char* description = icalcomponent_get_description(todo);
    fields["notes"] = description ? std::string(description) : std::string();
    icalproperty* priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY);
    fields["priority"] = levelOf(priority ? icalproperty_get_priority(priority) : 0);
    received.written.priority = priority ? std::clamp(icalproperty_get_priority(priority), 0, 9) : -1;
    received.written.wroteStatus = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY) != nullptr;
    if (const auto& completedLines = raw.mapped["COMPLETED"]; !completedLines.empty())
        received.written.completed = ical::propertyValue(completedLines.front());
    if (const auto& dueLines = raw.mapped["DUE"]; !dueLines.empty())
        received.written.dueLine = ical::withoutLineEnd(dueLines.front());
    received.written.timezones = raw.timezones;
    // STATUS says it when it is there; some clients leave a stale COMPLETED behind on reopening.
    if (icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY))
        fields["completed"] = icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED;
    else
        fields["completed"] = icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) != nullptr;

    std::optional<Due> due;
    if (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))
        due = readDue(todo, property, userZone);
    fields["due_date"] = due ? nlohmann::json(due->date) : nlohmann::json(nullptr);
    fields["due_time"] = due && due->time ? nlohmann::json(*due->time) : nlohmann::json(nullptr);
    if (due && due->zone)
        fields["time_zone"] = *due->zone;

    fields["estimated_minutes"] = nullptr;
    fields["auto_complete"] = false;
    fields["recurrence"] = nullptr;
    fields["recurrence_from"] = "due";
    // A property we read but cannot store goes back to the client as it came: the n-th of its
    // name in libical's order is the n-th in the text.
    std::map<std::string, std::size_t> seen;
    auto keepAsWritten = [&](const std::string& name) {
        const auto& lines = raw.mapped[name];
        if (const auto index = seen[name] - 1; index < lines.size())
            raw.unknown.push_back(lines[index]);
    };
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
        const std::string name = icalproperty_get_property_name(property);
        const char* value = icalproperty_get_value_as_string(property);
        const std::string valueText = value ? value : "";
        ++seen[name];
        if (name == kEstimate || name == kEstimateTwin) {
            const auto minutes = estimateMinutes(property);
            if (minutes && fields["estimated_minutes"].is_null())
                fields["estimated_minutes"] = *minutes;
            else if (!minutes)
                keepAsWritten(name);
        } else if (name == kAutoComplete) {
            fields["auto_complete"] = valueText == "TRUE";
        } else if (name == kRepeatFrom && valueText == "COMPLETION") {
            fields["recurrence_from"] = "completion";
        } else if (name == "RRULE") {
            // A rule without a due date to follow it from (or a second one) stays in the object as
            // it came.
            requireFollowableRule(valueText);
            if (due && due->date < kEarliestSeriesStart)
                refuse("valid-calendar-object-resource", "A repeating task starts in 1900 or later.");
            if (due && fields["recurrence"].is_null())
                fields["recurrence"] = valueText;
            else
                keepAsWritten(name);
        }
    }

    const std::optional<std::int64_t> dueMoment =
        due ? std::optional(dueMomentIn(due->date, due->time, due->zone)) : std::nullopt;
    auto reminders = nlohmann::json::array();
    std::size_t index = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT), ++index) {
        const auto moment = alarmMoment(todo, alarm, dueMoment);
        if (moment) {
            reminders.push_back(formatInstant(moment->moment));
            if (index < raw.alarms.size()) {
                received.written.alarms.push_back({raw.alarms[index], moment->moment, moment->dueOffsetMs});
                received.written.alarmBlocks[moment->moment] = raw.alarms[index];
            }
        } else if (index < raw.alarms.size()) {
            raw.unknown.push_back(raw.alarms[index]);
        }
    }
    fields["reminder_times"] = reminders;

    // The instances a client changed: a completed one is ticked, one moved to another date moves,
    // as the app does it to the open occurrence; any other change is kept as written.
    std::size_t block = 0;
    for (std::size_t i = 0; i < todos.size(); ++i) {
        if (i == masterIndex)
            continue;
        icalcomponent* instance = todos[i];
        const std::string written = block < instanceBlocks.size() ? instanceBlocks[block] : std::string();
        ++block;
        icalproperty* rid = icalcomponent_get_first_property(instance, ICAL_RECURRENCEID_PROPERTY);
        const auto occurrence = readMoment(instance, rid, icalproperty_get_recurrenceid(rid), userZone);
        const bool done =
            icalcomponent_get_first_property(instance, ICAL_STATUS_PROPERTY)
                ? icalcomponent_get_status(instance) == ICAL_STATUS_COMPLETED
                : icalcomponent_get_first_property(instance, ICAL_COMPLETED_PROPERTY) != nullptr;
        icalproperty* instanceDue = icalcomponent_get_first_property(instance, ICAL_DUE_PROPERTY);
        const auto movedTo =
            instanceDue ? std::optional(readDue(instance, instanceDue, userZone)) : std::nullopt;
        if (done)
            received.occurrenceTicks.push_back(occurrence.date);
        else if (movedTo && (movedTo->date != occurrence.date || movedTo->time != occurrence.time))
            received.occurrenceMoves.push_back({occurrence.date, movedTo->date, movedTo->time});
        else
            received.written.instances += written;
    }
    for (const auto& line : raw.unknown)
        received.extra += line;
    return received;
}
