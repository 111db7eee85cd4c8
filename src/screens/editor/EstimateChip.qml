// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// One quick estimate under the estimate field: filled deep teal when the field holds its label.
AbstractButton {
    id: chip
    Accessible.onPressAction: if (enabled) clicked()

    property string label
    property bool selected: false

    implicitWidth: implicitContentWidth + 28
    implicitHeight: 32
    Accessible.role: Accessible.CheckBox
    Accessible.name: "Estimate " + label
    Accessible.checked: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? "#0d9488" : Theme.palette.surface
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? "#14b8a6" : (chip.selected ? "#0d9488" : Theme.palette.border)
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: chip.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.selected ? "white" : Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
