// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A pill of the immersive control bar: an icon or a short text; teal when selected, red for Leave.
Rectangle {
    id: pill

    property string glyph
    property string text
    property string label: text
    property bool selected: false
    property bool leave: false
    signal tapped

    readonly property color content: selected ? "#04211d" : "white"

    implicitWidth: glyph !== "" ? 40 : caption.implicitWidth + 26
    implicitHeight: 34
    radius: height / 2
    color: selected ? "#14b8a6" : (leave ? Qt.rgba(0xf4 / 255, 0x3f / 255, 0x5e / 255, 0.24) : Qt.rgba(1, 1, 1, 0.09))
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.16)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: selected
    Accessible.checked: selected
    Accessible.onPressAction: pill.tapped()

    IconGlyph {
        visible: pill.glyph !== ""
        anchors.centerIn: parent
        text: pill.glyph
        size: 20
        color: pill.content
    }

    Text {
        id: caption
        textFormat: Text.PlainText
        visible: pill.glyph === ""
        anchors.centerIn: parent
        text: pill.text
        color: pill.content
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    TapHandler {
        onTapped: pill.tapped()
    }
}
