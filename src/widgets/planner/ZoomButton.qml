// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A small arrow button of the zoom corner.
ToolButton {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    property string glyph
    property string tip
    property bool compact: false

    implicitWidth: compact ? 24 : 34
    implicitHeight: 22
    padding: 0
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered
    ToolTip.text: tip
    Accessible.name: tip
    contentItem: IconGlyph {
        text: button.glyph
        size: button.compact ? 15 : 17
        color: Theme.palette.muted
    }
    background: Rectangle {
        radius: 6
        color: button.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
    }
}
