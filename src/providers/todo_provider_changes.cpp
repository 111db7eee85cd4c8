// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task store's changes of tasks: each is made in the local copy and its outbox, shown at
// once, becomes a step of the history, and goes to the service with the next round; and what
// the user does about a change the service refused or another device changed too.

#include "models/text/visible_text.h"
#include "providers/change_steps.h"
#include "providers/copy_reading.h"
#include "providers/todo_provider.h"
#include "services/net/api_exception.h"
#include "services/net/wire_format.h"
#include "services/sync/local_edits.h"
#include "services/sync/sync_engine.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>

namespace {

const QString todoKind = QStringLiteral("todo");

} // namespace

std::function<QCoro::Task<>()> TodoProvider::reloader() {
    return [store = QPointer<TodoProvider>(this)]() -> QCoro::Task<> {
        if (store)
            co_await store->load();
    };
}

QJsonObject TodoProvider::newTaskRecord(const QJsonObject& fields) const {
    QJsonObject record{{QStringLiteral("access"), QStringLiteral("owner")},
                       {QStringLiteral("attachments"), QJsonArray()},
                       {QStringLiteral("completed"), false},
                       {QStringLiteral("completions"), QJsonArray()},
                       {QStringLiteral("is_shared"), false},
                       {QStringLiteral("later_occurrences"), QJsonArray()},
                       {QStringLiteral("owner_name"), QJsonValue::Null},
                       {QStringLiteral("priority"), 2},
                       {QStringLiteral("recurrence_from"), QStringLiteral("due")},
                       {QStringLiteral("reminders"), QJsonArray()},
                       {QStringLiteral("share_count"), 0}};
    record = withFieldsApplied(todoKind, record, fields);
    if (const QJsonValue group = fields.value(QStringLiteral("category")); group.isDouble()) {
        if (const auto category = knownCategory(group.toInt())) {
            record.insert(QStringLiteral("category_name"), category->name());
            record.insert(QStringLiteral("category_color"), category->color());
        }
    }
    return record;
}

QCoro::Task<> TodoProvider::addTodo(NewTodo todo) {
    // Said at once, in the service's words, rather than parked on a row with no title.
    if (withoutHiddenControls(todo.title).trimmed().isEmpty())
        throw ApiException(QStringLiteral("Give the task a title."));
    const QJsonObject fields = todo_requests::createTodoBody(todo).toObject();
    createLocally(todoKind, newTaskRecord(fields), fields, QStringLiteral("Add %1"));
    co_return;
}

QCoro::Task<> TodoProvider::editTodo(int id, TodoChanges changes) {
    changes.completed = std::nullopt;
    updateLocally(todoKind, id, todo_requests::updateTodoBody(changes).toObject(), QStringLiteral("Edit %1"));
    co_return;
}

QCoro::Task<> TodoProvider::deleteTodo(int id) {
    removeLocally(todoKind, id, QStringLiteral("Delete %1"));
    co_return;
}

QCoro::Task<> TodoProvider::toggle(Todo todo) {
    if (!todo.canEdit() || !knownTodo(todo.id()))
        co_return;
    TodoChanges changes;
    changes.completed = !todo.completed();
    // A repeating task names the occurrence it ticks: sent again after a failure, or from another
    // device meanwhile, the tick then moves the task on once.
    if (*changes.completed && todo.repeats() && todo.hasDueDate())
        changes.occurrence = todo.dueDate();
    updateLocally(todoKind, todo.id(), todo_requests::updateTodoBody(changes).toObject(),
                  *changes.completed ? QStringLiteral("Tick %1") : QStringLiteral("Untick %1"));
}

QCoro::Task<> TodoProvider::reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes) {
    if (!todo.canEdit())
        co_return;
    TodoChanges changes;
    changes.dueDate = when.date();
    changes.dueTime = wire::clockTime(when);
    changes.estimatedMinutes = estimatedMinutes; // none leaves the key out: the old estimate stays
    const Todo shown = knownTodo(todo.id()).value_or(todo.openOccurrence());
    const bool moving = shown.dueDate() != when.date() || shown.dueTimeLabel() != changes.dueTime;
    updateLocally(todoKind, todo.id(), todo_requests::updateTodoBody(changes).toObject(),
                  moving ? QStringLiteral("Move %1") : QStringLiteral("Resize %1"));
}

QCoro::Task<> TodoProvider::retrySave(int todoId) {
    retryRefused(todoKind, todoId);
    co_return;
}

void TodoProvider::discardUnsaved(int todoId) {
    // Every waiting change of the task goes at once; the round after brings it as the service has it.
    discardRefused(todoKind, todoId);
}

QCoro::Task<> TodoProvider::restoreTodo(int id) {
    co_await restoreLocally(todoKind, id, QStringLiteral("Restore %1"));
}

QVariantList TodoProvider::refusalList() const {
    QVariantList found;
    if (!sync())
        return found;
    const LocalStore& store = *sync()->store();
    QSet<QPair<QString, qint64>> listed;
    for (const OutboxOperation& operation : store.outbox()) {
        if (!operation.parked || listed.contains({operation.kind, operation.target}))
            continue;
        listed.insert({operation.kind, operation.target});
        const auto shown = store.record(operation.kind, operation.target)
                               ? store.record(operation.kind, operation.target)
                               : store.base(operation.kind, operation.target);
        found.append(QVariantMap{
            {QStringLiteral("key"), QStringLiteral("%1:%2").arg(operation.kind).arg(operation.target)},
            {QStringLiteral("kind"), operation.kind},
            {QStringLiteral("id"), operation.target},
            {QStringLiteral("name"),
             withoutHiddenControls(shown ? copy_reading::recordName(*shown) : QString())},
            {QStringLiteral("sentence"), operation.lastError},
            {QStringLiteral("dependents"),
             int(store.dependentsOf(operation.kind, operation.target).size())}});
    }
    return found;
}

void TodoProvider::retryRefused(QString kind, qint64 id) {
    if (sync())
        changeLocally([&] { sync()->retry(kind, id); });
}

void TodoProvider::discardRefused(QString kind, qint64 id) {
    if (sync())
        changeLocally([&] { sync()->discard(kind, id); });
}

void TodoProvider::keepMine(QString kind, qint64 id, QString field) {
    if (sync())
        changeLocally([&] { sync()->keepMine(kind, id, field); });
}

void TodoProvider::dismissConflict(QString kind, qint64 id, QString field) {
    if (sync())
        sync()->dismissConflict(kind, id, field);
}
