// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// groups/: the group tree, the side panel and drawer that hold it, and the group dialogs.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brenu

// The user's groups as a foldable tree, then the groups shared with the user. Choosing a row
// reports the group (null for "All groups") and then `picked`, so a drawer can close itself.
ListView {
    id: tree

    property alias groups: rows.groups
    property alias activeId: rows.activeId
    property alias collapsed: rows.collapsed
    property alias withAllGroupsRow: rows.withAllGroupsRow
    signal selectRequested(var groupId)
    signal toggleRequested(int groupId)
    signal menuRequested(var group)
    signal picked

    Accessible.role: Accessible.List
    Accessible.name: "Groups"
    clip: true
    spacing: 2
    boundsBehavior: Flickable.StopAtBounds
    model: GroupTreeModel {
        id: rows
    }

    delegate: Item {
        id: line

        required property string kind
        required property var groupId
        required property string name
        required property color groupColor
        required property int depth
        required property bool selected
        required property bool collapsed
        required property bool showToggle
        required property int total
        required property int accessMark
        required property var category

        width: ListView.view.width
        height: kind === "group" ? groupRow.implicitHeight
              : kind === "all" ? allRow.implicitHeight
              : kind === "heading" ? heading.implicitHeight : noGroups.implicitHeight

        GroupRow {
            id: groupRow
            objectName: "groupRow_" + line.name
            visible: line.kind === "group"
            width: parent.width
            name: line.name
            dotColor: line.groupColor
            depth: line.depth
            selected: line.selected
            collapsed: line.collapsed
            showToggle: line.showToggle
            total: line.total
            accessMark: line.accessMark
            onTapped: {
                tree.selectRequested(line.groupId)
                tree.picked()
            }
            onToggled: tree.toggleRequested(line.groupId)
            onMenuRequested: tree.menuRequested(line.category)
        }

        Rectangle {
            id: allRow
            objectName: "allGroupsRow"
            visible: line.kind === "all"
            width: parent.width
            implicitHeight: 36
            radius: 8
            color: line.selected ? Theme.palette.selection : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: "All groups"
            Accessible.selectable: true
            Accessible.selected: line.selected

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                spacing: 10

                IconGlyph {
                    text: "\ue156" // inbox
                    color: line.selected ? Theme.palette.accent : Theme.palette.muted
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "All groups"
                    color: line.selected ? Theme.palette.accent : Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            TapHandler {
                onTapped: {
                    tree.selectRequested(null)
                    tree.picked()
                }
            }
        }

        Text {
            id: heading
            textFormat: Text.PlainText
            objectName: "sharedHeading"
            visible: line.kind === "heading"
            topPadding: 14
            bottomPadding: 4
            leftPadding: 12
            text: "SHARED WITH ME"
            color: Theme.palette.faint
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 0.8
        }

        Text {
            id: noGroups
            textFormat: Text.PlainText
            objectName: "noGroupsLine"
            visible: line.kind === "none"
            width: parent.width
            padding: 12
            wrapMode: Text.Wrap
            text: "No groups yet. Use + to make one."
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
