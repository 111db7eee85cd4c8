// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// One titled box of the settings page; the section's rows go below the title.
Rectangle {
    id: section

    property string title
    default property alias rows: body.data

    Layout.fillWidth: true
    implicitHeight: body.implicitHeight + 32
    radius: 14
    color: Theme.palette.surface
    border.color: Theme.palette.border

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        Text {
            textFormat: Text.PlainText
            text: section.title
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
    }
}
