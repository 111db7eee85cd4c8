// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A secondary action: the label in `tint` inside a thin outline of the border colour.
Button {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    property color tint: Theme.palette.text

    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        color: button.tint
        opacity: button.enabled ? 1 : 0.5
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: 38
        radius: 10
        color: button.down ? Theme.palette.background : "transparent"
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? "#14b8a6" : Theme.palette.border
    }
}
