// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// One deleted task or group: what it was, when it went, and its "Restore" button. The row reads
// as one line to a screen reader, and Return or Space on it restores.
FocusScope {
    id: row

    required property int index
    required property var modelData
    property bool busy: false
    signal restoreRequested(int index)

    implicitHeight: content.implicitHeight + 16
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: (modelData.isGroup ? "Group " : "Task ") + modelData.name + ", "
                     + (modelData.detail !== "" ? modelData.detail + ", " : "") + modelData.when
    Keys.onReturnPressed: if (!row.busy) row.restoreRequested(row.index)
    Keys.onSpacePressed: if (!row.busy) row.restoreRequested(row.index)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.activeFocus ? Theme.palette.selection : "transparent"
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 12

        Rectangle {
            visible: row.modelData.isGroup
            width: 12
            height: 12
            radius: 6
            color: row.modelData.color !== "" ? row.modelData.color : Theme.palette.faint
        }

        IconGlyph {
            visible: !row.modelData.isGroup
            text: "\ue86c" // task
            size: 18
            color: Theme.palette.muted
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.modelData.name
                elide: Text.ElideRight
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: row.modelData.isGroup ? Font.Bold : Font.Normal
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: (row.modelData.detail !== "" ? row.modelData.detail + " · " : "") + row.modelData.when
                elide: Text.ElideRight
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        OutlinedButton {
            objectName: "restore_" + (row.modelData.isGroup ? "group_" : "task_") + row.modelData.id
            text: "Restore"
            enabled: !row.busy
            Accessible.name: "Restore " + row.modelData.name
            onClicked: row.restoreRequested(row.index)
        }
    }
}
