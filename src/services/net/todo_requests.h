// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/net/json_body.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The named arguments of a new task. Every key is always sent; a value left unset goes out as null.
struct NewTodo {
    QString title;
    QString notes;
    std::optional<int> categoryId;
    int priority = 2;
    std::optional<QDate> dueDate;
    std::optional<QString> dueTime; // 24-hour HH:MM
    std::optional<int> estimatedMinutes;
    std::optional<bool> autoComplete;
    QList<QDateTime> reminderTimes;
    // Sent, with the two below, only for a task that repeats.
    std::optional<QString> recurrence;
    QString recurrenceFrom = QStringLiteral("due");
    // The IANA zone the dates are local to; not sent when empty.
    QString timeZone;
};

// The named arguments of a partial update. Only what is given is sent; a clear flag sends null and
// wins over a value given for the same key.
struct TodoChanges {
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<int> categoryId;
    bool clearCategory = false;
    std::optional<int> priority;
    std::optional<QDate> dueDate;
    bool clearDueDate = false;
    std::optional<QString> dueTime;
    bool clearDueTime = false;
    std::optional<int> estimatedMinutes;
    bool clearEstimate = false;
    std::optional<bool> autoComplete;
    std::optional<bool> completed;
    // Replaces all of the task's reminders when given.
    std::optional<QList<QDateTime>> reminderTimes;
    // A rule given (or cleared) starts the series afresh at the due date; the zone and mode go
    // with it.
    std::optional<QString> recurrence;
    bool clearRecurrence = false;
    std::optional<QString> recurrenceFrom;
    QString timeZone;
    // With `completed`: the due date of the occurrence the tick completes, so that a tick sent
    // twice completes it once.
    std::optional<QDate> occurrence;
};

// The zone the user's dates are local to, as the service names zones ("Europe/Berlin"); empty
// when the system's zone has no such name.
QString userTimeZoneName();

// Paths and bodies of the task endpoints, kept apart from sending so that what goes on the wire
// can be checked byte for byte.
namespace todo_requests {

// "/todos/" or "/todos/?category=12".
QString todosPath(std::optional<int> categoryId);
// "/todos/7/"
QString todoPath(int id);
QString categoriesPath();
// "/calendar-events/?from=2026-01-01&to=2026-02-15": whole local days.
QString eventsPath(const QDateTime& from, const QDateTime& to);
// "/todos/7/attachments/"
QString attachmentsPath(int todoId);
// "/attachments/3/"
QString attachmentPath(int id);

JsonBody createTodoBody(const NewTodo& todo);
JsonBody updateTodoBody(const TodoChanges& changes);
JsonBody createCategoryBody(const QString& name, const QString& color, std::optional<int> parent);
// "/categories/4/"
QString categoryPath(int id);
// A group renamed, recoloured and moved at once: every key is sent, a top-level group with a null
// parent.
JsonBody updateCategoryBody(const QString& name, const QString& color, std::optional<int> parent);

} // namespace todo_requests
