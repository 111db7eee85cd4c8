// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// A titled box of the share screen: bold title, muted subtitle, an optional button at the right of
// the title line, and the card's rows below.
Rectangle {
    id: card

    property string title
    property string subtitle
    default property alias rows: rowsColumn.data
    property alias titleAction: actionSlot.data

    implicitHeight: column.implicitHeight + 36
    radius: 16
    color: Theme.palette.surface
    border.color: Theme.palette.border
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.title
                    elide: Text.ElideRight
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.subtitle
                    wrapMode: Text.Wrap
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            Row {
                id: actionSlot
                Layout.alignment: Qt.AlignTop
            }
        }

        ColumnLayout {
            id: rowsColumn
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
