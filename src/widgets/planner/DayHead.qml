// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The head of a day column: "MON" above the day number; today in teal.
Rectangle {
    id: head

    property string caption
    property string number
    property bool today: false

    // Light teal on a light surface; on a dark one the same teal, faint, so it does not glare.
    readonly property color todayText: Theme.palette.onSelection

    height: 48
    color: today ? Theme.palette.selection : Theme.palette.surface
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: caption + " " + number + (today ? ", today" : "")

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.caption
            color: head.today ? head.todayText : Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.5
        }

        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.number
            color: head.today ? head.todayText : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.ExtraBold
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.border
    }
}
