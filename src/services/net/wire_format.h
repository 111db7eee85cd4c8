// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The text forms the client writes into queries and bodies. Reading is the records' business.
namespace wire {

// YYYY-MM-DD, the year padded to four digits (999 is "0999").
QString date(const QDate& day);
// The date-time's own calendar day as it holds it, so a local moment gives its local day.
QString date(const QDateTime& moment);

// The moment in UTC with milliseconds and Z, e.g. 2026-01-15T08:00:00.000Z.
QString reminderTime(const QDateTime& moment);
QList<QString> reminderTimes(const QList<QDateTime>& moments);

// The 24-hour HH:MM of a moment's own clock time.
QString clockTime(const QDateTime& moment);

} // namespace wire
