// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A filled text field with a rounded outline that turns to the accent colour, 2 wide, on focus.
TextField {
    id: field

    padding: 14
    color: Theme.palette.text
    placeholderTextColor: Theme.palette.faint
    // Selected text in the selection colours, at 4.5:1 or more in both themes.
    selectionColor: Theme.palette.selection
    selectedTextColor: Theme.palette.onSelection
    font.family: Theme.fontFamily
    font.pixelSize: 15
    selectByMouse: true

    background: Rectangle {
        implicitWidth: 200
        radius: 10
        color: Theme.palette.surface
        border.color: field.activeFocus ? Theme.palette.accent : Theme.palette.border
        border.width: field.activeFocus ? 2 : 1
    }
}
