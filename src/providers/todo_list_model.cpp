// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/todo_list_model.h"

#include <QSet>
#include <utility>

TodoListModel::TodoListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int TodoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_todos.size());
}

QVariant TodoListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Todo& todo = m_todos.at(index.row());
    switch (role) {
    case TodoRole:
        return QVariant::fromValue(todo);
    case TodoIdRole:
        return todo.id();
    case Qt::DisplayRole:
    case TitleRole:
        return todo.title();
    case CompletedRole:
        return todo.completed();
    case UnsavedRole:
        return m_unsaved.value(todo.id());
    case ConflictRole:
        return m_conflicts.value(todo.id());
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoListModel::roleNames() const {
    return {
        {TodoRole, "todo"},           {TodoIdRole, "todoId"},   {TitleRole, "title"},
        {CompletedRole, "completed"}, {UnsavedRole, "unsaved"}, {ConflictRole, "conflicts"},
    };
}

Todo TodoListModel::todoAt(int row) const {
    return row >= 0 && row < m_todos.size() ? m_todos.at(row) : Todo();
}

int TodoListModel::rowOf(int todoId) const {
    for (int row = 0; row < m_todos.size(); ++row) {
        if (m_todos.at(row).id() == todoId)
            return row;
    }
    return -1;
}

void TodoListModel::setUnsaved(const QHash<int, QString>& unsaved) {
    setNotes(m_unsaved, unsaved, UnsavedRole);
}

void TodoListModel::setConflicts(const QHash<int, QVariantList>& conflicts) {
    setNotes(m_conflicts, conflicts, ConflictRole);
}

template <typename Note>
void TodoListModel::setNotes(QHash<int, Note>& notes, const QHash<int, Note>& wanted, int role) {
    if (wanted == notes)
        return;
    const QHash<int, Note> before = std::exchange(notes, wanted);
    for (int row = 0; row < m_todos.size(); ++row) {
        const int id = m_todos.at(row).id();
        if (before.value(id) != notes.value(id))
            emit dataChanged(index(row), index(row), {role});
    }
}

void TodoListModel::setTodos(const QList<Todo>& todos) {
    const int countBefore = int(m_todos.size());
    removeRowsMissingFrom(todos);

    // What is left is a subset of `todos`, perhaps in another order. Walk the wanted order and make
    // each row right: keep it, move it up from further down, or insert what is new.
    QSet<int> shownIds;
    shownIds.reserve(m_todos.size());
    for (const Todo& todo : std::as_const(m_todos))
        shownIds.insert(todo.id());

    int row = 0;
    while (row < todos.size()) {
        const Todo& wanted = todos.at(row);
        if (!shownIds.contains(wanted.id())) {
            int runEnd = row + 1;
            while (runEnd < todos.size() && !shownIds.contains(todos.at(runEnd).id()))
                ++runEnd;
            insertRun(row, todos, row, runEnd - row);
            row = runEnd;
            continue;
        }
        if (row >= m_todos.size() || m_todos.at(row).id() != wanted.id()) {
            int from = row + 1;
            while (from < m_todos.size() && m_todos.at(from).id() != wanted.id())
                ++from;
            if (from < m_todos.size()) {
                moveRow(from, row);
            } else {
                // The same id twice in `todos` with only one row for it: show the copy as new.
                insertRun(row, todos, row, 1);
                ++row;
                continue;
            }
        }
        if (m_todos.at(row) != wanted)
            replaceRow(row, wanted);
        ++row;
    }

    // Rows left over are extra copies of a repeated id that `todos` no longer repeats.
    if (m_todos.size() > todos.size()) {
        beginRemoveRows(QModelIndex(), int(todos.size()), int(m_todos.size()) - 1);
        m_todos.resize(todos.size());
        endRemoveRows();
    }

    if (m_todos.size() != countBefore)
        emit countChanged();
}

void TodoListModel::removeRowsMissingFrom(const QList<Todo>& todos) {
    QSet<int> wantedIds;
    wantedIds.reserve(todos.size());
    for (const Todo& todo : todos)
        wantedIds.insert(todo.id());

    // From the bottom up, one signal per contiguous block, so row numbers above stay valid.
    int row = int(m_todos.size()) - 1;
    while (row >= 0) {
        if (wantedIds.contains(m_todos.at(row).id())) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && !wantedIds.contains(m_todos.at(row - 1).id()))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        m_todos.remove(row, last - row + 1);
        endRemoveRows();
        --row;
    }
}

void TodoListModel::insertRun(int row, const QList<Todo>& todos, int from, int count) {
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_todos.insert(row + i, todos.at(from + i));
    endInsertRows();
}

void TodoListModel::moveRow(int from, int to) {
    // Moving down needs the destination below the row; only upward moves happen here (to < from).
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    m_todos.move(from, to);
    endMoveRows();
}

void TodoListModel::replaceRow(int row, const Todo& todo) {
    m_todos[row] = todo;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}
