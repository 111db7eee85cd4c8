// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/calendar_event.h"
#include "models/records/todo.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Small builders for the planning tests: tasks and events are made the way the service sends them.
namespace fixtures {

// An invalid `due` is no due date, an empty `time` no due time, no `estimate` no estimate.
inline Todo task(int id, QDate due = {}, const QString& time = {}, std::optional<int> estimate = {},
                 bool completed = false) {
    QJsonObject json{{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}};
    if (due.isValid())
        json.insert("due_date", due.toString(Qt::ISODate));
    if (!time.isEmpty())
        json.insert("due_time", time);
    if (estimate)
        json.insert("estimated_minutes", *estimate);
    json.insert("completed", completed);
    return Todo::fromJson(json);
}

// A task whose window runs from `start` to `end` on `day` (both "HH:MM", same day).
inline Todo taskBetween(int id, QDate day, QTime start, QTime end) {
    return task(id, day, end.toString(u"HH:mm"), start.secsTo(end) / 60);
}

// Times are written without a zone (local) unless `text` carries one.
inline CalendarEvent calendarEvent(const QString& summary, const QString& startsAt, const QString& endsAt) {
    return CalendarEvent::fromJson(
        QJsonObject{{"id", 1}, {"summary", summary}, {"starts_at", startsAt}, {"ends_at", endsAt}});
}

inline QDateTime at(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

} // namespace fixtures
