// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// One group in the group list: fold button, colour dot, name, access mark and task total. A long
// press (or a right click) opens the group's sheet.
Rectangle {
    id: row

    property string name
    property color dotColor
    property int depth: 0
    property bool selected: false
    property bool collapsed: false
    property bool showToggle: false
    property int total: 0
    property int accessMark: GroupAccessMarks.None
    signal tapped
    signal toggled
    signal menuRequested

    implicitHeight: 36
    radius: 8
    color: selected ? Theme.palette.selection : "transparent"

    Accessible.role: Accessible.ListItem
    Accessible.name: name + (total > 0 ? ", " + total + (total === 1 ? " task" : " tasks") : "")
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: row.tapped()

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.tapped()
        onLongPressed: row.menuRequested()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menuRequested()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8 + 16 * row.depth
        anchors.rightMargin: 10
        spacing: 6

        Item {
            Layout.preferredWidth: 30
            Layout.fillHeight: true

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "groupToggle"
                anchors.centerIn: parent
                visible: row.showToggle
                width: 26
                height: 26
                padding: 0
                ToolTip.visible: hovered
                ToolTip.text: row.collapsed ? "Expand" : "Collapse"
                Accessible.name: (row.collapsed ? "Expand " : "Collapse ") + row.name
                contentItem: IconGlyph {
                    text: row.collapsed ? "\ue5cc" : "\ue5cf" // chevron_right : expand_more
                    size: 18
                }
                onClicked: row.toggled()
            }
        }

        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: row.dotColor
        }

        Text {
            textFormat: Text.PlainText
            objectName: "groupName"
            Layout.fillWidth: true
            text: row.name
            elide: Text.ElideRight
            color: row.selected ? Theme.palette.accent : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: row.selected ? Font.ExtraBold : Font.DemiBold
        }

        IconGlyph {
            objectName: "groupAccessMark"
            visible: row.accessMark !== GroupAccessMarks.None
            // people : visibility : link
            text: row.accessMark === GroupAccessMarks.SharedEditable
                  ? "\ue7fb" : (row.accessMark === GroupAccessMarks.SharedViewOnly ? "\ue8f4" : "\ue157")
            size: 14
            color: Theme.palette.faint
        }

        Text {
            textFormat: Text.PlainText
            objectName: "groupTotal"
            visible: row.total > 0
            text: row.total
            color: row.selected ? Theme.palette.accent : Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
