// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include "attachment.h"
#include "reminder.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class LocalDayClock;

// Hour and minute of a task's due time, as read from its text. Values are not range-checked: a
// time of "25:00" gives hour 25, which the planning rules carry over into the next day.
struct DueTimeParts {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const DueTimeParts&, const DueTimeParts&) = default;
};

// One ticked-off occurrence of a repeating task.
struct CompletedOccurrence {
    QDate occurrence; // the due date it had
    QDateTime completedAt;
    friend bool operator==(const CompletedOccurrence&, const CompletedOccurrence&) = default;
};

// A task as the service sends it. Immutable: a change is made on the service and the task is
// replaced by the next answer. Dates and date-times use an invalid value for "none".
class Todo {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString notes READ notes CONSTANT)
    Q_PROPERTY(QVariant category READ categoryOrNull CONSTANT)
    Q_PROPERTY(QVariant categoryName READ categoryNameOrNull CONSTANT)
    Q_PROPERTY(QVariant categoryColor READ categoryColorOrNull CONSTANT)
    Q_PROPERTY(int priority READ priority CONSTANT)
    Q_PROPERTY(QString priorityLabel READ priorityLabel CONSTANT)
    Q_PROPERTY(QDate dueDate READ dueDate CONSTANT)
    Q_PROPERTY(QVariant dueTime READ dueTimeOrNull CONSTANT)
    Q_PROPERTY(bool completed READ completed CONSTANT)
    Q_PROPERTY(bool autoComplete READ autoComplete CONSTANT)
    Q_PROPERTY(QVariant estimatedMinutes READ estimatedMinutesOrNull CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(bool isShared READ isShared CONSTANT)
    Q_PROPERTY(QVariant ownerName READ ownerNameOrNull CONSTANT)
    Q_PROPERTY(QVariantList reminders READ reminderList CONSTANT)
    Q_PROPERTY(QVariantList attachments READ attachmentList CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(bool isMine READ isMine CONSTANT)
    Q_PROPERTY(QDateTime dueAt READ dueAt CONSTANT)
    Q_PROPERTY(QVariant dueTimeLabel READ dueTimeLabelOrNull CONSTANT)
    Q_PROPERTY(QString categoryColorValue READ categoryColorValueName CONSTANT)
    Q_PROPERTY(bool repeats READ repeats CONSTANT)
    Q_PROPERTY(QString repeatLabel READ repeatLabel CONSTANT)
    Q_PROPERTY(bool repeatsFromCompletion READ repeatsFromCompletion CONSTANT)
    Q_PROPERTY(QStringList completionLabels READ completionLabels CONSTANT)
    Q_PROPERTY(bool isProjected READ isProjected CONSTANT)

public:
    Todo();

    // Throws ParseException when a key holds a value of the wrong JSON type, or when "id" or
    // "title" is missing. Absent keys count as null and take their defaults.
    static Todo fromJson(const QJsonObject& json);

    int id() const;
    QString title() const;
    QString notes() const;
    std::optional<int> category() const;
    std::optional<QString> categoryName() const;
    std::optional<QString> categoryColor() const;
    int priority() const;
    QString priorityLabel() const;
    // The due day; invalid when the task has none.
    QDate dueDate() const;
    bool hasDueDate() const;
    // "HH:MM" or "HH:MM:SS" as sent; never empty when set.
    std::optional<QString> dueTime() const;
    bool completed() const;
    bool autoComplete() const;
    std::optional<int> estimatedMinutes() const;
    QString access() const;
    bool isShared() const;
    std::optional<QString> ownerName() const;
    QList<Reminder> reminders() const;
    QList<Attachment> attachments() const;
    // The repeat rule's text; none for a task that does not repeat.
    std::optional<QString> recurrence() const;
    bool repeats() const { return recurrence().has_value(); }
    // "due" (the next one follows the due date) or "completion" (it follows the day it was done).
    QString recurrenceFrom() const;
    bool repeatsFromCompletion() const { return recurrenceFrom() == u"completion"; }
    // The rule in words ("Every 2 weeks on Mon, Thu"); empty when the task does not repeat, and
    // the rule's own text when the app cannot read it.
    QString repeatLabel() const;
    // The dates that follow the open occurrence in the coming weeks, as the service reckons them.
    QList<QDate> laterOccurrences() const;
    // The occurrences ticked off so far, newest first.
    QList<CompletedOccurrence> completions() const;
    // "Done Jan 6 (due Jan 5)" for each completion, newest first.
    QStringList completionLabels() const;
    // A later occurrence of a repeating task, for the planner to show beside the open one: the
    // same task due on `date`. Only the open occurrence is ever changed.
    Todo projectedOn(QDate date) const;
    bool isProjected() const;
    // The task itself, due on its open occurrence: for a projected copy, the task it came from.
    Todo openOccurrence() const;

    bool canEdit() const;
    bool isMine() const;
    // The local due moment; invalid unless both the due date and the due time are set. An hour
    // that is not a number reads as 0 here (compare dueTimeParts).
    QDateTime dueAt() const;
    // dueAt() as milliseconds since the epoch, none when it is invalid. Worked out through `clock`,
    // which looks each date up once: cheaper than dueAt() when many tasks are compared.
    std::optional<qint64> dueAtMsecs(LocalDayClock& clock) const;
    // None without a due time, and also when its hour is not a number.
    std::optional<DueTimeParts> dueTimeParts() const;
    // The due time cut to "HH:MM"; none without a due time.
    std::optional<QString> dueTimeLabel() const;
    // The group colour as 0xAARRGGBB, grey 0xFF94A3B8 when it is not a hexadecimal number.
    quint32 categoryColorValue() const;

    Todo copyWith(bool completed) const;

    // Equal when every field is equal, so a reload that changed nothing can be told apart.
    friend bool operator==(const Todo& a, const Todo& b);

private:
    QVariant categoryOrNull() const;
    QVariant categoryNameOrNull() const;
    QVariant categoryColorOrNull() const;
    QVariant dueTimeOrNull() const;
    QVariant estimatedMinutesOrNull() const;
    QVariant ownerNameOrNull() const;
    QVariant dueTimeLabelOrNull() const;
    QVariantList reminderList() const;
    QVariantList attachmentList() const;
    QString categoryColorValueName() const;

    // Tasks are copied into every list, plan and slice; sharing one immutable body keeps a copy
    // to a reference count.
    struct Data;
    std::shared_ptr<const Data> m_data;
    const Data& d() const { return *m_data; }
};

Q_DECLARE_METATYPE(Todo)
