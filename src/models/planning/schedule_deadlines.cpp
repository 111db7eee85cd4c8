// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule_deadlines.h"

#include "models/records/local_time.h"

QDateTime lateAfter(const Todo& todo) {
    if (!todo.hasDueDate() || todo.completed())
        return {};
    const std::optional<DueTimeParts> parts = todo.dueTimeParts();
    // The due day itself still counts as on time: a task due on the 5th without a time is late
    // from the start of the 6th.
    if (!parts)
        return localMidnight(todo.dueDate().addDays(1));
    return localDateTime(todo.dueDate(), parts->hour, parts->minute);
}

bool isLate(const Todo& todo, const QDateTime& at) {
    const QDateTime from = lateAfter(todo);
    // Undated and completed tasks have no late moment, so validity is tested before comparing.
    return from.isValid() && at >= from;
}

int countDeadlines(const QList<Todo>& todos, const QDateTime& from, int span) {
    const QDateTime end = addCalendarDays(from, span);
    int count = 0;
    for (const Todo& todo : todos) {
        if (todo.completed() || !todo.hasDueDate())
            continue;
        const QDateTime due = localMidnight(todo.dueDate());
        if (due >= from && due < end)
            ++count;
    }
    return count;
}

QDateTime weekStartFor(const QDateTime& moment, int firstWeekday) {
    const QDate day = moment.toLocalTime().date();
    // The second modulo keeps the result within 0 to 6: a Wednesday (3) with weeks starting on
    // Sunday (7) gives -4, then 3 days back.
    const int back = ((day.dayOfWeek() - firstWeekday) % 7 + 7) % 7;
    return localMidnight(day.addDays(-back));
}
