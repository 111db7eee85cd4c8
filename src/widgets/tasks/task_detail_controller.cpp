// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_detail_controller.h"

#include "brenu_app.h"
#include "platform/log_categories.h"
#include "providers/todo_provider.h"
#include "task_detail_facts.h"

// Serves one task to the detail view and carries out its two actions. The task as given is kept,
// and each read asks the store for its current copy by id, so nothing has to be refreshed by hand:
// the store's change signal is passed on and bound properties read again. Without a running app
// there is no store; the given task is then still shown, but toggling and deleting do nothing.
TaskDetailController::TaskDetailController(QObject* parent)
    : TaskDetailController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr, parent) {}

TaskDetailController::TaskDetailController(TodoProvider* store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, &TaskDetailController::changed);
}

QVariant TaskDetailController::todo() const {
    return m_given ? QVariant::fromValue(*m_given) : QVariant();
}

// A null variant, or one that holds no task, clears the detail. The signal goes out even when the
// same task is set again.
void TaskDetailController::setTodo(const QVariant& todo) {
    if (todo.canConvert<Todo>() && !todo.isNull())
        m_given = todo.value<Todo>();
    else
        m_given.reset();
    emit changed();
}

Todo TaskDetailController::currentTodo() const {
    if (!m_given)
        return Todo();
    const std::optional<Todo> loaded = m_store ? m_store->loadedTodo(m_given->id()) : std::nullopt;
    return loaded.value_or(*m_given);
}

QVariant TaskDetailController::current() const {
    return m_given ? QVariant::fromValue(currentTodo()) : QVariant();
}

QVariantMap TaskDetailController::facts() const {
    if (!m_given)
        return {};
    return DetailFacts::of(currentTodo(), QDateTime::currentDateTime()).toMap();
}

void TaskDetailController::toggle() {
    if (!m_given || !m_store)
        return;
    m_store->toggle(currentTodo()); // never fails; undoes itself when refused
}

void TaskDetailController::deleteTask() {
    // A second call while a delete is under way is dropped. The right to edit is read from the
    // store's copy, so a change made since the task was given counts.
    if (!m_given || !m_store || m_deleting || !currentTodo().canEdit())
        return;
    deleteAndClose();
}

QCoro::Task<> TaskDetailController::deleteAndClose() {
    // The controller can be destroyed while the delete is awaited. The guarded pointer turns null
    // then, and no member is touched after the wait until it has been checked.
    QPointer<TaskDetailController> self(this);
    // Set before the first wait, so that a repeated deleteTask() already finds it.
    m_deleting = true;
    emit changed();
    bool deleted = false;
    try {
        co_await m_store->deleteTodo(m_given->id());
        deleted = true;
    } catch (const std::exception& failure) {
        // The detail goes on showing the task as given; the next load brings it back if it exists.
        qCDebug(lcApp).noquote() << QStringLiteral("Deleting a task failed: ") +
                                        QString::fromUtf8(failure.what());
    }
    if (!self)
        co_return;
    m_deleting = false;
    emit changed();
    if (deleted)
        emit closeRequested();
}
