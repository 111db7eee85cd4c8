// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/todo_list_model.h"

#include <utility>

// Serves tasks to views by role, and beside the rows keeps two tables of notes, the unsaved
// sentences and the conflicts, looked up by task id whenever a view asks. setTodos() leaves the
// row changes to syncRows(), while setNotes() swaps a whole table and signals the rows whose note
// differs. Since notes are keyed by id, a moved row keeps its note, and a note whose task has no
// row waits until the table is replaced.
TodoListModel::TodoListModel(QObject* parent)
    : KeyedRows(parent) {}

QVariant TodoListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Todo& todo = m_rows.at(index.row());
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
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Todo();
}

int TodoListModel::rowOf(int todoId) const {
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id() == todoId)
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
    // Swapped before any signal goes out, because a view may call data() from inside dataChanged
    // and must read the new note.
    const QHash<int, Note> before = std::exchange(notes, wanted);
    for (int row = 0; row < m_rows.size(); ++row) {
        const int id = m_rows.at(row).id();
        // A missing id reads as an empty note, so a note that went counts as a change. From {1:
        // "a", 2: "b"} to {2: "b", 3: "c"}, rows 1 and 3 are signalled and row 2 is not.
        if (before.value(id) != notes.value(id))
            emit dataChanged(index(row), index(row), {role});
    }
}

void TodoListModel::setTodos(const QList<Todo>& todos) {
    if (syncRows(todos))
        emit countChanged();
}
