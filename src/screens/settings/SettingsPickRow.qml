// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// A choosable row: a radio mark, a title (bold when chosen) and a muted subtitle.
ItemDelegate {
    id: row
    Accessible.onPressAction: if (enabled) clicked()

    property string title
    property string subtitle
    property bool selected: false

    Layout.fillWidth: true
    padding: 8
    leftPadding: 4
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checked: selected
    Keys.onSpacePressed: clicked()

    background: Rectangle {
        radius: 10
        color: row.hovered || row.visualFocus ? Qt.rgba(0.05, 0.58, 0.53, 0.08) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: row.selected ? "#0d9488" : Theme.palette.faint

            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                visible: row.selected
                color: "#0d9488"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.title
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: row.selected
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.subtitle
                wrapMode: Text.Wrap
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
