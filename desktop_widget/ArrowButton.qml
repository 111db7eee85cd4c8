// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls

// A round icon button of the header.
AbstractButton {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    required property string glyph
    required property WidgetPalette colors

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: width / 2
        color: button.hovered ? button.colors.border : "transparent"
    }
    contentItem: Text {
        textFormat: Text.PlainText
        text: button.glyph
        font.family: "Material Icons"
        font.pixelSize: 22
        color: button.colors.muted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
