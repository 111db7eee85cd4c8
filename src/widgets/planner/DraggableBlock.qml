// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A block of the week grid. A tap opens its task. A task the user may edit can be moved (a press
// held for half a second, or with a mouse as soon as the pointer has moved the drag distance) and
// made longer or shorter by its top or bottom edge; each gesture ends in one reschedule.
TaskBlock {
    id: block

    required property int row
    property bool editable: false
    property bool dragged: false
    property WeekGridState gridState
    // Pointer positions are read in this item, which does not move while the block does.
    property Item pointerSpace
    // Takes the keyboard so Escape can put the block back.
    property Item keyTarget
    readonly property real edgeHeight: Math.min(12, height / 3)
    signal openRequested

    // A screen reader's press opens the block as a tap does.
    Accessible.onPressAction: block.openRequested()

    opacity: dragged ? 0.85 : projected ? 0.45 : 1
    Behavior on opacity {
        NumberAnimation {
            duration: 120
        }
    }

    MouseArea {
        id: mover

        property point pressPoint
        property bool active: false
        property bool fromMouse: false
        property bool moved: false

        anchors.fill: parent
        anchors.topMargin: block.editable ? block.edgeHeight : 0
        anchors.bottomMargin: block.editable ? block.edgeHeight : 0
        pressAndHoldInterval: 500
        cursorShape: block.editable ? (active ? Qt.ClosedHandCursor : Qt.OpenHandCursor) : Qt.PointingHandCursor
        preventStealing: active || (block.editable && fromMouse)

        function begin() {
            if (!active && block.editable)
                active = block.gridState.startDrag(block.row)
        }

        onPressed: event => {
            pressPoint = mapToItem(block.pointerSpace, event.x, event.y)
            active = false
            moved = false
            fromMouse = event.source === Qt.MouseEventNotSynthesized
            if (block.keyTarget)
                block.keyTarget.forceActiveFocus()
        }
        onPressAndHold: begin()
        onPositionChanged: event => {
            const p = mapToItem(block.pointerSpace, event.x, event.y)
            if (Math.hypot(p.x - pressPoint.x, p.y - pressPoint.y) > Qt.styleHints.startDragDistance) {
                moved = true
                if (fromMouse)
                    begin()
            }
            if (active && block.gridState.dragging)
                block.gridState.moveDrag(p.x - pressPoint.x, p.y - pressPoint.y)
        }
        onReleased: {
            if (active) {
                if (block.gridState.dragging)
                    block.gridState.endDrag()
            } else if (!moved) {
                block.openRequested()
            }
            active = false
        }
        onCanceled: {
            if (active && block.gridState.dragging)
                block.gridState.endDrag()
            active = false
        }
    }

    BlockEdge {
        objectName: "topEdge"
        topEdge: true
        visible: block.editable
        anchors.top: parent.top
        height: block.edgeHeight
        width: parent.width
        block: block
    }

    BlockEdge {
        objectName: "bottomEdge"
        topEdge: false
        visible: block.editable
        anchors.bottom: parent.bottom
        height: block.edgeHeight
        width: parent.width
        block: block
    }
}
