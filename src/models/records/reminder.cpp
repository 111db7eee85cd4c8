// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reminder.h"

#include "iso_date_time.h"
#include "json_reader.h"

// Reads one reminder from JSON, refusing an unreadable time and converting a valid one to local
// time, and builds the English label for a reminder's place in its task.
Reminder Reminder::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Reminder");
    Reminder reminder;
    reminder.m_id = reader.requiredInt("id");
    const QDateTime remindAt = parseIsoDateTime(reader.requiredText("remind_at"));
    if (!remindAt.isValid())
        reader.fail("remind_at", "an ISO-8601 date-time");
    reminder.m_remindAt = remindAt.toLocalTime();
    return reminder;
}

QString Reminder::labelFor(int index, int count) {
    // Tested first, so a task's only reminder (index 0 of 1) is "Final reminder", not "1st
    // reminder".
    if (index >= count - 1)
        return QStringLiteral("Final reminder");
    const int n = index + 1;
    const char* suffix = "th";
    // 11, 12 and 13 keep "th", as do 111 to 113, while 21 goes on to the switch and becomes
    // "21st".
    if (n % 100 < 11 || n % 100 > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QStringLiteral("%1%2 reminder").arg(n).arg(QLatin1String(suffix));
}
