// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A tappable word in bold teal that reaches the keyboard like any button.
AbstractButton {
    id: link
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.name: text

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Bold
    padding: 2
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: link.text
        color: "#0d9488"
        font.family: link.font.family
        font.pixelSize: link.font.pixelSize
        font.weight: link.font.weight
        font.underline: link.hovered || link.visualFocus
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
