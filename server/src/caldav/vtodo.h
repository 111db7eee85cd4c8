// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Tasks as iCalendar VTODOs (RFC 5545), both ways. What we keep maps field by field; every
// property we do not know is kept as the client wrote it and sent back unchanged.

#include "caldav/as_written.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct DavTask;

// The task as an iCalendar object: one VTODO, and the VTIMEZONE its due time names.
std::string vtodoCalendar(const DavTask& task);

// What a client sent, ready for the task routes' own checks.
struct ReceivedTodo {
    nlohmann::json fields; // the task's fields as the app's request body would give them
    std::string uid;
    std::string extra; // unknown properties and alarms we cannot place, as iCalendar lines
    AsWritten written; // the mapped lines as they came
    // Instances of a repeating task the client completed, or moved to another day or time; by the
    // local date each was due on.
    std::vector<std::string> occurrenceTicks;
    struct OccurrenceMove {
        std::string occurrence;
        std::string date;
        std::optional<std::string> time;
    };
    std::vector<OccurrenceMove> occurrenceMoves;
};

// An object a calendar client sent that is not a task we can store. `precondition` is the
// CalDAV element (RFC 4791, section 5.3.2.1) that names the reason.
class VtodoRefused : public std::runtime_error {
public:
    VtodoRefused(std::string precondition, const std::string& detail)
        : std::runtime_error(detail)
        , m_precondition(std::move(precondition)) {}
    const std::string& precondition() const { return m_precondition; }

private:
    std::string m_precondition;
};

// Reads an iCalendar object that holds one task. A due time in UTC, or in a zone only the file
// describes, is put on the wall clock of `userZone` (UTC without one).
ReceivedTodo readVtodo(std::string_view ics, const std::optional<std::string>& userZone);
