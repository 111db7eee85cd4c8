// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"
#include "schedule_plan.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>

// One slice of the coming hours, naming the task to work on during it.
class NowSlice {
    Q_GADGET
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)
    Q_PROPERTY(Todo todo READ todo CONSTANT)
    Q_PROPERTY(TaskWindow window READ window CONSTANT)
    Q_PROPERTY(int moreRunning READ moreRunning CONSTANT)

public:
    NowSlice() = default;
    NowSlice(QDateTime start, QDateTime end, Todo todo, TaskWindow window, int moreRunning)
        : m_start(std::move(start))
        , m_end(std::move(end))
        , m_todo(std::move(todo))
        , m_window(std::move(window))
        , m_moreRunning(moreRunning) {}

    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    const Todo& todo() const { return m_todo; }
    const TaskWindow& window() const { return m_window; }
    // How many other open tasks have a window that is open at `start`.
    int moreRunning() const { return m_moreRunning; }

private:
    QDateTime m_start;
    QDateTime m_end;
    Todo m_todo;
    TaskWindow m_window;
    int m_moreRunning = 0;
};

Q_DECLARE_METATYPE(NowSlice)

// Cuts the 18 hours after `now` into consecutive slices; each names, of the open tasks whose window
// is open at the slice's start, the one whose deadline comes first. At most 24 slices, in time
// order; where no task is open there is a gap, and the last slice may end after the 18 hours.
QList<NowSlice> nowSlices(const QList<Todo>& todos, const QDateTime& now);
