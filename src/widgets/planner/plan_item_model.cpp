// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plan_item_model.h"

#include <QSet>

// Holds the planner's rows and tells QML about changes in as few signals as it can. update() takes
// a complete new list, matches it to the stored rows by key, and removes, overwrites and appends
// in that order. relayout() leaves the set of rows alone and lets a callback alter them where they
// are. Both join neighbouring changed rows into one dataChanged range. Row numbers can shift after
// an update, so rowOf() and rowOfTodo() search the current list instead of relying on a stored
// index.
int PlanItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlanItemModel::data(const QModelIndex& index, int role) const {
    // An invalid or outdated index gets an empty QVariant instead of reading past the end of
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlanItemRow& row = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return row.key;
    case DayRole:
        return row.day;
    case SlotRole:
        return row.slot;
    case LaneRole:
        return row.lane;
    case LanesRole:
        return row.lanes;
    case TopRole:
        return row.top;
    case HeightRole:
        return row.height;
    case ShowTimeRole:
        return row.showTime;
    case TitleLinesRole:
        return row.titleLines;
    // Views that ask for the standard display text get the title as well.
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case TimeTextRole:
        return row.timeText;
    case ColorRole:
        return row.color;
    case LateRole:
        return row.late;
    case RunningRole:
        return row.running;
    case ApproximateRole:
        return row.approximate;
    case CompletedRole:
        return row.completed;
    case IsEventRole:
        return row.isEvent;
    case MoreRole:
        return row.more;
    case CanEditRole:
        return row.canEdit;
    case DraggedRole:
        return row.dragged;
    case TodoIdRole:
        return row.todoId;
    case ProjectedRole:
        return row.projected;
    case TodoRole:
        return row.todo;
    default:
        return {};
    }
}

// These are the names delegates use. Height and colour go out as blockHeight and itemColor, unlike
// the role names.
QHash<int, QByteArray> PlanItemModel::roleNames() const {
    return {
        {KeyRole, "key"},
        {ProjectedRole, "projected"},
        {DayRole, "day"},
        {SlotRole, "slot"},
        {LaneRole, "lane"},
        {LanesRole, "lanes"},
        {TopRole, "top"},
        {HeightRole, "blockHeight"},
        {ShowTimeRole, "showTime"},
        {TitleLinesRole, "titleLines"},
        {TitleRole, "title"},
        {TimeTextRole, "timeText"},
        {ColorRole, "itemColor"},
        {LateRole, "late"},
        {RunningRole, "running"},
        {ApproximateRole, "approximate"},
        {CompletedRole, "completed"},
        {IsEventRole, "isEvent"},
        {MoreRole, "more"},
        {CanEditRole, "canEdit"},
        {DraggedRole, "dragged"},
        {TodoIdRole, "todoId"},
        {TodoRole, "todo"},
    };
}

// Walks the rows one by one and returns -1 when no row has the key.
int PlanItemModel::rowOf(const QString& key) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return int(i);
    }
    return -1;
}

int PlanItemModel::rowOfTodo(int todoId) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].todoId == todoId && !m_rows[i].isEvent)
            return int(i);
    }
    return -1;
}

namespace {

// Lists the roles whose fields differ between two states of a row. The key is not compared,
// because update() pairs rows by equal keys.
QList<int> changedRoles(const PlanItemRow& a, const PlanItemRow& b) {
    QList<int> roles;
    auto check = [&roles](bool differs, int role) {
        if (differs)
            roles.append(role);
    };
    using R = PlanItemModel::Role;
    check(a.day != b.day, R::DayRole);
    check(a.slot != b.slot, R::SlotRole);
    check(a.lane != b.lane, R::LaneRole);
    check(a.lanes != b.lanes, R::LanesRole);
    check(a.top != b.top, R::TopRole);
    check(a.height != b.height, R::HeightRole);
    check(a.showTime != b.showTime, R::ShowTimeRole);
    check(a.titleLines != b.titleLines, R::TitleLinesRole);
    check(a.title != b.title, R::TitleRole);
    check(a.timeText != b.timeText, R::TimeTextRole);
    check(a.color != b.color, R::ColorRole);
    check(a.late != b.late, R::LateRole);
    check(a.running != b.running, R::RunningRole);
    check(a.approximate != b.approximate, R::ApproximateRole);
    check(a.completed != b.completed, R::CompletedRole);
    check(a.isEvent != b.isEvent, R::IsEventRole);
    check(a.more != b.more, R::MoreRole);
    check(a.canEdit != b.canEdit, R::CanEditRole);
    check(a.dragged != b.dragged, R::DraggedRole);
    check(a.todoId != b.todoId, R::TodoIdRole);
    check(a.todo != b.todo, R::TodoRole);
    return roles;
}

} // namespace

