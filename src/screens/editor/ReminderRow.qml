// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// One reminder of the editor: alarm icon, its label in bold and its moment below, and a remove
// button. A press on the row changes the moment.
AbstractButton {
    id: row
    Accessible.onPressAction: if (enabled) clicked()

    property string label
    property string moment
    property bool passed: false
    signal removeRequested

    implicitHeight: 56
    Accessible.role: Accessible.Button
    Accessible.name: label + ", " + moment + ". Press to change."
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onDeletePressed: removeRequested()

    background: Rectangle {
        radius: 10
        color: Theme.palette.surface
        border.width: row.visualFocus ? 2 : 1
        border.color: row.visualFocus ? "#14b8a6" : Theme.palette.border
    }

    contentItem: RowLayout {
        spacing: 10

        IconGlyph {
            Layout.leftMargin: 12
            text: row.passed ? "\ue857" : "\ue855" // alarm_off, alarm
            size: 20
            color: row.passed ? Theme.palette.muted : "#14b8a6"
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                objectName: "reminderLabel"
                text: row.label
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }

            Text {
                textFormat: Text.PlainText
                objectName: "reminderMoment"
                Layout.fillWidth: true
                text: row.moment
                elide: Text.ElideRight
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        ToolButton {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "reminderRemove"
            Layout.rightMargin: 4
            Accessible.name: "Remove " + row.label
            ToolTip.visible: hovered
            ToolTip.text: "Remove"
            contentItem: IconGlyph {
                text: "\ue5cd" // close
                size: 18
                color: Theme.palette.muted
            }
            onClicked: row.removeRequested()
        }
    }
}
