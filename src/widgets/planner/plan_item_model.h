// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

// What one block or chip of the planner shows, worked out in C++ so that QML only places it.
struct PlanItemRow {
    QString key;  // the same task or event keeps its key from one plan to the next
    int day = 0;  // index into the plan's days
    int slot = 0; // position within its day's all-day row
    int lane = 0;
    int lanes = 1;
    double top = 0;
    double height = 0;
    bool showTime = false;
    int titleLines = 1;
    QString title;
    QString timeText;
    QColor color;
    bool late = false;
    bool running = false;
    bool approximate = false;
    bool completed = false;
    bool isEvent = false;
    bool canEdit = false;
    bool dragged = false;
    // Stands for the items of a crowded cluster that get no block of their own: "+N more".
    bool more = false;
    // A later occurrence of a repeating task: drawn lighter, never dragged.
    bool projected = false;
    int todoId = -1;
    QVariant todo;

    friend bool operator==(const PlanItemRow&, const PlanItemRow&) = default;
};

// The blocks (or all-day chips) of a week, one row each. A new plan changes only the rows that
// differ: rows that stay keep their place and their QML delegates, rows that went are removed and
// new ones are appended. Order plays no part in the drawing, since every row carries its position.
class PlanItemModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by WeekGridState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        DayRole,
        SlotRole,
        LaneRole,
        LanesRole,
        TopRole,
        HeightRole,
        ShowTimeRole,
        TitleLinesRole,
        TitleRole,
        TimeTextRole,
        ColorRole,
        LateRole,
        RunningRole,
        ApproximateRole,
        CompletedRole,
        IsEventRole,
        CanEditRole,
        DraggedRole,
        MoreRole,
        TodoIdRole,
        TodoRole,
        ProjectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const PlanItemRow& at(int row) const { return m_rows[row]; }
    Q_INVOKABLE int rowOf(const QString& key) const;
    // The row of a task's item, or -1.
    Q_INVOKABLE int rowOfTodo(int todoId) const;

    // Replaces the rows by `rows`, touching only what changed.
    void update(const QList<PlanItemRow>& rows);
    // Lets `place` move and size every row in place, and announces the rows whose place changed.
    // A zoom moves every block and nothing else, so it need not rebuild or compare whole rows.
    void relayout(const std::function<void(PlanItemRow&)>& place);

signals:
    void countChanged();

private:
    QList<PlanItemRow> m_rows;
};
