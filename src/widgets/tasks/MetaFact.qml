// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A small icon and a text under a task's title: coloured and semibold when a colour is given,
// otherwise muted.
Row {
    id: fact

    property string glyph
    property string text
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0

    spacing: 4

    IconGlyph {
        anchors.verticalCenter: parent.verticalCenter
        text: fact.glyph
        size: 14
        color: fact.tinted ? fact.tint : Theme.palette.muted
    }

    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: fact.text
        color: fact.tinted ? fact.tint : Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: fact.tinted ? Font.DemiBold : Font.Normal
    }
}
