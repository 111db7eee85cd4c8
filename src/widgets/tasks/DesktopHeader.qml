// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The top of the wide layout's main column: the list's name, a second line, and "New task".
Item {
    id: header

    property string title
    property string subtitle
    property bool canAdd: true
    signal addRequested

    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                objectName: "headerTitle"
                Layout.fillWidth: true
                text: header.title
                elide: Text.ElideRight
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.weight: Font.ExtraBold
            }

            Text {
                textFormat: Text.PlainText
                objectName: "headerSubtitle"
                Layout.fillWidth: true
                text: header.subtitle
                elide: Text.ElideRight
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }

        Button {
            id: addButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "newTaskButton"
            visible: header.canAdd
            text: "New task"
            Accessible.name: text
            leftPadding: 16
            rightPadding: 18
            topPadding: 10
            bottomPadding: 10
            onClicked: header.addRequested()

            contentItem: Row {
                spacing: 6

                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\ue145" // add
                    color: Theme.palette.onAccent
                }

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: addButton.text
                    color: Theme.palette.onAccent
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            background: Rectangle {
                radius: 10
                color: Theme.palette.accent
                opacity: addButton.down ? 0.85 : 1
            }
        }
    }
}
