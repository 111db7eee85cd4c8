// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// One timed task or calendar event in a day column: tinted with its colour, a bar at the left, the
// time line when there is room, and the title. Red marks a late or running item.
Rectangle {
    id: block

    property string title
    property string timeText
    property color itemColor: "#94a3b8"
    property bool late: false
    property bool running: false
    property bool completed: false
    // A later occurrence of a repeating task: lighter, and said as such.
    property bool projected: false
    property bool isEvent: false
    property bool showTime: false
    property int titleLines: 1
    readonly property color red: "#f43f5e"

    radius: 7
    clip: true
    opacity: projected ? 0.45 : 1
    color: Qt.tint(Theme.palette.surface, Qt.rgba(itemColor.r, itemColor.g, itemColor.b,
                                                  isEvent ? 0.10 : (running ? 0.30 : 0.16)))
    border.width: running || late ? 1.5 : 1
    border.color: running || late ? red : Qt.rgba(itemColor.r, itemColor.g, itemColor.b, 0.4)

    Accessible.role: Accessible.Button
    Accessible.name: title + (timeText ? ", " + timeText : "") + (late ? ", late" : "")
                     + (running ? ", running" : "") + (completed ? ", done" : "")
                     + (projected ? ", repeats then" : "")

    Rectangle {
        x: 1
        y: block.radius / 2
        width: 3
        height: parent.height - block.radius
        radius: 1.5
        color: block.itemColor
    }

    Column {
        id: lines
        x: 8
        y: block.height >= 34 ? 4 : Math.max(0, (block.height - titleText.implicitHeight) / 2)
        width: parent.width - 11
        spacing: 1

        Text {
            textFormat: Text.PlainText
            objectName: "blockTime"
            visible: block.showTime
            width: parent.width
            text: block.timeText
            elide: Text.ElideRight
            color: block.late ? block.red : Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }

        Text {
            id: titleText
            textFormat: Text.PlainText
            objectName: "blockTitle"
            width: parent.width
            text: block.title
            wrapMode: Text.Wrap
            // No more lines than the block has room for, so a title never shows half a line. A
            // block under 34 pixels has one centred line; taller ones start 4 pixels down (not
            // read from the column's place, which follows this text's height).
            maximumLineCount: block.height < 34 ? 1 : Math.max(1, Math.min(block.titleLines, Math.floor(
                (block.height - 4 - (block.showTime ? 14 : 0)) / 15)))
            elide: Text.ElideRight
            color: block.completed ? Theme.palette.faint : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.strikeout: block.completed
        }
    }
}
