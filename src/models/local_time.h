#pragma once

#include <QDate>
#include <QDateTime>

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
