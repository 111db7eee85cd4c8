// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <vector>

class Database;

// What the database holds of a repeating task's series.
struct RepeatState {
    std::string dueDate; // of the open occurrence
    std::optional<std::string> dueTime;
    std::string rule;
    bool fromCompletion = false;
    std::optional<std::string> timeZone;
    std::string seriesStart;
    std::string seriesDate;       // the rule's date of the open occurrence
    std::int64_t seriesIndex = 0; // its place in the series, from 0 (what COUNT counts)
    std::int64_t done = 0;        // occurrences completed since the series started
};

// The occurrences after the open one in the thirteen weeks from its due date (at most 100), for
// the planner to show what comes; a series counted from completion is shown as if every
// occurrence were done on its day.
std::vector<std::string> laterOccurrences(const RepeatState& state);

// Ticking off a repeating task: the completion is recorded, and the task moves on to its next
// occurrence and stays open, or is done for good once its rule has run out.

// True when the task has a repeat rule.
bool isRepeating(Database& db, std::int64_t todoId);

// Completes the task's open occurrence, the one due on `occurrence` when named: a tick that names
// an occurrence already past (a retry, another device) changes nothing.
void tickRepeatingTodo(Database& db, std::int64_t todoId, const std::optional<std::string>& occurrence);

// Starts the series afresh at the task's due date, after its rule or date was set in full.
void restartSeries(Database& db, std::int64_t todoId);

// 400 when the task repeats without a due date to count from, or from one before 1900.
void requireDueDateWhenRepeating(Database& db, std::int64_t todoId);

// Works out, without the database, where a tick of the series would move it, so that the tick
// itself (inside the caller's transaction) finds the answer ready. Unrolling a rule may take a
// while; nobody else waits for the database meanwhile.
void prepareTick(const RepeatState& state);

// The repeat state of a task, when it repeats and is open.
std::optional<RepeatState> openRepeatState(Database& db, std::int64_t todoId);
