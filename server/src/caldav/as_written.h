// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a CalDAV client wrote of the properties we map, kept beside the task so that the task goes
// back to that client as it wrote it while nobody changes the field in the app: its PRIORITY (or
// that it wrote none), its COMPLETED moment, its DUE line and the VTIMEZONE it names, its alarms.
// A field changed in the app is written fresh, in the client's form where it had one.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Database;

struct WrittenAlarm {
    std::string block;                       // BEGIN:VALARM ... END:VALARM, as written
    std::int64_t moment = 0;                 // when it rings now, unix ms
    std::optional<std::int64_t> dueOffsetMs; // a trigger counted from the due moment
};

struct AsWritten {
    // 0-9 as written, -1 for none written; nothing: the task's priority is the app's own.
    std::optional<int> priority;
    // Whether the client wrote a STATUS; nothing: the app's task, which always says it.
    std::optional<bool> wroteStatus;
    std::optional<std::string> completed; // the COMPLETED value
    std::optional<std::string> dueLine;   // "DUE;TZID=Europe/Berlin:20270301T090000"
    std::string dueReadAs;                // the due date, time and zone that line was read as
    std::string timezones;                // the VTIMEZONE components, as written
    std::string instances;                // changed instances of a repeating task, as written
    std::vector<WrittenAlarm> alarms;
    // The alarms kept as written, by the moment they ring (unix ms).
    std::map<std::int64_t, std::string> alarmBlocks;

    bool operator==(const AsWritten& other) const {
        // What the due line was read as follows from the task itself.
        return priority == other.priority && wroteStatus == other.wroteStatus &&
               completed == other.completed && dueLine == other.dueLine && timezones == other.timezones &&
               instances == other.instances && alarmBlocks == other.alarmBlocks;
    }
};

// "2027-03-01|09:00|Europe/Berlin": how a task's due date, time and zone are compared with what a
// DUE line was read as.
std::string dueFingerprint(const std::optional<std::string>& date, const std::optional<std::string>& time,
                           const std::optional<std::string>& zone);

// Keeps what a client wrote of the task just stored from its PUT (the alarms by the moments they
// now ring at).
void storeAsWritten(Database& db, std::int64_t todoId, const AsWritten& written);

// What is kept of the tasks, by id.
std::map<std::int64_t, AsWritten> asWrittenOf(Database& db, const std::vector<std::int64_t>& todoIds);
