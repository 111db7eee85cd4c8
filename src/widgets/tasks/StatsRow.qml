// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The footer of the wide layout: total, due today and done, always shown, also at zero.
Rectangle {
    id: stats

    property int total: 0
    property int dueToday: 0
    property int done: 0

    implicitHeight: 34
    color: Theme.palette.background

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.palette.border
    }

    // Each count in bold in the muted colour, its label in the faint one. Plain texts side by side:
    // no colour is ever turned into markup.
    Row {
        objectName: "statsText"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: stats.total + " total, " + stats.dueToday + " due today, " + stats.done + " done"

        Repeater {
            model: [
                { value: stats.total, label: "total" },
                { value: stats.dueToday, label: "due today" },
                { value: stats.done, label: "done" }
            ]
            delegate: Row {
                id: part
                required property var modelData
                required property int index
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    visible: part.index > 0
                    text: " · "
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    textFormat: Text.PlainText
                    text: part.modelData.value
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
                Text {
                    textFormat: Text.PlainText
                    text: part.modelData.label
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
