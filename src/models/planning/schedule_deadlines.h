// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QDateTime>
#include <QList>

// When a task is late, how many deadlines fall into a span of days, and where a week begins.
// Moments are local; invalid QDateTime means "no value".

// The first moment at which the task is late: its due minute, or for a task without a usable due
// time the midnight that ends its due day. No value for a task without a due date or a completed one.
QDateTime lateAfter(const Todo& todo);

// True from lateAfter on (the moment itself already counts as late).
bool isLate(const Todo& todo, const QDateTime& at);

// Open tasks whose due date lies in [from, from + span calendar days). The due time plays no part.
int countDeadlines(const QList<Todo>& todos, const QDateTime& from, int span = 7);

// The local midnight that begins the week containing `moment`, for weeks that start on
// `firstWeekday` (1 = Monday ... 7 = Sunday).
QDateTime weekStartFor(const QDateTime& moment, int firstWeekday);
