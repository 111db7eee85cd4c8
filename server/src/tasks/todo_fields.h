// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The checked values of a task's fields as a request gives them. For each field: not given, or
// given with a value, where the value may be "none" (JSON null) for fields that can be cleared.
struct TodoFields {
    std::optional<std::string> title;
    std::optional<std::string> notes;
    std::optional<std::optional<std::int64_t>> category;
    std::optional<std::int64_t> priority;
    std::optional<std::optional<std::string>> dueDate;
    std::optional<std::optional<std::string>> dueTime;
    std::optional<std::optional<std::int64_t>> estimatedMinutes;
    std::optional<bool> autoComplete;
    std::optional<bool> completed;
    std::optional<std::vector<std::int64_t>> reminderTimes; // unix milliseconds
    std::optional<std::optional<std::string>> recurrence;   // a checked repeat rule, or none
    std::optional<std::string> recurrenceFrom;              // "due" or "completion"
    std::optional<std::optional<std::string>> timeZone;     // an IANA zone name
    std::optional<std::string> occurrence;                  // YYYY-MM-DD: which occurrence a tick completes
};

// Reads and checks every task field in `body` (type, range, format); 400 on the first bad one.
// Whether a group id may be used is the caller's question.
TodoFields readTodoFields(const nlohmann::json& body);

// The iCalendar PRIORITY that the app's level (1 low, 2 medium, 3 high) is written as to calendar
// clients once the user sets it in the app.
inline int icalPriorityOf(std::int64_t level) {
    return level == 3 ? 1 : level == 1 ? 9 : 5;
}
