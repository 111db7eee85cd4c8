// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/todo.h"
#include "services/net/todo_requests.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The rules of the task editor's form, apart from any window, so each can be checked on its own.

// The time of day a task's due time text stands for: the hour is the part before the first ":", the
// minute the part after it, and a part that does not read as a number counts as 0 ("7" is 07:00,
// "09:30:00" is 09:30). Out-of-range parts are held to the nearest valid hour or minute.
QTime readDueTime(const QString& text);

// "09:05": the due time as the service stores it.
QString dueTimeText(QTime time);

// The dates the date dialog offers: 1 January of last year to 1 January five years from now.
struct PickerRange {
    QDate first;
    QDate last;
};
PickerRange pickerRange(QDate today);
// `date` when it lies in the range, otherwise the nearer end, so a dialog always opens on a date it
// can show.
QDate clampedToRange(QDate date, const PickerRange& range);

// Where the time picker starts without a due time: the next quarter hour (7:13 gives 7:15, 7:15
// stays, 23:50 gives 0:00), not the odd minute of now.
QTime nextQuarterHour(QTime now);

// The moment offered for a new reminder: an hour before the due moment of the task as it was when
// the editor opened; else an hour before the form's date and time when both are set; else tomorrow
// at 09:00.
QDateTime suggestedReminder(const std::optional<Todo>& given, std::optional<QDate> dueDate,
                            std::optional<QTime> dueTime, const QDateTime& now);

// The list with `moment` added in time order; unchanged when a reminder is already at that moment.
QList<QDateTime> withReminderAdded(QList<QDateTime> reminders, const QDateTime& moment);
// The list with the entry at `index` moved to `moment`, in time order, and with no two entries at
// the same moment.
QList<QDateTime> withReminderMoved(QList<QDateTime> reminders, int index, const QDateTime& moment);

// The chips under the estimate field, in their order.
QStringList estimateChipLabels();
// A chip is selected when the field's text, trimmed, is the chip's label.
bool estimateChipSelected(const QString& fieldText, const QString& label);
// What the field holds after a tap on the chip: empty when the chip was selected, else its label.
QString estimateAfterChipTap(const QString& fieldText, const QString& label);

// "Tue, Jun 4 · 09:30", followed by "  (already passed)" when the moment lies before `now`.
QString reminderMomentText(const QDateTime& moment, const QDateTime& now);

// The groups the menu offers after "No group": those the user can edit, and the chosen one even when
// the user cannot edit it, in the store's order.
QList<Category> groupChoices(const QList<Category>& groups, std::optional<int> chosen);

// The muted note under the reminders while there are none.
QString reminderHint(bool hasDateAndTime);

// Only what the user changed since the form opened on `before`, so a change that another device
// made meanwhile to a field the user left alone is not overwritten. Titles and notes are compared
// trimmed, as they are saved.
TodoChanges editedFields(const NewTodo& before, const NewTodo& now);
// True when `changes` names no field at all.
bool isEmpty(const TodoChanges& changes);
