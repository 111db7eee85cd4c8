// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "local_time.h"

#include <QTime>

namespace {

// Floor division, so that -1 minutes is the last minute of the previous hour.
qint64 floorDiv(qint64 value, qint64 divisor) {
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

// A wall-clock time that the clocks skip is read with the offset in force before the skip, which
// lands it as far after the gap as it was inside it.
QDateTime resolveLocal(QDate date, QTime time) {
    QDateTime moment(date, time);
    if (moment.isValid())
        return moment;
    const QDateTime asUtc(date, time, Qt::UTC);
    const QDateTime dayBefore = asUtc.addSecs(-86400).toLocalTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, dayBefore.offsetFromUtc()).toLocalTime();
}

} // namespace

QDateTime localMidnight(QDate date) {
    return date.startOfDay(Qt::LocalTime);
}

QDateTime localDateTime(QDate date, int hour, int minute) {
    if (!date.isValid())
        return {};
    const qint64 totalMinutes = qint64(hour) * 60 + minute;
    const qint64 dayShift = floorDiv(totalMinutes, 1440);
    const int minuteInDay = int(totalMinutes - dayShift * 1440);
    const QDate day = date.addDays(dayShift);
    if (minuteInDay == 0)
        return localMidnight(day);
    return resolveLocal(day, QTime(minuteInDay / 60, minuteInDay % 60));
}

QDateTime addCalendarDays(const QDateTime& moment, int days) {
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    const QDate day = local.date().addDays(days);
    // A day that starts later than 00:00 (clocks skipped midnight) still steps from start to start.
    if (local == localMidnight(local.date()))
        return localMidnight(day);
    return resolveLocal(day, time);
}

int minuteOfDay(const QDateTime& localMoment) {
    const QTime time = localMoment.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

qint64 LocalDayClock::msecsAt(QDate date, int hour, int minute) {
    const qint64 totalMinutes = qint64(hour) * 60 + minute;
    const qint64 dayShift = floorDiv(totalMinutes, 1440);
    const int minuteInDay = int(totalMinutes - dayShift * 1440);
    const QDate day = date.addDays(dayShift);

    auto found = m_days.constFind(day);
    if (found == m_days.constEnd()) {
        const QDateTime start = localMidnight(day);
        const qint64 startMs = start.toMSecsSinceEpoch();
        const qint64 nextMs = localMidnight(day.addDays(1)).toMSecsSinceEpoch();
        found = m_days.insert(day, Day{startMs, start.time() == QTime(0, 0) && nextMs - startMs == 86400000});
    }
    if (found->regular)
        return found->startMs + qint64(minuteInDay) * 60000;
    return localDateTime(day, minuteInDay / 60, minuteInDay % 60).toMSecsSinceEpoch();
}

qint64 LocalDayClock::msecsOf(const QDateTime& moment) {
    if (moment.timeSpec() != Qt::LocalTime || !moment.isValid())
        return moment.toMSecsSinceEpoch();
    const QTime time = moment.time();
    return msecsAt(moment.date(), time.hour(), time.minute()) + time.second() * 1000 + time.msec();
}
