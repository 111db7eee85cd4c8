// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_detail_facts.h"

#include "models/planning/schedule_deadlines.h"
#include "models/planning/schedule_duration.h"
#include "models/planning/schedule_week.h"
#include "models/records/colour_value.h"
#include "models/text/date_format.h"
#include "models/text/visible_text.h"

namespace {

// Words everything the detail view shows about one task, with the given moment used only to decide
// whether the task is late. The facts are filled field by field, and a field is left at its empty
// default when the task has nothing for it; the map then passes the same values on under text
// keys. Colours are handed over as text. Priority 3 is red, 1 is green and any other number is
// amber.
QString priorityColorFor(int priority) {
    if (priority == 3)
        return QStringLiteral("#f43f5e");
    if (priority == 1)
        return QStringLiteral("#10b981");
    return QStringLiteral("#f59e0b");
}

} // namespace

DetailFacts DetailFacts::of(const Todo& todo, const QDateTime& now) {
    DetailFacts facts;
    facts.priorityLabel = todo.priorityLabel();
    facts.priorityColor = priorityColorFor(todo.priority());
    facts.done = todo.completed();
    facts.viewOnly = !todo.canEdit();
    facts.title = todo.title();
    if (const std::optional<QString> owner = todo.ownerName(); owner && !owner->isEmpty())
        facts.addedBy = QStringLiteral("Added by %1").arg(isolated(*owner));
    // Name and colour are set together, so a task without a named group has neither.
    if (const std::optional<QString> group = todo.categoryName(); group && !group->isEmpty()) {
        facts.groupName = *group;
        facts.groupColor = colourValueName(todo.categoryColorValue());
    }
    // The line grows in steps, for example "Wed 5 Mar 2025", then " at 09:00" when a time is set,
    // then the late mark. Without a due date it stays empty and dueLate stays false.
    if (todo.hasDueDate()) {
        facts.due = formatDate(todo.dueDate(), u"EEE d MMM y");
        if (const std::optional<QString> time = todo.dueTimeLabel())
            facts.due += QStringLiteral(" at ") + *time;
        facts.dueLate = isLate(todo, now);
        if (facts.dueLate)
            facts.due += QStringLiteral("  ·  late");
    }
    facts.estimate = formatDuration(todo.estimatedMinutes());
    // A completed task has nothing left to finish, so the hint goes away even when the setting is
    // on.
    facts.finishesByItself = todo.autoComplete() && !todo.completed();
    if (const std::optional<TaskWindow> window = windowFor(todo)) {
        facts.when = formatDate(window->start(), u"EEE d MMM, HH:mm") + QStringLiteral(" to ") +
                     formatDate(window->end(), u"HH:mm");
        // Either flag alone marks the times as assumed, because the task itself did not state both
        // its start and its length.
        if (window->allDay() || window->assumedLength())
            facts.when += QStringLiteral("  (assumed)");
    }
    // Completions are listed only for a repeating task; a finished single task shows no history.
    if (todo.repeats()) {
        facts.repeat = todo.repeatLabel();
        if (todo.repeatsFromCompletion())
            facts.repeat += QStringLiteral("  ·  from completion");
        // Takes the first five labels, or all of them when there are fewer. They appear in the
        // order the task gives them, so the latest must come first there.
        facts.history = todo.completionLabels().mid(0, 5).join(QStringLiteral(", "));
    }
    facts.notes = todo.notes();
    const QList<Reminder> reminders = todo.reminders();
    for (int i = 0; i < reminders.size(); ++i) {
        // The label depends on the position and on the total, so adding or removing one reminder
        // can change the words of the others.
        facts.reminders.append(QVariantMap{
            {QStringLiteral("moment"), formatDate(reminders.at(i).remindAt(), u"EEE d MMM, HH:mm")},
            {QStringLiteral("label"), Reminder::labelFor(i, int(reminders.size()))}});
    }
    facts.canEdit = todo.canEdit();
    // Sharing asks for ownership while editing asks only for the right to edit, so the two can
    // differ for a task that belongs to somebody else.
    facts.canShare = todo.isMine();
    facts.toggleLabel = todo.completed() ? QStringLiteral("Reopen") : QStringLiteral("Mark done");
    return facts;
}

// The keys are matched by name at run time. A key renamed here still compiles, but a QML reader of
// the old name gets undefined.
QVariantMap DetailFacts::toMap() const {
    return {{QStringLiteral("priorityLabel"), priorityLabel},
            {QStringLiteral("priorityColor"), priorityColor},
            {QStringLiteral("done"), done},
            {QStringLiteral("viewOnly"), viewOnly},
            {QStringLiteral("title"), title},
            {QStringLiteral("addedBy"), addedBy},
            {QStringLiteral("groupName"), groupName},
            {QStringLiteral("groupColor"), groupColor},
            {QStringLiteral("due"), due},
            {QStringLiteral("dueLate"), dueLate},
            {QStringLiteral("estimate"), estimate},
            {QStringLiteral("finishesByItself"), finishesByItself},
            {QStringLiteral("when"), when},
            {QStringLiteral("repeat"), repeat},
            {QStringLiteral("history"), history},
            {QStringLiteral("notes"), notes},
            {QStringLiteral("reminders"), reminders},
            {QStringLiteral("canEdit"), canEdit},
            {QStringLiteral("canShare"), canShare},
            {QStringLiteral("toggleLabel"), toggleLabel}};
}
