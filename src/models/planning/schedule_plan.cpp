// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule_plan.h"

#include "models/records/optional_variant.h"

#include <algorithm>
#include <limits>

// Only the instants are kept. Whatever zone the arguments carry, start() and end() give local time
// back.
TaskWindow::TaskWindow(const QDateTime& start, const QDateTime& end, int minutes, bool allDay,
                       bool assumedLength)
    : TaskWindow(start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), minutes, allDay, assumedLength) {}

QDateTime TaskWindow::start() const {
    return QDateTime::fromMSecsSinceEpoch(m_startMs, Qt::LocalTime);
}

QDateTime TaskWindow::end() const {
    return QDateTime::fromMSecsSinceEpoch(m_endMs, Qt::LocalTime);
}

bool TaskWindow::contains(const QDateTime& moment) const {
    const qint64 ms = moment.toMSecsSinceEpoch();
    // The end is exclusive, so of two back-to-back windows only the later one contains the moment
    // they share.
    return m_startMs <= ms && ms < m_endMs;
}

int TaskWindow::minutesLeft(const QDateTime& now) const {
    const qint64 left = m_endMs - now.toMSecsSinceEpoch();
    if (left <= 0)
        return 0;
    // With 90 seconds left this gives 1, and with 59 it gives 0, so 0 does not prove that the
    // window has closed. The cap comes before the narrowing to int.
    return int(std::min<qint64>(left / 60000, std::numeric_limits<int>::max()));
}

QVariant PlacedTask::todoOrNull() const {
    return variantOrNull(m_todo);
}

QVariant PlacedTask::eventOrNull() const {
    return variantOrNull(m_event);
}

bool DayPlan::isWeekend() const {
    // Qt numbers Saturday 6 and Sunday 7. An invalid date gives 0, so a default-built day is no
    // weekend.
    return m_date.date().dayOfWeek() >= 6;
}

QVariantList DayPlan::timedList() const {
    return variantList(m_timed);
}

QVariantList DayPlan::allDayList() const {
    return variantList(m_allDay);
}

QDateTime WeekPlan::first() const {
    // A default-built plan has no days, and QList::first() must not be called on an empty list; an
    // invalid QDateTime stands for "no day".
    return m_days.isEmpty() ? QDateTime() : m_days.first().date();
}

QDateTime WeekPlan::end() const {
    return m_days.isEmpty() ? QDateTime() : m_days.last().date();
}

QVariantList WeekPlan::dayList() const {
    return variantList(m_days);
}

QVariantList WeekPlan::undatedList() const {
    return variantList(m_undated);
}

QVariant WeekPlan::runningOrNull() const {
    return variantOrNull(m_running);
}
