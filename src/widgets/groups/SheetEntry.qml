// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// One choice of a sheet: an icon, a title and a line below it.
ItemDelegate {
    id: entry

    property string glyph
    property string title
    property string hint
    property color tint: Theme.palette.text

    Layout.fillWidth: true
    Accessible.name: title
    Accessible.description: hint
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: RowLayout {
        spacing: 14

        IconGlyph {
            text: entry.glyph
            size: 22
            color: entry.tint
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                text: entry.title
                color: entry.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: entry.hint
                // One line: a height that does not wait for the width keeps the sheet still as it opens.
                elide: Text.ElideRight
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
