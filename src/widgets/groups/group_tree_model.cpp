// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "group_tree_model.h"

#include <QColor>

namespace {

// Feeds the group rows to QML and turns each new input into small row changes. Each setter stores
// its value and calls rebuild(), which converts the QVariant inputs, computes the full row list
// and passes it to applyRows(). That function matches old and new rows by keyOf() and uses
// sameLook() to find kept rows that need a redraw. data() then answers from the stored rows, with
// the kind given as a string. inputsChanged is shared by the input properties and comes after the
// rows are up to date.
QString kindName(GroupTreeRow::Kind kind) {
    switch (kind) {
    case GroupTreeRow::Kind::AllGroups:
        return QStringLiteral("all");
    case GroupTreeRow::Kind::NoGroupsLine:
        return QStringLiteral("none");
    case GroupTreeRow::Kind::SharedHeading:
        return QStringLiteral("heading");
    case GroupTreeRow::Kind::Group:
        break;
    }
    return QStringLiteral("group");
}

// Rows without a group share the id -1; their kind keeps their keys apart, as each such kind
// occurs at most once in a list.
int idOf(const GroupTreeRow& row) {
    return row.group ? row.group->id() : -1;
}

// What identifies a row across rebuilds: its kind and, for a group, the group's id.
QPair<int, int> keyOf(const GroupTreeRow& row) {
    return {int(row.kind), idOf(row)};
}

// Everything a row or its sheet shows, to tell a changed row from an unchanged one. The whole group
// record takes part, so a new share count or owner name reaches an open sheet too.
bool sameLook(const GroupTreeRow& a, const GroupTreeRow& b) {
    return a.kind == b.kind && a.group == b.group && a.depth == b.depth && a.selected == b.selected &&
           a.collapsed == b.collapsed && a.hasChildren == b.hasChildren && a.canToggle == b.canToggle &&
           a.total == b.total;
}

} // namespace

GroupTreeModel::GroupTreeModel(QObject* parent)
    : QAbstractListModel(parent) {}

void GroupTreeModel::setGroups(const QVariantList& groups) {
    m_groups = groups;
    rebuild();
}

void GroupTreeModel::setActiveId(const QVariant& id) {
    m_activeId = id;
    rebuild();
}

void GroupTreeModel::setCollapsed(const QVariantList& ids) {
    m_collapsed = ids;
    rebuild();
}

void GroupTreeModel::setWithAllGroupsRow(bool with) {
    m_withAllGroupsRow = with;
    rebuild();
}

void GroupTreeModel::rebuild() {
    QList<Category> groups;
    for (const QVariant& value : std::as_const(m_groups)) {
        // Entries that hold no Category are skipped, so they leave no blank row.
        if (value.canConvert<Category>())
            groups.append(value.value<Category>());
    }
    QSet<int> folded;
    for (const QVariant& id : std::as_const(m_collapsed))
        folded.insert(id.toInt());
    // Both an unset QVariant and a null from QML mean that no single group is active.
    const std::optional<int> active =
        m_activeId.isValid() && !m_activeId.isNull() ? std::optional(m_activeId.toInt()) : std::nullopt;
    QList<GroupTreeRow> rows = groupTreeRows(groups, active, folded, m_withAllGroupsRow);

    applyRows(rows);
    emit inputsChanged();
}

// Works in two passes: rows that went are removed first, then the new list is walked from the
// front, inserting, moving or updating until position `at` matches. From A B C D to A D B E, C is
// removed, D moves ahead of B and E is inserted at 3. Keys must be unique within `rows`.
void GroupTreeModel::applyRows(const QList<GroupTreeRow>& rows) {
    // Folding, unfolding or adding a group changes only the rows involved, so the list keeps its
    // delegates and its scroll position.
    QSet<QPair<int, int>> wanted;
    for (const GroupTreeRow& row : rows)
        wanted.insert(keyOf(row));
    // Goes from the back, so a removal does not shift the indexes still to be visited.
    int row = int(m_rows.size()) - 1;
    while (row >= 0) {
        if (wanted.contains(keyOf(m_rows[row]))) {
            --row;
            continue;
        }
        const int last = row;
        // Extends the run downwards, so neighbouring rows leave in one removal; `row` ends as its
        // first index and `last` stays its last.
        while (row > 0 && !wanted.contains(keyOf(m_rows[row - 1])))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        m_rows.remove(row, last - row + 1);
        endRemoveRows();
        --row;
    }

    // Taken after the removals, so it holds just the keys that are in both lists.
    QSet<QPair<int, int>> shown;
    for (const GroupTreeRow& existing : std::as_const(m_rows))
        shown.insert(keyOf(existing));
    int at = 0;
    while (at < rows.size()) {
        if (!shown.contains(keyOf(rows[at]))) {
            int runEnd = at + 1;
            // Gathers new neighbours into one insertion. Qt expects an inclusive last row, hence
            // runEnd - 1.
            while (runEnd < rows.size() && !shown.contains(keyOf(rows[runEnd])))
                ++runEnd;
            beginInsertRows(QModelIndex(), at, runEnd - 1);
            for (int i = at; i < runEnd; ++i)
                m_rows.insert(i, rows[i]);
            endInsertRows();
            at = runEnd;
            continue;
        }
        if (keyOf(m_rows[at]) != keyOf(rows[at])) {
            int from = at + 1;
            // Needs no bounds check: the key is in `shown` and the rows before `at` are already
            // matched to other keys, so the row must lie further back.
            while (keyOf(m_rows[from]) != keyOf(rows[at]))
                ++from;
            // `from` is always greater than `at`, which makes this a valid upward move for Qt;
            // moving a row onto itself would be refused.
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), at);
            m_rows.move(from, at);
            endMoveRows();
        }
        // Equal keys only mean the same row. Its name, depth or total may still differ, and a
        // freshly moved row is checked here as well.
        if (!sameLook(m_rows[at], rows[at])) {
            m_rows[at] = rows[at];
            emit dataChanged(index(at), index(at));
        }
        ++at;
    }
}

int GroupTreeModel::rowCount(const QModelIndex& parent) const {
    // A list has no children below its rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GroupTreeModel::data(const QModelIndex& index, int role) const {
    // Turns away an index that is out of range or belongs to another model before m_rows is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GroupTreeRow& row = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case GroupIdRole:
        return row.group ? QVariant(row.group->id()) : QVariant();
    case NameRole:
        return row.group ? row.group->name() : QString();
    case ColorRole:
        return row.group ? QColor::fromRgba(row.group->colorValue()) : QColor();
    case DepthRole:
        return row.depth;
    case SelectedRole:
        return row.selected;
    case CollapsedRole:
        return row.collapsed;
    case ShowToggleRole:
        // Both conditions count: a shared group can have children but has canToggle false, so it
        // shows no button.
        return row.hasChildren && row.canToggle;
    case TotalRole:
        return row.total;
    case AccessMarkRole:
        return row.group ? int(accessMarkFor(*row.group)) : 0;
    case CategoryRole:
        return row.group ? QVariant::fromValue(*row.group) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupTreeModel::roleNames() const {
    return {{KindRole, "kind"},           {GroupIdRole, "groupId"},
            {NameRole, "name"},           {ColorRole, "groupColor"},
            {DepthRole, "depth"},         {SelectedRole, "selected"},
            {CollapsedRole, "collapsed"}, {ShowToggleRole, "showToggle"},
            {TotalRole, "total"},         {AccessMarkRole, "accessMark"},
            {CategoryRole, "category"}};
}