// Needs keys that are unique within `rows`, since the key alone decides whether a row is kept,
// removed or added. The stored order may differ from that of `rows`: kept rows stay in their
// sequence and new ones go to the end.
void PlanItemModel::update(const QList<PlanItemRow>& rows) {
    QHash<QString, qsizetype> wanted;
    wanted.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        wanted.insert(rows[i].key, i);

    // Remembered so that countChanged is sent once at the end, and not when as many rows came as
    // went.
    const int countBefore = count();
    // Remove the rows that went, in runs, from the back so the indexes ahead stay valid.
    for (qsizetype end = m_rows.size(); end > 0;) {
        if (wanted.contains(m_rows[end - 1].key)) {
            --end;
            continue;
        }
        // Widens the run towards the front. With a b c d e stored and c and d gone, e is kept,
        // begin drops from 3 to 2, and rows 2 to 3 leave in one step.
        qsizetype begin = end - 1;
        while (begin > 0 && !wanted.contains(m_rows[begin - 1].key))
            --begin;
        beginRemoveRows({}, int(begin), int(end - 1));
        m_rows.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }

    // Changed rows next to each other are announced together: a zoom changes every row at once.
    QSet<QString> kept;
    kept.reserve(m_rows.size());
    qsizetype runBegin = -1;
    QList<int> runRoles;
    // `end` is one past the run. If rows 2 to 4 changed and row 5 did not, closeRun(5) announces 2
    // to 4. Without an open run it does nothing, so it can be called after every unchanged row.
    auto closeRun = [&](qsizetype end) {
        if (runBegin < 0)
            return;
        emit dataChanged(index(int(runBegin)), index(int(end - 1)), runRoles);
        runBegin = -1;
        runRoles.clear();
    };
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // The lookup always finds its key, because the loop above removed the rows missing from
        // `wanted`.
        const PlanItemRow& fresh = rows[wanted.value(m_rows[i].key)];
        kept.insert(fresh.key);
        if (fresh == m_rows[i]) {
            closeRun(i);
            continue;
        }
        // Roles are merged over the whole run, so a row may be announced with a role that only its
        // neighbour changed. That costs a needless read but misses no listed role.
        for (int role : changedRoles(m_rows[i], fresh)) {
            if (!runRoles.contains(role))
                runRoles.append(role);
        }
        if (runBegin < 0)
            runBegin = i;
        // Overwritten before closeRun() sends the signal, so a delegate reading in response gets
        // the new values.
        m_rows[i] = fresh;
    }
    // A run that reaches the last row meets no unchanged row to end it, so it is closed here.
    closeRun(m_rows.size());

    QList<PlanItemRow> added;
    for (const PlanItemRow& row : rows) {
        if (!kept.contains(row.key))
            added.append(row);
    }
    if (!added.isEmpty()) {
        // The last index is inclusive: with 4 rows stored and 3 added, the range is 4 to 6.
        beginInsertRows({}, count(), count() + int(added.size()) - 1);
        m_rows.append(added);
        endInsertRows();
    }
    if (count() != countBefore)
        emit countChanged();
}

// `place` may change only the day, top, height, showTime, titleLines, timeText and dragged fields.
// A change to another field would be stored without being announced, and a new key would break the
// matching in update().
void PlanItemModel::relayout(const std::function<void(PlanItemRow&)>& place) {
    // Must name the same fields as the comparison below; a field added to one belongs in the other
    // too.
    static const QList<int> placeRoles{DayRole,        TopRole,      HeightRole, ShowTimeRole,
                                       TitleLinesRole, TimeTextRole, DraggedRole};
    qsizetype runBegin = -1;
    auto closeRun = [&](qsizetype end) {
        if (runBegin >= 0)
            emit dataChanged(index(int(runBegin)), index(int(end - 1)), placeRoles);
        runBegin = -1;
    };
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        PlanItemRow& row = m_rows[i];
        // A full copy is needed because `place` writes straight into the stored row.
        const PlanItemRow before = row;
        place(row);
        const bool moved = row.day != before.day || row.top != before.top || row.height != before.height ||
                           row.showTime != before.showTime || row.titleLines != before.titleLines ||
                           row.timeText != before.timeText || row.dragged != before.dragged;
        if (!moved) {
            closeRun(i);
        } else if (runBegin < 0) {
            // Only the first moved row sets the start; later ones extend the run until an unmoved
            // row or the end closes it. A zoom that moves all of 20 rows thus sends one signal for
            // 0 to 19.
            runBegin = i;
        }
    }
    closeRun(m_rows.size());
}
