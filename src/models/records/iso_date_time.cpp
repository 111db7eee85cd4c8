// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "iso_date_time.h"

#include "local_time.h"

namespace {

// A local wall-clock text that names a time the clocks skipped (a spring-forward gap). Qt reads it
// as invalid; it is the same moment the planning rules give a due time in the gap: moved forward
// by the length of the gap.
QDateTime skippedLocalTime(const QString& text) {
    const qsizetype separator = text.indexOf(QLatin1Char('T'));
    if (separator < 0)
        return {};
    const QDate date = QDate::fromString(text.left(separator), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(separator + 1), Qt::ISODateWithMs);
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime moment = localDateTime(date, time.hour(), time.minute());
    return moment.isValid() ? moment.addMSecs(time.second() * 1000 + time.msec()) : QDateTime();
}

} // namespace

QDateTime parseIsoDateTime(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return skippedLocalTime(text);
    if (parsed.timeSpec() == Qt::LocalTime)
        return parsed;
    return parsed.toUTC();
}
