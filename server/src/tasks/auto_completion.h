// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/periodic_job.h"

#include <cstdint>
#include <optional>

class App;
class Database;

// Stores completion for every auto-completing task whose due moment has passed (`onlyTodo`: that
// task alone). Reads never do this: a task is completed here as it is written, and the
// AutoCompletionJob catches those whose moment passes while nobody writes.
void applyAutoCompletion(Database& db, std::optional<std::int64_t> onlyTodo = std::nullopt);

// Runs applyAutoCompletion every few seconds, and once when made.
class AutoCompletionJob {
public:
    explicit AutoCompletionJob(App& app);

private:
    PeriodicJob m_job;
};
