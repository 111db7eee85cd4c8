// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// Where a carried task would land: a teal box over the hours it would take, with its times.
Rectangle {
    property string text

    color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.12)
    border.width: 2
    border.color: "#14b8a6"
    radius: 8

    Text {
        textFormat: Text.PlainText
        objectName: "dropHintText"
        x: 5
        y: 1
        width: parent.width - 9
        clip: true
        text: parent.text
        color: Theme.palette.onSelection
        font.bold: true
        font.pixelSize: 10
    }
}
