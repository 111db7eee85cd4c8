// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/todo_fields.h"

#include "http/http_error.h"
#include "http/json_input.h"
#include "http/visible_text.h"
#include "storage/date_time.h"
#include "tasks/task_recurrence.h"
#include "tasks/task_zone.h"

namespace {

constexpr std::size_t kMaxTitleCharacters = 500;
constexpr std::size_t kMaxNotesCharacters = 20000;
// One week, 10080 minutes. The limits here are also spelled out in the error sentences, so both
// must change together.
constexpr std::int64_t kMaxEstimateMinutes = 7 * 24 * 60;
constexpr std::size_t kMaxReminders = 50;

// A key that, when given, must hold a value; null is as wrong as a bad value.
template <typename Read>
auto requiredWhenGiven(const nlohmann::json& body, const std::string& key, const std::string& sentence,
                       Read read) {
    // `read` decides the type, so one helper serves strings, integers and booleans; its empty
    // result is what gets refused.
    auto value = read(body, key);
    if (!value)
        throw fieldError(key, sentence);
    return *value;
}

std::vector<std::int64_t> readReminderTimes(const nlohmann::json& body) {
    std::vector<std::int64_t> times;
    // Null gives an empty list, which readTodoFields still records as given, unlike an absent key.
    if (isNullOrAbsent(body, "reminder_times"))
        return times;
    const auto& list = body.at("reminder_times");
    if (!list.is_array())
        throw fieldError("reminder_times", "Send the reminder times as a list.");
    // Checked before any item is parsed: 50 pass, 51 are refused.
    if (list.size() > kMaxReminders)
        throw fieldError("reminder_times", "A task can have at most 50 reminders.");
    for (const auto& item : list) {
        // An item that is not a string must not reach get, which would throw the JSON library's
        // own type error instead of the field error below.
        const auto moment = item.is_string() ? parseInstant(item.get<std::string>()) : std::nullopt;
        if (!moment)
            throw fieldError("reminder_times",
                             "Give each reminder time as an ISO-8601 date and time with a zone.");
        // Order and duplicates stay as sent.
        times.push_back(*moment);
    }
    return times;
}

void readRepeatFields(const nlohmann::json& body, TodoFields& fields) {
    if (hasKey(body, "recurrence")) {
        const auto rule = optionalString(body, "recurrence");
        // Null and empty text both clear the rule. The conditional has the type
        // std::optional<std::string>, so its empty case fills the outer optional with "none";
        // assigning a bare std::nullopt would mean "not given".
        fields.recurrence = rule && !rule->empty() ? std::optional(checkedRepeatRule(*rule)) : std::nullopt;
    }
    if (hasKey(body, "recurrence_from")) {
        // Null falls back to "due", but empty text is refused.
        const auto from = optionalString(body, "recurrence_from").value_or("due");
        if (from != "due" && from != "completion")
            throw fieldError("recurrence_from", "Repeat from \"due\" or \"completion\".");
        fields.recurrenceFrom = from;
    }
    if (hasKey(body, "time_zone")) {
        auto zone = optionalString(body, "time_zone");
        if (zone && zone->empty())
            zone.reset();
        if (zone && !isKnownTimeZone(*zone))
            throw fieldError("time_zone", "Give the time zone as a name such as Europe/Berlin.");
        fields.timeZone = zone;
    }
    if (hasKey(body, "occurrence")) {
        // Null leaves the field as if it had not been given, since it has no separate "none".
        const auto occurrence = optionalString(body, "occurrence");
        if (occurrence && !isCalendarDate(*occurrence))
            throw fieldError("occurrence", "Name the occurrence by its due date, written YYYY-MM-DD.");
        fields.occurrence = occurrence;
    }
}

} // namespace

// GCC 12 at -O2 reports the std::optional values below as maybe-uninitialized once inlined (a
// known false positive of its optional handling); every read is behind a has_value() check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TodoFields readTodoFields(const nlohmann::json& body) {
    TodoFields fields;
    if (hasKey(body, "title")) {
        // Hidden controls go before the trim, so spaces they shielded at the ends are trimmed too.
        // The emptiness and length checks then see the title as it will be kept.
        const auto title = trimmed(withoutHiddenControls(
            requiredWhenGiven(body, "title", "Give the task a title.", optionalString)));
        if (title.empty())
            throw fieldError("title", "Give the task a title.");
        if (characterCount(title) > kMaxTitleCharacters)
            throw fieldError("title", "Keep the title to 500 characters.");
        fields.title = title;
    }
    if (hasKey(body, "notes")) {
        // Notes have no "none": null becomes empty text.
        fields.notes = optionalString(body, "notes").value_or("");
        if (characterCount(*fields.notes) > kMaxNotesCharacters)
            throw fieldError("notes", "Keep the notes to 20000 characters.");
    }
    if (hasKey(body, "category"))
        fields.category = optionalInteger(body, "category");
    if (hasKey(body, "priority")) {
        const auto priority =
            requiredWhenGiven(body, "priority", "Pick a priority from 1 (low) to 3 (high).", optionalInteger);
        if (priority < 1 || priority > 3)
            throw fieldError("priority", "Pick a priority from 1 (low) to 3 (high).");
        fields.priority = priority;
    }
    if (hasKey(body, "due_date")) {
        // Empty text counts as null and clears the date; the same holds for the time below.
        auto date = optionalString(body, "due_date");
        if (date && date->empty())
            date.reset();
        if (date && !isCalendarDate(*date))
            throw fieldError("due_date", "Give the due date as a real day, written YYYY-MM-DD.");
        fields.dueDate = date;
    }
    if (hasKey(body, "due_time")) {
        auto time = optionalString(body, "due_time");
        if (time && time->empty())
            time.reset();
        if (time && !isClockTime(*time))
            throw fieldError("due_time", "Give the due time as HH:MM on a 24-hour clock.");
        fields.dueTime = time;
    }
    if (hasKey(body, "estimated_minutes")) {
        const auto minutes = optionalInteger(body, "estimated_minutes");
        // Null clears the estimate, whereas 0 is refused.
        if (minutes && (*minutes < 1 || *minutes > kMaxEstimateMinutes))
            throw fieldError("estimated_minutes", "Give an estimate from 1 minute to one week.");
        fields.estimatedMinutes = minutes;
    }
    // The task's creation sends null for "not chosen", which means off.
    if (hasKey(body, "auto_complete"))
        fields.autoComplete = optionalBool(body, "auto_complete").value_or(false);
    // Null is refused here, unlike for auto_complete, because neither answer can be assumed.
    if (hasKey(body, "completed"))
        fields.completed =
            requiredWhenGiven(body, "completed", "Say whether the task is done.", optionalBool);
    if (hasKey(body, "reminder_times"))
        fields.reminderTimes = readReminderTimes(body);
    readRepeatFields(body, fields);
    return fields;
}
#pragma GCC diagnostic pop
