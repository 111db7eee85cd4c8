// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A round icon button of the planner bars, with its tooltip as its name.
ToolButton {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    property string glyph
    property string tip

    implicitWidth: 36
    implicitHeight: 36
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: tip
    Accessible.name: tip
    contentItem: IconGlyph {
        text: button.glyph
        size: 22
        color: Theme.palette.text
    }
    background: Rectangle {
        radius: 18
        color: button.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.14) : "transparent"
    }
}
