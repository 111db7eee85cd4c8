// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_list_rules.h"

#include "models/planning/schedule_deadlines.h"
#include "models/records/local_time.h"
#include "models/text/date_format.h"
#include "models/text/visible_text.h"

#include <algorithm>

// Turns plain data about the tasks, the last load and the active group into what the screen shows:
// a view key, a body panel, a retry delay, counts and short sentences. The functions keep no state
// and get the time as an argument, so the same input gives the same answer. Where several cases
// could apply, the order of the tests decides: with 5 deadlines today and 9 this week resolveView
// answers "day", with 3 and 9 it answers "week".
QString resolveView(ViewChoice choice, const QList<Todo>& visible, const QDateTime& now, int weekStartsOn) {
    // A chosen view is its own stored key; only the automatic one looks at the tasks.
    if (choice != ViewChoice::Auto)
        return Choices::key(choice);
    const QDateTime dayStart = localMidnight(now.toLocalTime().date());
    if (countDeadlines(visible, dayStart, 1) >= 4)
        return QStringLiteral("day");
    if (countDeadlines(visible, weekStartFor(now, weekStartsOn)) >= 7)
        return QStringLiteral("week");
    return QStringLiteral("list");
}

BodyCase bodyCaseFor(const BodyInputs& inputs) {
    // A failed first load stays said while it is tried again: never a spinner for good.
    if (!inputs.error.isEmpty() && !inputs.hasTodos)
        return BodyCase::LoadFailed;
    // Only a first load shows the spinner; a reload with tasks at hand leaves the list in place.
    if (inputs.loading && !inputs.hasTodos)
        return BodyCase::Loading;
    // Tasks may exist and all be filtered out; that also counts as clear, unless invitations are
    // waiting.
    if (!inputs.hasVisibleTodos)
        return inputs.hasInvitations ? BodyCase::Invitations : BodyCase::AllClear;
    return BodyCase::List;
}

QString syncNote(const SyncInputs& inputs) {
    QString waiting = inputs.waiting == 1  ? QStringLiteral("1 change waiting")
                      : inputs.waiting > 1 ? QStringLiteral("%1 changes waiting").arg(inputs.waiting)
                                           : QString();
    if (!waiting.isEmpty() && inputs.copyInMemory)
        waiting += QStringLiteral(", kept only until brenu quits");
    // Being offline comes before the error text, so a failed load adds no second message while the
    // service is unreachable.
    if (inputs.offline) {
        const QString offline =
            inputs.lastLoaded.isValid()
                ? QStringLiteral("Offline · updated %1").arg(formatDate(inputs.lastLoaded, u"HH:mm"))
                : QStringLiteral("Offline");
        return waiting.isEmpty() ? offline : offline + QStringLiteral(" · ") + waiting;
    }
    if (!waiting.isEmpty())
        return waiting;
    // Without tasks the failure fills the body; with them, it is only a line above.
    return inputs.hasTodos ? inputs.error : QString();
}

int retryDelayMs(int failures) {
    if (failures <= 0)
        return 0;
    // One failure gives 1000 << 1 = 2000 ms and five give 32000. Six give 64000, cut to 60000;
    // capping the shift at 6 keeps a long outage from overflowing the int.
    return std::min(60000, 1000 << std::min(failures, 6));
}

QString allClearMessage(const std::optional<Category>& activeGroup) {
    // In a view-only group the text does not invite the user to add a task.
    if (activeGroup && !activeGroup->canEdit()) {
        const std::optional<QString> owner = activeGroup->ownerName();
        return QStringLiteral("%1 has nothing open in this group.")
            .arg(owner ? isolated(*owner) : QStringLiteral("The owner"));
    }
    return QStringLiteral("Nothing here. Tap + to add a task.");
}

QString readOnlyNotice(const std::optional<QString>& ownerName) {
    if (!ownerName)
        return QStringLiteral("Shared with you as view-only.");
    return QStringLiteral("%1 shared this with you as view-only.").arg(isolated(*ownerName));
}

QString wideHeaderSubtitle(const std::optional<Category>& activeGroup, const QDateTime& now) {
    if (!activeGroup || activeGroup->isMine())
        return formatDate(now, u"EEEE, MMM d");
    return sharedByLine(*activeGroup);
}

TaskCounts countTasks(const QList<Todo>& todos, const QDate& today) {
    TaskCounts counts;
    counts.total = int(todos.size());
    for (const Todo& todo : todos) {
        // A completed task is left out of dueToday even when it is due today, and open plus done
        // equals total.
        if (todo.completed()) {
            ++counts.done;
            continue;
        }
        ++counts.open;
        if (todo.dueDate() == today)
            ++counts.dueToday;
    }
    return counts;
}
