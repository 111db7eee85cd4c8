// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The group list of the compact layout, shown in a drawer. Choosing a row or "New group" closes
// the drawer first.
Drawer {
    id: drawer

    property var groups: []
    property var activeId: null
    property var collapsed: []
    signal selectRequested(var groupId)
    signal toggleRequested(int groupId)
    signal addRequested
    signal menuRequested(var group)

    width: Math.min(320, parent ? parent.width * 0.85 : 320)

    background: Rectangle {
        color: Theme.palette.surface
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                leftPadding: 4
                text: "Groups"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "drawerNewGroup"
                ToolTip.visible: hovered
                ToolTip.text: "New group"
                Accessible.name: "New group"
                contentItem: IconGlyph {
                    text: "\ue145" // add
                    size: 22
                    color: Theme.palette.text
                }
                onClicked: {
                    drawer.close()
                    drawer.addRequested()
                }
            }
        }

        GroupTree {
            objectName: "drawerGroupTree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            withAllGroupsRow: true
            groups: drawer.groups
            activeId: drawer.activeId
            collapsed: drawer.collapsed
            onSelectRequested: id => drawer.selectRequested(id)
            onToggleRequested: id => drawer.toggleRequested(id)
            onMenuRequested: group => drawer.menuRequested(group)
            onPicked: drawer.close()
        }
    }
}
