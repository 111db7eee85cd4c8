// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// One field quick add read from the line: its icon and what it will be. Pressing it gives its words
// back to the title.
AbstractButton {
    id: chip

    required property string kind
    required property string label

    readonly property string glyph: {
        switch (chip.kind) {
        case "date":
            return "\ue878" // event
        case "time":
            return "\ue8b5" // schedule
        case "group":
            return "\ue2c7" // folder
        case "priority":
            return "\ue153" // flag
        case "repeat":
            return "\ue040" // repeat
        default:
            return "\ue88b" // hourglass_empty
        }
    }
    readonly property string kindTitle: chip.kind.charAt(0).toUpperCase() + chip.kind.slice(1)

    implicitWidth: implicitContentWidth
    implicitHeight: 28
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered
    ToolTip.text: "Keep these words in the title"
    Accessible.role: Accessible.Button
    Accessible.name: chip.kindTitle + ": " + chip.label
    Accessible.description: "Press to keep these words in the title"
    Accessible.onPressAction: chip.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace || event.key === Qt.Key_Delete) {
            chip.clicked()
            event.accepted = true
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.palette.surface
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus || chip.hovered ? Theme.palette.accent : Theme.palette.border
    }

    contentItem: Row {
        spacing: 5
        leftPadding: 10
        rightPadding: 10

        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.glyph
            size: 15
            color: Theme.palette.accent
        }

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }

        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue5cd" // close
            size: 14
            color: Theme.palette.muted
        }
    }
}
