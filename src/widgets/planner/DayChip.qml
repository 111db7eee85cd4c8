// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// An item of a day's all-day row: a chip with a bar and the title, or on a narrow day a dot. A
// task the user may edit can be carried onto the hours: a press held for half a second picks it
// up, and with a mouse so does moving it by the drag distance.
Item {
    id: chip

    property string title
    property color itemColor: "#94a3b8"
    property bool completed: false
    property bool running: false
    // A later occurrence of a repeating task: lighter, and said as such.
    property bool projected: false
    property bool compact: false
    property bool canCarry: false
    property var todo
    // Reaches the grid that shows the carried card and takes the drop.
    property ChipCarrier carrier
    readonly property bool carrying: mouse.carrying
    readonly property color red: "#f43f5e"
    signal tapped

    implicitHeight: compact ? 10 : 19
    implicitWidth: compact ? 10 : 80
    opacity: carrying ? 0.35 : projected ? 0.45 : 1
    Accessible.role: Accessible.Button
    Accessible.name: title + (running ? ", running" : "") + (completed ? ", done" : "")
                     + (projected ? ", repeats then" : "")

    Rectangle {
        visible: chip.compact
        width: 10
        height: 10
        radius: 5
        color: chip.itemColor
        opacity: chip.completed ? 0.35 : 1
        border.width: chip.running ? 1.5 : 0
        border.color: chip.red
    }

    Rectangle {
        visible: !chip.compact
        anchors.fill: parent
        radius: 6
        color: Qt.tint(Theme.palette.surface, Qt.rgba(chip.itemColor.r, chip.itemColor.g, chip.itemColor.b, 0.16))
        border.width: 1
        border.color: chip.running ? chip.red : Qt.rgba(chip.itemColor.r, chip.itemColor.g, chip.itemColor.b, 0.4)

        Rectangle {
            id: bar
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 11
            radius: 1.5
            color: chip.itemColor
        }

        Text {
            textFormat: Text.PlainText
            anchors.left: bar.right
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: chip.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: chip.completed ? Theme.palette.faint : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.strikeout: chip.completed
        }
    }

    MouseArea {
        id: mouse

        property point pressPoint
        property bool carrying: false
        property bool fromMouse: false
        property bool moved: false

        anchors.fill: parent
        pressAndHoldInterval: 500
        cursorShape: chip.canCarry ? Qt.OpenHandCursor : Qt.PointingHandCursor
        preventStealing: carrying || (chip.canCarry && fromMouse)

        function pickUp() {
            if (carrying || !chip.canCarry || !chip.carrier)
                return
            carrying = true
            chip.carrier.started(chip.todo, chip)
        }

        onPressed: event => {
            pressPoint = Qt.point(event.x, event.y)
            carrying = false
            moved = false
            fromMouse = event.source === Qt.MouseEventNotSynthesized
        }
        onPressAndHold: pickUp()
        onPositionChanged: event => {
            const distance = Math.hypot(event.x - pressPoint.x, event.y - pressPoint.y)
            if (distance > Qt.styleHints.startDragDistance) {
                moved = true
                if (fromMouse)
                    pickUp()
            }
            if (carrying && chip.carrier.source === chip)
                chip.carrier.moved(mouse, event.x, event.y)
        }
        onReleased: event => {
            if (carrying) {
                if (chip.carrier.source === chip)
                    chip.carrier.ended(mouse, event.x, event.y)
                carrying = false
            } else if (!moved) {
                chip.tapped()
            }
        }
        onCanceled: {
            if (carrying && chip.carrier.source === chip)
                chip.carrier.cancelled()
            carrying = false
        }
    }
}
