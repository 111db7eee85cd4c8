// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/todo_requests.h"

#include "services/net/wire_format.h"

#include <QJsonArray>
#include <QTimeZone>

namespace todo_requests {

namespace {

// Works for types QJsonValue can be built from, here int, bool and QString. A QDate is not one of
// them, hence dateOrNull().
template <typename T> QJsonValue orNull(const std::optional<T>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue dateOrNull(const std::optional<QDate>& day) {
    return day ? QJsonValue(wire::date(*day)) : QJsonValue(QJsonValue::Null);
}

QJsonArray reminderArray(const QList<QDateTime>& moments) {
    return QJsonArray::fromStringList(wire::reminderTimes(moments));
}

// A clearable key: null when cleared, the value when given, absent otherwise.
void addClearable(JsonBody& body, const QString& key, bool clear, const QJsonValue& valueWhenGiven,
                  bool given) {
    // The flag is tested first: with `clear` set and a category of 12 given, the body carries
    // "category":null.
    if (clear)
        body.add(key, QJsonValue::Null);
    else if (given)
        body.add(key, valueWhenGiven);
}

} // namespace

QString todosPath(std::optional<int> categoryId) {
    // The only query pair is an integer, so nothing needs escaping.
    if (!categoryId)
        return QStringLiteral("/todos/");
    return QStringLiteral("/todos/?category=%1").arg(*categoryId);
}

QString todoPath(int id) {
    return QStringLiteral("/todos/%1/").arg(id);
}

QString categoriesPath() {
    return QStringLiteral("/categories/");
}

QString eventsPath(const QDateTime& from, const QDateTime& to) {
    return QStringLiteral("/calendar-events/?from=%1&to=%2").arg(wire::date(from), wire::date(to));
}

QString attachmentsPath(int todoId) {
    return QStringLiteral("/todos/%1/attachments/").arg(todoId);
}

QString attachmentPath(int id) {
    return QStringLiteral("/attachments/%1/").arg(id);
}

// The first nine keys go out for every task, in this order. A task with only the title "Milk"
// starts {"title":"Milk","notes":"","category":null,"priority":2 and continues with nulls for the
// unset values.
JsonBody createTodoBody(const NewTodo& todo) {
    JsonBody body;
    body.add(QStringLiteral("title"), todo.title)
        .add(QStringLiteral("notes"), todo.notes)
        .add(QStringLiteral("category"), orNull(todo.categoryId))
        .add(QStringLiteral("priority"), todo.priority)
        .add(QStringLiteral("due_date"), dateOrNull(todo.dueDate))
        .add(QStringLiteral("due_time"), orNull(todo.dueTime))
        .add(QStringLiteral("estimated_minutes"), orNull(todo.estimatedMinutes))
        .add(QStringLiteral("auto_complete"), orNull(todo.autoComplete))
        .add(QStringLiteral("reminder_times"), reminderArray(todo.reminderTimes));
    // Without a rule all three keys are left out, even when `timeZone` or `recurrenceFrom` holds a
    // value.
    if (todo.recurrence) {
        body.add(QStringLiteral("recurrence"), *todo.recurrence)
            .add(QStringLiteral("recurrence_from"), todo.recurrenceFrom);
        if (!todo.timeZone.isEmpty())
            body.add(QStringLiteral("time_zone"), todo.timeZone);
    }
    return body;
}

// An absent key leaves the task's value alone, so each member is tested before it is added, and
// the order of the tests fixes the order of the bytes. Changes with nothing set give {}, which
// isEmpty() on the result reveals.
JsonBody updateTodoBody(const TodoChanges& changes) {
    JsonBody body;
    if (changes.title)
        body.add(QStringLiteral("title"), *changes.title);
    if (changes.notes)
        body.add(QStringLiteral("notes"), *changes.notes);
    // orNull() runs even when no category was given and then yields null. The last argument keeps
    // that null out of the body; without it, an untouched category would be sent as cleared.
    addClearable(body, QStringLiteral("category"), changes.clearCategory, orNull(changes.categoryId),
                 changes.categoryId.has_value());
    if (changes.priority)
        body.add(QStringLiteral("priority"), *changes.priority);
    addClearable(body, QStringLiteral("due_date"), changes.clearDueDate, dateOrNull(changes.dueDate),
                 changes.dueDate.has_value());
    addClearable(body, QStringLiteral("due_time"), changes.clearDueTime, orNull(changes.dueTime),
                 changes.dueTime.has_value());
    addClearable(body, QStringLiteral("estimated_minutes"), changes.clearEstimate,
                 orNull(changes.estimatedMinutes), changes.estimatedMinutes.has_value());
    if (changes.autoComplete)
        body.add(QStringLiteral("auto_complete"), *changes.autoComplete);
    if (changes.completed)
        body.add(QStringLiteral("completed"), *changes.completed);
    // A given but empty list still counts as given, so the key is sent; only an unset one leaves
    // the reminders as they are.
    if (changes.reminderTimes)
        body.add(QStringLiteral("reminder_times"), reminderArray(*changes.reminderTimes));
    addClearable(body, QStringLiteral("recurrence"), changes.clearRecurrence, orNull(changes.recurrence),
                 changes.recurrence.has_value());
    // Unlike in createTodoBody(), mode and zone are sent whether or not a rule is, so a caller
    // changing the rule must set them alongside it.
    if (changes.recurrenceFrom)
        body.add(QStringLiteral("recurrence_from"), *changes.recurrenceFrom);
    if (!changes.timeZone.isEmpty())
        body.add(QStringLiteral("time_zone"), changes.timeZone);
    // Qt::ISODate writes the day as "2026-02-15". The key does not depend on `completed` here;
    // pairing the two is up to the caller.
    if (changes.occurrence)
        body.add(QStringLiteral("occurrence"), changes.occurrence->toString(Qt::ISODate));
    return body;
}

JsonBody createCategoryBody(const QString& name, const QString& color, std::optional<int> parent) {
    JsonBody body;
    body.add(QStringLiteral("name"), name)
        .add(QStringLiteral("color"), color)
        .add(QStringLiteral("parent"), orNull(parent));
    return body;
}

QString categoryPath(int id) {
    return QStringLiteral("/categories/%1/").arg(id);
}

// Creating and updating send the same three keys and differ only in the path. There is no way to
// say "keep the parent": an empty `parent` moves the group to the top level, so a caller that only
// renames must pass the current one.
JsonBody updateCategoryBody(const QString& name, const QString& color, std::optional<int> parent) {
    return createCategoryBody(name, color, parent);
}

} // namespace todo_requests

// "Europe/Berlin" passes; "CET" has no slash and gives an empty string, as does anything shaped
// like an absolute path or containing "..". Both body builders leave "time_zone" out when the name
// is empty.
QString userTimeZoneName() {
    const QString name = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Only names from the zone database travel: "UTC" or "Area/Place".
    if (name == u"UTC" ||
        (name.contains(u'/') && !name.startsWith(u'/') && !name.contains(QLatin1String(".."))))
        return name;
    return {};
}
