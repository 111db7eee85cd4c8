// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>

// Local calendar arithmetic. Days are stepped in the local calendar (a step across a change of
// daylight-saving time lasts 23 or 25 hours); only lengths are counted in exact minutes.

// The first moment of the day in local time. Usually 00:00, but in a zone whose clocks skip
// midnight it is the first moment that exists, so a day always has a valid start.
QDateTime localMidnight(QDate date);

// The local moment at `hour`:`minute` of `date`. Out-of-range values carry over into the next unit
// (hour 25 is 01:00 the day after, minute -1 is 23:59 the day before). A time that falls into a
// gap of the clocks moves forward by the length of the gap, as the wall clock would.
QDateTime localDateTime(QDate date, int hour, int minute);

// `moment` moved by `days` calendar days, keeping its local time of day.
QDateTime addCalendarDays(const QDateTime& moment, int days);

// Minutes since the local midnight that begins the moment's day (0 to 1439); seconds are dropped.
int minuteOfDay(const QDateTime& localMoment);

// Turns many local wall-clock times into instants (milliseconds since the epoch), with the same
// result as localDateTime(...).toMSecsSinceEpoch(). Each date's midnight is looked up once; on a
// plain 24-hour day the rest is arithmetic, and only days with a change of the clocks take the
// slow path. Conversions through the C library are expensive (each may re-read the zone file), and
// a plan of a thousand tasks touches only a few dozen dates.
class LocalDayClock {
public:
    qint64 msecsAt(QDate date, int hour, int minute);
    // moment.toMSecsSinceEpoch(), cheaper for a moment in local time.
    qint64 msecsOf(const QDateTime& moment);

private:
    struct Day {
        qint64 startMs = 0;
        bool regular = false; // begins at 00:00 and lasts exactly 24 hours
    };
    QHash<QDate, Day> m_days;
};
