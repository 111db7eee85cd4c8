// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The top or bottom edge of an editable block: dragging it moves that end of the task's time.
MouseArea {
    id: edge

    property bool topEdge: true
    property var block
    property real startY: 0
    property real pressY: 0
    property bool active: false

    cursorShape: Qt.SizeVerCursor
    preventStealing: true

    onPressed: event => {
        pressY = mapToItem(block.pointerSpace, event.x, event.y).y
        active = false
        if (block.keyTarget)
            block.keyTarget.forceActiveFocus()
    }
    onPositionChanged: event => {
        const y = mapToItem(block.pointerSpace, event.x, event.y).y
        if (!active && Math.abs(y - pressY) > Qt.styleHints.startDragDistance) {
            // The edge follows the pointer from where it was pressed, not from where the drag began.
            active = block.gridState.startDrag(block.row)
            startY = pressY
        }
        if (!active || !block.gridState.dragging)
            return
        if (topEdge)
            block.gridState.resizeTop(y - startY)
        else
            block.gridState.resizeBottom(y - startY)
    }
    onReleased: {
        if (active && block.gridState.dragging)
            block.gridState.endDrag()
        else if (!active)
            block.openRequested()
        active = false
    }
    onCanceled: {
        if (active && block.gridState.dragging)
            block.gridState.endDrag()
        active = false
    }
}
