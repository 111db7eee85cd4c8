/*
 * Presents the group tree to QML as a flat list of rows. Each setter stores its input and calls
 * rebuild(), which has groupTreeRows() work out all rows afresh and then either resets the model
 * or updates the rows in place. data() answers from those stored rows alone, so nothing is
 * computed from the raw inputs while a view is reading.
 */
#include "group_tree_model.h"

#include <QColor>

namespace {

// Delegates receive these strings through the `kind` role, so changing one means changing the QML
// that compares it. The switch has no default, which lets the compiler warn about a new kind that
// is not handled.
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

int idOf(const GroupTreeRow& row) {
    // Rows without a group share -1, so rebuild() tells them apart by kind.
    return row.group ? row.group->id() : -1;
}

// Everything a row shows, to tell a changed row from an unchanged one.
bool sameLook(const GroupTreeRow& a, const GroupTreeRow& b) {
    const auto look = [](const GroupTreeRow& row) {
        // A value that should refresh on screen has to be in this tuple, because rebuild() raises
        // dataChanged() only when two tuples differ.
        return std::make_tuple(row.kind, idOf(row), row.depth, row.selected, row.collapsed, row.hasChildren,
                               row.canToggle, row.total, row.group ? row.group->name() : QString(),
                               row.group ? row.group->color() : QString(),
                               row.group ? int(accessMarkFor(*row.group)) : 0);
    };
    return look(a) == look(b);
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
        // Entries that are not a Category are skipped rather than turned into empty groups.
        if (value.canConvert<Category>())
            groups.append(value.value<Category>());
    }
    QSet<int> folded;
    for (const QVariant& id : std::as_const(m_collapsed))
        folded.insert(id.toInt());
    // Null or undefined from QML means that no group is active, which differs from an id of 0 and
    // selects the "all" row if there is one.
    const std::optional<int> active =
        m_activeId.isValid() && !m_activeId.isNull() ? std::optional(m_activeId.toInt()) : std::nullopt;
    QList<GroupTreeRow> rows = groupTreeRows(groups, active, folded, m_withAllGroupsRow);

    // The shape is the same when kinds and ids match in the same order. Renaming a group that
    // keeps its place updates one row; collapsing a group with children removes rows and resets
    // the model, which makes views build their delegates anew.
    bool sameShape = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameShape && i < rows.size(); ++i)
        sameShape = rows[i].kind == m_rows[i].kind && idOf(rows[i]) == idOf(m_rows[i]);
    if (!sameShape) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const bool changed = !sameLook(rows[i], m_rows[i]);
            // Stored even when the look is unchanged, so that the full Category behind the row is
            // current at the next read. It has to precede the signal, because views read the new
            // data in response.
            m_rows[i] = rows[i];
            if (changed)
                emit dataChanged(index(int(i)), index(int(i)));
        }
    }
    // Comes after the rows are in place, so a listener that reads the model gets the new ones.
    emit inputsChanged();
}

int GroupTreeModel::rowCount(const QModelIndex& parent) const {
    // A list model has no children below its rows, so a valid parent has to report 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GroupTreeModel::data(const QModelIndex& index, int role) const {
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
        // fromRgba() keeps the alpha part, which the QColor constructor taking a QRgb would
        // ignore.
        return row.group ? QColor::fromRgba(row.group->colorValue()) : QColor();
    case DepthRole:
        return row.depth;
    case SelectedRole:
        return row.selected;
    case CollapsedRole:
        return row.collapsed;
    case ShowToggleRole:
        // Having children is not enough: groupTreeRows() sets canToggle only on rows from the
        // user's own tree.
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
