// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// An outlined button with a leading icon, for the page's secondary actions.
Button {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    property string glyph

    Accessible.role: Accessible.Button
    Accessible.name: text
    leftPadding: 14
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: RowLayout {
        spacing: 8

        IconGlyph {
            text: button.glyph
            color: "#0d9488"
        }

        Text {
            textFormat: Text.PlainText
            text: button.text
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }

    background: Rectangle {
        radius: 10
        color: button.down ? Qt.rgba(0.05, 0.58, 0.53, 0.12) : "transparent"
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.palette.accent : Theme.palette.border
    }
}
