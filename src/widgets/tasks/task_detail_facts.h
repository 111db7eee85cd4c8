// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// Everything the task detail shows about one task at one moment, worded. An empty text means the
// line is not shown.
struct DetailFacts {
    QString priorityLabel;
    QString priorityColor;
    bool done = false;
    bool viewOnly = false;
    QString title;
    QString addedBy;
    QString groupName;
    QString groupColor;
    QString due;
    bool dueLate = false;
    QString estimate;
    bool finishesByItself = false;
    QString when;
    // "Every 2 weeks on Mon, Thu · from completion"; empty for a task that does not repeat.
    QString repeat;
    // "Done Jan 6 (due Jan 5), Done Dec 30": the latest completions of a repeating task.
    QString history;
    QString notes;
    // One line per reminder in the task's order: "moment" and "label".
    QVariantList reminders;
    bool canEdit = false;
    bool canShare = false;
    QString toggleLabel;

    static DetailFacts of(const Todo& todo, const QDateTime& now);
    QVariantMap toMap() const;
};
