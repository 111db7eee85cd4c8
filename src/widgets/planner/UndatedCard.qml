// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A task without a date: tinted with its group colour, the title and its priority and group.
Rectangle {
    id: card

    property string title
    property string subtitle
    property bool completed: false
    property color itemColor: "#94a3b8"
    signal tapped

    implicitHeight: column.implicitHeight + 16
    radius: 10
    color: Qt.tint(Theme.palette.surface, Qt.rgba(itemColor.r, itemColor.g, itemColor.b, 0.12))
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: title + (completed ? ", done" : "") + ", " + subtitle

    Rectangle {
        width: 3
        height: parent.height
        color: card.itemColor
    }

    Column {
        id: column
        x: 12
        y: 8
        width: parent.width - 20
        spacing: 2

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: card.title
            elide: Text.ElideRight
            color: card.completed ? Theme.palette.faint : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            font.strikeout: card.completed
        }

        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: card.subtitle
            elide: Text.ElideRight
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    TapHandler {
        onTapped: card.tapped()
    }
}
