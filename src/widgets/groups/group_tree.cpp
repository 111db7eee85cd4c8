// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "group_tree.h"

#include <QHash>
#include <algorithm>

// Turns a flat list of groups into sorted trees and flattens these again into the rows a list view
// draws. groupTreeRows() splits own from shared groups, has buildGroupTree() nest each part by
// itself, and walks the results. Nesting works on indexes into the input list; the records are
// copied into nodes only once the parents are settled. Totals are summed recursively from the
// nodes, so they also cover groups that get no row.
int GroupNode::total() const {
    int sum = category.todoCount();
    for (const GroupNode& child : children)
        sum += child.total();
    return sum;
}

namespace {

// Lower-cases both names, so "work" sorts before "Zoo"; a plain comparison would put the capital
// first.
bool nameLess(const GroupNode& a, const GroupNode& b) {
    return a.category.name().toLower() < b.category.name().toLower();
}

// True when following the parent links from `start` ends at a group without a parent among
// `byId`; false when the links come back round to a group already seen.
bool reachesTopLevel(const Category& start, const QHash<int, qsizetype>& byId,
                     const QList<Category>& groups) {
    // Starts with the group itself, so a circle leading back to it is noticed: with 1 under 2 and
    // 2 under 1, the walk from 1 adds 2, meets 1 again and returns false.
    QSet<int> seen{start.id()};
    std::optional<int> parent = start.parent();
    while (parent && byId.contains(*parent)) {
        if (seen.contains(*parent))
            return false;
        seen.insert(*parent);
        parent = groups[byId.value(*parent)].parent();
    }
    return true;
}

// Recurses through the child lists. It ends only because buildGroupTree() leaves groups with
// circular parent links out of those lists.
GroupNode buildNode(qsizetype index, const QList<Category>& groups,
                    const QList<QList<qsizetype>>& childrenOf) {
    GroupNode node{groups[index], {}};
    for (const qsizetype child : childrenOf[index])
        node.children.append(buildNode(child, groups, childrenOf));
    std::sort(node.children.begin(), node.children.end(), nameLess);
    return node;
}

void appendOwnRows(const GroupNode& node, int depth, std::optional<int> activeId, const QSet<int>& collapsed,
                   QList<GroupTreeRow>& rows) {
    GroupTreeRow row;
    row.group = node.category;
    row.depth = depth;
    // Without an active id the optional is empty and equals no id, so no group row is selected.
    row.selected = activeId == node.category.id();
    row.collapsed = collapsed.contains(node.category.id());
    row.hasChildren = !node.children.isEmpty();
    row.canToggle = true;
    row.total = node.total();
    rows.append(row);
    // The row itself is already added, with a total that includes the children hidden here.
    if (row.collapsed)
        return;
    for (const GroupNode& child : node.children)
        appendOwnRows(child, depth + 1, activeId, collapsed, rows);
}

} // namespace

QList<GroupNode> buildGroupTree(const QList<Category>& groups) {
    QHash<int, qsizetype> byId;
    // Should an id occur twice, the later index replaces the earlier one and receives the
    // children.
    for (qsizetype i = 0; i < groups.size(); ++i)
        byId.insert(groups[i].id(), i);

    QList<QList<qsizetype>> childrenOf(groups.size());
    QList<qsizetype> topLevel;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const std::optional<int> parent = groups[i].parent();
        // A group hanging below a circle fails this test too, although it is not part of the
        // circle: with 3 under 1, and 1 and 2 under each other, all three become top level.
        const bool attached = parent && byId.contains(*parent) && *parent != groups[i].id() &&
                              reachesTopLevel(groups[i], byId, groups);
        if (attached)
            childrenOf[byId.value(*parent)].append(i);
        else
            topLevel.append(i);
    }

    QList<GroupNode> roots;
    for (const qsizetype index : topLevel)
        roots.append(buildNode(index, groups, childrenOf));
    std::sort(roots.begin(), roots.end(), nameLess);
    return roots;
}

// Rights matter only for groups shared with the user; for the others the mark tells whether they
// are shared at all.
GroupAccessMark accessMarkFor(const Category& group) {
    if (group.sharedWithMe())
        return group.canEdit() ? GroupAccessMark::SharedEditable : GroupAccessMark::SharedViewOnly;
    return group.isShared() ? GroupAccessMark::SharedByMe : GroupAccessMark::None;
}

QList<GroupTreeRow> groupTreeRows(const QList<Category>& groups, std::optional<int> activeId,
                                  const QSet<int>& collapsed, bool withAllGroupsRow) {
    QList<Category> own;
    QList<Category> shared;
    for (const Category& group : groups)
        (group.isMine() ? own : shared).append(group);

    QList<GroupTreeRow> rows;
    if (withAllGroupsRow) {
        GroupTreeRow all;
        all.kind = GroupTreeRow::Kind::AllGroups;
        all.selected = !activeId.has_value();
        rows.append(all);
    }

    // The tree is built from own groups alone, so an own group whose parent belongs to the shared
    // ones appears at the top level.
    const QList<GroupNode> ownTree = buildGroupTree(own);
    for (const GroupNode& node : ownTree)
        appendOwnRows(node, 0, activeId, collapsed, rows);
    if (ownTree.isEmpty()) {
        GroupTreeRow line;
        line.kind = GroupTreeRow::Kind::NoGroupsLine;
        rows.append(line);
    }

    const QList<GroupNode> sharedTree = buildGroupTree(shared);
    if (!sharedTree.isEmpty()) {
        GroupTreeRow heading;
        heading.kind = GroupTreeRow::Kind::SharedHeading;
        rows.append(heading);
    }
    // Children get no rows here, but hasChildren and total still take them into account. depth,
    // collapsed and canToggle keep their defaults.
    for (const GroupNode& node : sharedTree) {
        GroupTreeRow row;
        row.group = node.category;
        row.selected = activeId == node.category.id();
        row.hasChildren = !node.children.isEmpty();
        row.total = node.total();
        rows.append(row);
    }
    return rows;
}
