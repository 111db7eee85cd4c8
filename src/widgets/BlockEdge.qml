import QtQuick

// The top or bottom edge of an editable block: dragging it moves that end of the task's time.
MouseArea {
    id: edge

    property bool top: true
    property var block
    property real startY: 0
    property real pressY: 0
    property bool active: false

    cursorShape: Qt.SizeVerCursor
    preventStealing: true

    onPressed: event => {
        pressY = mapToItem(block.layer, event.x, event.y).y
        active = false
        if (block.keyTarget)
            block.keyTarget.forceActiveFocus()
    }
    onPositionChanged: event => {
        const y = mapToItem(block.layer, event.x, event.y).y
        if (!active && Math.abs(y - pressY) > Qt.styleHints.startDragDistance) {
            active = block.gridState.startDrag(block.row)
            startY = y
        }
        if (!active || !block.gridState.dragging)
            return
        if (top)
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
