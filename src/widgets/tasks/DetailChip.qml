// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A small fully rounded pill of the task detail: the label in the chip's colour on a 16 % tint.
Rectangle {
    id: chip

    property string label
    property color tint: "#f59e0b"

    implicitWidth: text.implicitWidth + 18
    implicitHeight: text.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: chip.label
        color: chip.tint
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
