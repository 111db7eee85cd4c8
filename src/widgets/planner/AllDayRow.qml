// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The row under the day heads with each day's tasks without a time (and whole-day events).
Rectangle {
    id: row

    property PlanItemModel chips
    property int dayCount: 0
    property real rulerWidth: 46
    property real columnWidth: 100
    property ChipCarrier carrier
    signal openRequested(var todo)

    visible: height > 0
    color: Theme.palette.surface
    clip: true

    Item {
        width: row.rulerWidth
        height: row.height

        Text {
            textFormat: Text.PlainText
            visible: row.rulerWidth >= 46
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: 5
            text: "no time"
            color: Theme.palette.faint
            font.family: Theme.fontFamily
            font.pixelSize: 10
        }

        IconGlyph {
            visible: row.rulerWidth < 46
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: 4
            text: "\ue8b5" // schedule
            size: 12
            color: Theme.palette.faint
        }
    }

    Repeater {
        model: row.dayCount
        delegate: Item {
            id: cell
            required property int index
            x: row.rulerWidth + index * row.columnWidth
            width: row.columnWidth
            height: row.height

            Rectangle {
                width: 1
                height: parent.height
                color: Theme.palette.border
            }

            AllDayStrip {
                objectName: "allDayStrip_" + cell.index
                x: 1
                width: parent.width - 1
                height: parent.height
                day: cell.index
                chips: row.chips
                carrier: row.carrier
                onOpenRequested: todo => row.openRequested(todo)
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.border
    }
}
