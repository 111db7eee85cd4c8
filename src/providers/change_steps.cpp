// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/change_steps.h"

#include "models/records/parse_exception.h"
#include "providers/copy_reading.h"
#include "services/net/todo_requests.h"
#include "services/sync/sync_engine.h"

#include <QPointer>
#include <algorithm>

namespace change_steps {

namespace {

// Builds the undo and redo of changes to tasks and groups. The four public builders pair the
// coroutines change(), remove() and restore() in opposite directions and store copies of the
// records in each step. When a step runs, it waits for a round, finds the engine, translates
// temporary ids to the service's, queues its change and waits for another round. change() and
// remove() first compare the copy with the record the step expects, and a difference ends the step
// with ChangeConflict.
constexpr qsizetype kLongestName = 40;
const QString todoKind = QStringLiteral("todo");

// Converted to UTC and sorted, so that the same moments compare equal whatever their order or time
// zone.
QList<QDateTime> reminderTimes(const Todo& todo) {
    QList<QDateTime> times;
    for (const Reminder& reminder : todo.reminders())
        times.append(reminder.remindAt().toUTC());
    std::sort(times.begin(), times.end());
    return times;
}

// What to send so that `current` becomes `target` again: only the fields that differ.
TodoChanges changesToMatch(const Todo& current, const Todo& target) {
    TodoChanges changes;
    if (current.title() != target.title())
        changes.title = target.title();
    if (current.notes() != target.notes())
        changes.notes = target.notes();
    if (current.category() != target.category()) {
        changes.categoryId = target.category();
        // An empty group alone would look like a field left untouched. Going from group 7 to none
        // leaves categoryId empty and sets clearCategory; the other clear flags work the same way.
        changes.clearCategory = !target.category();
    }
    if (current.priority() != target.priority())
        changes.priority = target.priority();
    if (current.dueDate() != target.dueDate()) {
        if (target.hasDueDate())
            changes.dueDate = target.dueDate();
        changes.clearDueDate = !target.hasDueDate();
    }
    if (current.dueTimeLabel() != target.dueTimeLabel()) {
        changes.dueTime = target.dueTimeLabel();
        changes.clearDueTime = !target.dueTimeLabel();
    }
    if (current.estimatedMinutes() != target.estimatedMinutes()) {
        changes.estimatedMinutes = target.estimatedMinutes();
        changes.clearEstimate = !target.estimatedMinutes();
    }
    if (current.autoComplete() != target.autoComplete())
        changes.autoComplete = target.autoComplete();
    if (current.completed() != target.completed())
        changes.completed = target.completed();
    // The whole list is sent, not the single reminder that differs; an empty list stands for a
    // task that had none.
    if (reminderTimes(current) != reminderTimes(target))
        changes.reminderTimes = reminderTimes(target);
    // The rule and what it counts from travel together: a difference in either sends both, with
    // the user's time zone.
    if (current.recurrence() != target.recurrence() || current.recurrenceFrom() != target.recurrenceFrom()) {
        changes.recurrence = target.recurrence();
        changes.clearRecurrence = !target.recurrence();
        changes.recurrenceFrom = target.recurrenceFrom();
        changes.timeZone = userTimeZoneName();
    }
    return changes;
}

bool isTask(const StepRecord& record) {
    return record.kind == todoKind;
}

QString nameOf(const StepRecord& record) {
    return copy_reading::recordName(record.fields);
}

// The name comes from the step's own fields, as the copy may no longer hold the record.
QString noLongerThere(const StepRecord& record) {
    return isTask(record) ? QStringLiteral("%1 is no longer there.").arg(quoted(nameOf(record)))
                          : QStringLiteral("The group %1 is no longer there.").arg(quoted(nameOf(record)));
}

// The engine a step works on; gone once the account signed out, when nothing is left to change.
SyncEngine& engineOf(const QPointer<SyncEngine>& engine, const StepRecord& record) {
    // The pointer turns null when the engine is destroyed. Throwing a conflict, not another error,
    // makes the history drop the step instead of offering it again.
    if (!engine)
        throw ChangeConflict(noLongerThere(record));
    return *engine;
}

// `record` with the ids the service has given since for what was made here: its own, its group's.
QJsonObject withServiceIds(SyncEngine& engine, const StepRecord& record) {
    // Done each time a step runs, because a round may have replaced a temporary id since the step
    // was recorded.
    QJsonObject fields = engine.store()->withAssignedIds(record.kind, record.fields);
    fields.insert(QStringLiteral("id"),
                  engine.currentId(record.kind, record.fields.value(QStringLiteral("id")).toInteger()));
    return fields;
}

bool sameContent(const QString& kind, const QJsonObject& a, const QJsonObject& b) {
    try {
        return kind == todoKind ? sameTaskContent(Todo::fromJson(a), Todo::fromJson(b))
                                : sameGroupContent(Category::fromJson(a), Category::fromJson(b));
    } catch (const ParseException&) {
        // A record that cannot be read counts as different, so the step stops with a conflict
        // rather than writing over it.
        return false;
    }
}

// The record as the copy has it now, which must still be `expected`.
QJsonObject checked(SyncEngine& engine, const StepRecord& expected) {
    // Translated before the lookup and the comparison: both go by id, and a temporary one would
    // make an unchanged record look missing or changed.
    const QJsonObject wanted = withServiceIds(engine, expected);
    const std::optional<QJsonObject> current =
        engine.store()->record(expected.kind, wanted.value(QStringLiteral("id")).toInteger());
    if (!current)
        throw ChangeConflict(noLongerThere(expected));
    if (!sameContent(expected.kind, *current, wanted))
        throw ChangeConflict(QStringLiteral("%1 was changed elsewhere since, so it was left as it is.")
                                 .arg(quoted(nameOf(expected))));
    // The copy's present fields are returned, not the recorded ones, so the update is worked out
    // against what is there now.
    return *current;
}

// The update that makes `current` into `target`.
QJsonObject fieldsToMatch(const QString& kind, const QJsonObject& current, const QJsonObject& target) {
    if (kind == todoKind)
        return todo_requests::updateTodoBody(changesToMatch(Todo::fromJson(current), Todo::fromJson(target)))
            .toObject();
    // A group's name, colour and parent are sent together whether they differ or not, so `current`
    // matters for tasks alone.
    const Category group = Category::fromJson(target);
    return todo_requests::updateCategoryBody(group.name(), group.color(), group.parent()).toObject();
}

// Brings the record from `from` to `to`. The parameters are taken by value because the coroutine
// outlives the call that started it and needs its own copies across the waits.
QCoro::Task<> change(QPointer<SyncEngine> engine, StepRecord from, StepRecord to, Settle settle) {
    co_await settle();
    // Fetched after the wait, during which a sign-out may have destroyed the engine. The reference
    // is not used past the next wait for the same reason.
    SyncEngine& sync = engineOf(engine, from);
    const QJsonObject current = checked(sync, from);
    const qint64 id = current.value(QStringLiteral("id")).toInteger();
    // No wait lies between the check and this update, so no round handled by the same event loop
    // can slip in between them.
    sync.update(from.kind, id, fieldsToMatch(from.kind, current, withServiceIds(sync, to)));
    co_await settle();
}

QCoro::Task<> remove(QPointer<SyncEngine> engine, StepRecord expected, Settle settle) {
    co_await settle();
    SyncEngine& sync = engineOf(engine, expected);
    const QJsonObject current = checked(sync, expected);
    // Uses the id found in the copy, which is the service's once it has given one.
    sync.remove(expected.kind, current.value(QStringLiteral("id")).toInteger());
    co_await settle();
}

QCoro::Task<> restore(QPointer<SyncEngine> engine, StepRecord record, Settle settle) {
    co_await settle();
    SyncEngine& sync = engineOf(engine, record);
    // There is no checked() here, since the record is expected to be gone from the copy. The
    // recorded fields, with their ids brought up to date, are what the engine gets to put back.
    const QJsonObject shown = withServiceIds(sync, record);
    sync.restore(record.kind, shown.value(QStringLiteral("id")).toInteger(), shown);
    co_await settle();
}

} // namespace

QString quoted(const QString& name) {
    // A name of exactly 40 characters stays whole; one of 41 keeps its first 39 and gets an
    // ellipsis, 40 in all.
    const QString shown = name.size() > kLongestName ? name.left(kLongestName - 1) + QChar(0x2026) : name;
    return QStringLiteral("'%1'").arg(shown);
}

bool sameTaskContent(const Todo& a, const Todo& b) {
    // Used by checked() to decide whether a step still applies: a field missing from this list
    // could change elsewhere without stopping an undo.
    return a.id() == b.id() && a.title() == b.title() && a.notes() == b.notes() &&
           a.category() == b.category() && a.priority() == b.priority() && a.dueDate() == b.dueDate() &&
           a.dueTimeLabel() == b.dueTimeLabel() && a.estimatedMinutes() == b.estimatedMinutes() &&
           a.autoComplete() == b.autoComplete() && a.completed() == b.completed() &&
           reminderTimes(a) == reminderTimes(b) && a.recurrence() == b.recurrence() &&
           a.recurrenceFrom() == b.recurrenceFrom();
}

bool sameGroupContent(const Category& a, const Category& b) {
    return a.id() == b.id() && a.name() == b.name() && a.color() == b.color() && a.parent() == b.parent();
}

ChangeStep recordChanged(QString text, StepRecord before, StepRecord after, SyncEngine* engine,
                         Settle settle) {
    // The step may be kept longer than the engine lives, so the functions capture this guarded
    // pointer and not the plain one.
    const QPointer<SyncEngine> sync(engine);
    // The record expected and the record wanted swap places. For a title changed from A to B, undo
    // requires B and writes A, and redo requires A and writes B.
    return {std::move(text), [=] { return change(sync, after, before, settle); },
            [=] { return change(sync, before, after, settle); }};
}

ChangeStep recordCreated(QString text, StepRecord created, SyncEngine* engine, Settle settle) {
    const QPointer<SyncEngine> sync(engine);
    // Redo restores the same record instead of making a second one, so its id can still be
    // followed by the next undo.
    return {std::move(text), [=] { return remove(sync, created, settle); },
            [=] { return restore(sync, created, settle); }};
}

ChangeStep recordDeleted(QString text, StepRecord deleted, SyncEngine* engine, Settle settle) {
    const QPointer<SyncEngine> sync(engine);
    // The mirror of recordCreated(). After an undo, redo deletes again only if the record still
    // matches `deleted`.
    return {std::move(text), [=] { return restore(sync, deleted, settle); },
            [=] { return remove(sync, deleted, settle); }};
}

ChangeStep recordRestored(QString text, StepRecord restored, SyncEngine* engine, Settle settle) {
    const QPointer<SyncEngine> sync(engine);
    // The same pair as for a new record, because both changes end with the record present in the
    // copy.
    return {std::move(text), [=] { return remove(sync, restored, settle); },
            [=] { return restore(sync, restored, settle); }};
}

} // namespace change_steps
