// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/todo.h"
#include "services/desktop/settings_choices.h"
#include "widgets/groups/group_sheet_texts.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The decisions of the task list screen that depend only on data: which view and layout to show,
// which panel the body shows, and the screen's own sentences.

// The window width from which the side panel layout is used.
inline constexpr double wideLayoutMinWidth = 900;

inline bool isWideLayout(double windowWidth) {
    return windowWidth >= wideLayoutMinWidth;
}

// "list", "week" or "day". The automatic choice counts the deadlines among `visible` (so the filter
// and group in force apply): four or more today give the day, else seven or more this week the week.
QString resolveView(ViewChoice choice, const QList<Todo>& visible, const QDateTime& now, int weekStartsOn);

// What the compact body shows, the first case that applies; QML reads TaskListBody.Loading and
// so on.
namespace TaskListBody {
Q_NAMESPACE
QML_ELEMENT
enum class Case { Loading, LoadFailed, Invitations, AllClear, List };
Q_ENUM_NS(Case)
} // namespace TaskListBody

using BodyCase = TaskListBody::Case;

struct BodyInputs {
    bool loading = false;
    QString error; // empty when the last load succeeded
    bool hasTodos = false;
    bool hasVisibleTodos = false;
    bool hasInvitations = false;
};

BodyCase bodyCaseFor(const BodyInputs& inputs);

// The message under "All clear" in the compact layout.
QString allClearMessage(const std::optional<Category>& activeGroup);

// The toast shown when a view-only task's check box is tapped.
QString readOnlyNotice(const std::optional<QString>& ownerName);

// The wide header's second line: today's date, or who shares the active group.
// The quiet line about the list's freshness: "Offline · updated 14:05" while the service cannot be
// reached, the sentence of a failed refresh while older tasks are shown, nothing otherwise.
struct SyncInputs {
    bool offline = false;
    QDateTime lastLoaded;
    QString error;
    bool hasTodos = false;
    int waiting = 0;           // changes made here that the service has not taken yet
    bool copyInMemory = false; // the waiting ones are lost if the app quits first
};
QString syncNote(const SyncInputs& inputs);

// How long the list waits before asking again after `failures` loads in a row found no server:
// 2, 4, 8, 16 and 32 seconds, then every minute.
int retryDelayMs(int failures);

QString wideHeaderSubtitle(const std::optional<Category>& activeGroup, const QDateTime& now);

// Counts over every loaded task, whatever the filter.
struct TaskCounts {
    int total = 0;
    int open = 0;
    int done = 0;
    int dueToday = 0;
};

TaskCounts countTasks(const QList<Todo>& todos, const QDate& today);
