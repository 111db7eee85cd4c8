// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"
#include "providers/keyed_rows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

// The tasks a list shows, as rows keyed by task id. setTodos() works out the difference to the
// rows already shown and reports only that: rows that left, rows that arrived, rows that moved and
// rows whose task changed. A 15-second poll that changes nothing therefore redraws nothing, and a
// view keeps its scroll position and delegates across reloads.
struct TodoIdOf {
    int operator()(const Todo& todo) const { return todo.id(); }
};

class TodoListModel : public KeyedRows<Todo, int, TodoIdOf> {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        TodoRole = Qt::UserRole + 1, // the whole Todo gadget
        TodoIdRole,
        TitleRole,
        CompletedRole,
        // The sentence of a change the service has not taken yet; empty when all is saved.
        UnsavedRole,
        // One note per field the user changed whose value was kept from another device: a list of
        // {field, message}; empty otherwise.
        ConflictRole,
    };
    Q_ENUM(Role)

    explicit TodoListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<Todo> todos() const { return m_rows; }
    // The task at `row`; a default Todo outside the rows.
    Q_INVOKABLE Todo todoAt(int row) const;
    // The row of the first task with this id, or -1.
    Q_INVOKABLE int rowOf(int todoId) const;

    // Makes the rows show `todos`, in that order, with the fewest row signals.
    void setTodos(const QList<Todo>& todos);
    // The tasks, by id, whose last change is not saved, each with its sentence.
    void setUnsaved(const QHash<int, QString>& unsaved);
    void setConflicts(const QHash<int, QVariantList>& conflicts);

signals:
    void countChanged();

private:
    // Replaces one of the notes kept beside the rows, and tells the rows whose note changed.
    template <typename Note> void setNotes(QHash<int, Note>& notes, const QHash<int, Note>& wanted, int role);

    QHash<int, QString> m_unsaved;
    QHash<int, QVariantList> m_conflicts;
};
