// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_editor_rules.h"

#include "models/text/date_format.h"

#include <algorithm>

namespace {

int leadingNumber(const QString& part) {
    bool ok = false;
    // The whole trimmed part has to be a number: "30m" gives 0, not 30.
    const int value = part.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QTime readDueTime(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    const int hour = leadingNumber(parts.value(0));
    const int minute = parts.size() > 1 ? leadingNumber(parts.at(1)) : 0;
    // Clamping keeps the result a valid time: "25:70" gives 23:59 and "-3" gives 00:00.
    return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
}

QString dueTimeText(QTime time) {
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

PickerRange pickerRange(QDate today) {
    // The last day is part of the range, so in 2026 it runs from 1 January 2025 through 1 January
    // 2031 and offers a single day of 2031.
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1)};
}

QDate clampedToRange(QDate date, const PickerRange& range) {
    if (!date.isValid())
        return range.first;
    return std::clamp(date, range.first, range.last);
}

QTime nextQuarterHour(QTime now) {
    // A started minute counts as a full one, so the result is never earlier than now: 7:15:00
    // stays 7:15, but 7:15:01 counts as 436 minutes and gives 7:30.
    const int minutes = now.hour() * 60 + now.minute() + (now.second() > 0 || now.msec() > 0 ? 1 : 0);
    // Adding 14 before the whole-number division rounds up to a multiple of 15. The remainder
    // wraps midnight: 23:50 is 1430 minutes, rounds to 1440 and becomes 0.
    const int quarter = (minutes + 14) / 15 * 15 % (24 * 60);
    return QTime(quarter / 60, quarter % 60);
}

QDateTime suggestedReminder(const std::optional<Todo>& given, std::optional<QDate> dueDate,
                            std::optional<QTime> dueTime, const QDateTime& now) {
    if (given && given->dueAt().isValid())
        return given->dueAt().addSecs(-3600);
    // The result can fall on the day before: due at 00:30 on 4 June suggests 23:30 on 3 June.
    if (dueDate && dueTime)
        return QDateTime(*dueDate, *dueTime).addSecs(-3600);
    return QDateTime(now.date().addDays(1), QTime(9, 0));
}

QList<QDateTime> withReminderAdded(QList<QDateTime> reminders, const QDateTime& moment) {
    if (reminders.contains(moment))
        return reminders;
    reminders.append(moment);
    std::sort(reminders.begin(), reminders.end());
    return reminders;
}

QList<QDateTime> withReminderMoved(QList<QDateTime> reminders, int index, const QDateTime& moment) {
    if (index < 0 || index >= reminders.size())
        return reminders;
    reminders[index] = moment;
    // unique drops only neighbouring duplicates, so the sort has to come first. Moving 09:00 onto
    // an existing 10:00 leaves one entry, and an index taken before the call may point at another
    // entry afterwards.
    std::sort(reminders.begin(), reminders.end());
    reminders.erase(std::unique(reminders.begin(), reminders.end()), reminders.end());
    return reminders;
}

QStringList estimateChipLabels() {
    return {QStringLiteral("15m"), QStringLiteral("30m"), QStringLiteral("1h"), QStringLiteral("2h"),
            QStringLiteral("4h")};
}

bool estimateChipSelected(const QString& fieldText, const QString& label) {
    // The text is compared, not the duration: "60m" does not select "1h".
    return fieldText.trimmed() == label;
}

QString estimateAfterChipTap(const QString& fieldText, const QString& label) {
    return estimateChipSelected(fieldText, label) ? QString() : label;
}

QString reminderMomentText(const QDateTime& moment, const QDateTime& now) {
    QString text = formatDate(moment, u"EEE, MMM d · HH:mm");
    if (moment < now)
        text += QStringLiteral("  (already passed)");
    return text;
}

QList<Category> groupChoices(const QList<Category>& groups, std::optional<int> chosen) {
    QList<Category> choices;
    for (const Category& group : groups) {
        // Keeping the chosen group lets the menu show the current choice even when it is
        // read-only.
        if (group.canEdit() || (chosen && group.id() == *chosen))
            choices.append(group);
    }
    return choices;
}

QString reminderHint(bool hasDateAndTime) {
    return hasDateAndTime ? QStringLiteral("Add reminders to be nudged before it is due.")
                          : QStringLiteral("Add as many as you need. The last one is the final reminder.");
}

TodoChanges editedFields(const NewTodo& before, const NewTodo& now) {
    TodoChanges changes;
    const QString title = now.title.trimmed();
    if (title != before.title.trimmed())
        changes.title = title;
    // Notes that were emptied still count as a change and go out as empty text.
    const QString notes = now.notes.trimmed();
    if (notes != before.notes.trimmed())
        changes.notes = notes;
    if (now.categoryId != before.categoryId) {
        // An unset field in the changes means "leave alone", so removing a value needs its own
        // flag. Going from group 3 to 5 sets categoryId to 5; going from 3 to none leaves it unset
        // and sets clearCategory. The date, time and estimate below work the same way.
        changes.categoryId = now.categoryId;
        changes.clearCategory = !now.categoryId;
    }
    if (now.priority != before.priority)
        changes.priority = now.priority;
    if (now.dueDate != before.dueDate) {
        changes.dueDate = now.dueDate;
        changes.clearDueDate = !now.dueDate;
    }
    if (now.dueTime != before.dueTime) {
        changes.dueTime = now.dueTime;
        changes.clearDueTime = !now.dueTime;
    }
    if (now.estimatedMinutes != before.estimatedMinutes) {
        changes.estimatedMinutes = now.estimatedMinutes;
        changes.clearEstimate = !now.estimatedMinutes;
    }
    if (now.reminderTimes != before.reminderTimes)
        changes.reminderTimes = now.reminderTimes;
    if (now.autoComplete != before.autoComplete)
        changes.autoComplete = now.autoComplete;
    // The rule goes out whole when it or its mode changed, and also when a repeating task's date
    // did: the series then starts again at the new date.
    const bool repeatChanged =
        now.recurrence != before.recurrence ||
        (now.recurrence && (now.recurrenceFrom != before.recurrenceFrom || now.dueDate != before.dueDate));
    // Removing the rule sends just the clear flag, since the mode and time zone have meaning only
    // beside a rule. A different time zone alone does not send the rule again.
    if (repeatChanged) {
        changes.recurrence = now.recurrence;
        changes.clearRecurrence = !now.recurrence;
        if (now.recurrence) {
            changes.recurrenceFrom = now.recurrenceFrom;
            changes.timeZone = now.timeZone;
        }
    }
    return changes;
}

bool isEmpty(const TodoChanges& changes) {
    // A field added to the changes must be added here too, or an edit of that field alone would
    // count as empty. The time zone is left out because editedFields sets it only together with a
    // recurrence.
    return !changes.title && !changes.notes && !changes.categoryId && !changes.clearCategory &&
           !changes.priority && !changes.dueDate && !changes.clearDueDate && !changes.dueTime &&
           !changes.clearDueTime && !changes.estimatedMinutes && !changes.clearEstimate &&
           !changes.autoComplete && !changes.completed && !changes.reminderTimes && !changes.recurrence &&
           !changes.clearRecurrence && !changes.recurrenceFrom;
}
