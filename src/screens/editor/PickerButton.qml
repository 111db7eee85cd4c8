// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// An outlined button with an icon and a label cut with an ellipsis; opens a picker.
AbstractButton {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    property string glyph
    property string label

    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 10
        color: button.down ? Theme.palette.background : Theme.palette.surface
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? "#14b8a6" : Theme.palette.border
    }

    contentItem: Row {
        leftPadding: 12
        rightPadding: 12
        spacing: 8

        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            text: button.glyph
            size: 18
            color: Theme.palette.muted
        }

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            // Beside the 18-pixel glyph, the paddings and the spacing.
            width: button.width - 18 - 32
            text: button.label
            elide: Text.ElideRight
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
