// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/calendar_event.h"
#include "models/records/local_time.h"
#include "models/records/todo.h"
#include "schedule_plan.h"

#include <QDateTime>
#include <QList>
#include <optional>

// Laying out a week: each dated task occupies the time just before its deadline, as long as its
// estimate, and overlapping items of a day are packed side by side into lanes.

// The task's window, or none without a due date. A task without a usable due time ends at 17:00
// of its due day; one without an estimate is 30 minutes long.
std::optional<TaskWindow> windowFor(const Todo& todo);
// The same, sharing `clock` across many tasks so each date's zone rules are looked up once.
std::optional<TaskWindow> windowFor(const Todo& todo, LocalDayClock& clock);

// Places `todos` and `events` into `days` days starting at the local midnight `firstDay`.
// Weekend days are left out unless `showWeekend` is set or the plan has a single day. `now` is the
// moment of building, used to find the running item. Pure: the same input gives the same plan.
WeekPlan buildWeek(const QList<Todo>& todos, const QDateTime& firstDay, const QList<CalendarEvent>& events,
                   const QDateTime& now, int days, bool showWeekend);

// Sorts a day's timed items by start (then end) and sets their lanes, cluster by cluster. Items
// that merely touch belong to different clusters.
void packDay(QList<PlacedTask>& timed);

namespace internal {
// Gives each item of one overlap cluster (sorted by start) the lowest lane that is free at its
// start, and every item the cluster's number of lanes.
void _spread(QList<PlacedTask>& cluster);
} // namespace internal
