// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One group with its sub-groups, sorted by name.
struct GroupNode {
    Category category;
    QList<GroupNode> children;

    // Tasks of this group and of every group below it.
    int total() const;
};

// Turns the flat list of groups into a tree. A group whose parent is not in `groups` (or whose
// parent links run in a circle) is put at the top level, so no group is ever lost. Siblings are
// sorted by name without regard to case.
QList<GroupNode> buildGroupTree(const QList<Category>& groups);

// The small mark after a group's name; QML reads GroupAccessMarks.SharedEditable and so on.
namespace GroupAccessMarks {
Q_NAMESPACE
QML_ELEMENT
enum class Mark { None, SharedEditable, SharedViewOnly, SharedByMe };
Q_ENUM_NS(Mark)
} // namespace GroupAccessMarks

using GroupAccessMark = GroupAccessMarks::Mark;

GroupAccessMark accessMarkFor(const Category& group);

// One line of the group list as the screen draws it.
struct GroupTreeRow {
    enum class Kind { AllGroups, Group, NoGroupsLine, SharedHeading };

    Kind kind = Kind::Group;
    std::optional<Category> group; // set for Kind::Group
    int depth = 0;
    bool selected = false;
    bool collapsed = false;
    bool hasChildren = false;
    // Shared groups are listed flat, so their fold button does nothing.
    bool canToggle = false;
    int total = 0;
};

// The rows of the group list: optionally "All groups", the user's own groups depth first (children
// hidden below a collapsed group), a line when there are none, then the groups shared with the user
// under their heading, top level only.
QList<GroupTreeRow> groupTreeRows(const QList<Category>& groups, std::optional<int> activeId,
                                  const QSet<int>& collapsed, bool withAllGroupsRow);
