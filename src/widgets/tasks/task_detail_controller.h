// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TodoProvider;

// What the task detail shows and does for one task. It follows the store: every change of the store
// looks the task up again by id, and the task as it was given stands in when the store has it no more
// (right after a delete).
class TaskDetailController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant todo READ todo WRITE setTodo NOTIFY changed)
    Q_PROPERTY(QVariant current READ current NOTIFY changed)
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)

public:
    explicit TaskDetailController(QObject* parent = nullptr);
    TaskDetailController(TodoProvider* store, QObject* parent = nullptr);

    QVariant todo() const;
    void setTodo(const QVariant& todo);
    QVariant current() const;
    Todo currentTodo() const;
    QVariantMap facts() const;
    bool deleting() const { return m_deleting; }

    // "Mark done" / "Reopen".
    Q_INVOKABLE void toggle();
    // After the dialog's yes: deletes, and asks to close once the service agreed.
    Q_INVOKABLE void deleteTask();

signals:
    void changed();
    void closeRequested();

private:
    QCoro::Task<> deleteAndClose();

    QPointer<TodoProvider> m_store;
    std::optional<Todo> m_given;
    bool m_deleting = false;
};
