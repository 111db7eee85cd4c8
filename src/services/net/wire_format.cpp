// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/wire_format.h"

namespace wire {

namespace {

// The width is a minimum: padded(7, 2) gives "07", while padded(12345, 4) stays "12345". A plain
// %1 ignores the user's locale, so the digits keep one form everywhere.
QString padded(int number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

QString date(const QDate& day) {
    return padded(day.year(), 4) + QLatin1Char('-') + padded(day.month(), 2) + QLatin1Char('-') +
           padded(day.day(), 2);
}

QString date(const QDateTime& moment) {
    return date(moment.date());
}

// The day is taken after the conversion because it can change: 00:30 on 15 January at UTC+1 is
// written as 2026-01-14T23:30:00.000Z.
QString reminderTime(const QDateTime& moment) {
    const QDateTime utc = moment.toUTC();
    return date(utc.date()) + QLatin1Char('T') + utc.time().toString(QStringLiteral("HH:mm:ss.zzz")) +
           QLatin1Char('Z');
}

QList<QString> reminderTimes(const QList<QDateTime>& moments) {
    QList<QString> texts;
    texts.reserve(moments.size());
    for (const QDateTime& moment : moments)
        texts.append(reminderTime(moment));
    return texts;
}

// No conversion to UTC here: that same moment gives "00:30".
QString clockTime(const QDateTime& moment) {
    return padded(moment.time().hour(), 2) + QLatin1Char(':') + padded(moment.time().minute(), 2);
}

} // namespace wire
