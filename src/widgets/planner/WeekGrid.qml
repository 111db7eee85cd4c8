// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// A plan as a calendar: day heads, the all-day row, 24 hours that scroll, the blocks placed by
// their state, the now line in today's column, and on the wide layout a column of undated tasks.
// Zoom with the corner buttons, Ctrl+wheel or the wheel over the ruler, or a pinch.
FocusScope {
    id: grid

    property var plan
    property var now
    property bool showUndated: false
    readonly property real rulerWidth: (Window.window ? Window.window.width : width) >= 520 ? 46 : 26
    readonly property real columnWidth: Math.max(1, (main.width - rulerWidth) / Math.max(1, gridState.dayCount))
    readonly property real headsHeight: 48 + gridState.allDayHeight
    // The chip being carried over the hours, or null.
    property Item carriedSource: null
    property var carriedTodo: null
    signal openRequested(var todo)
    signal rescheduleRequested(var todo, date deadline, int estimatedMinutes)

    objectName: "weekGrid"
    clip: true

    // Qt 6.4's qmllint takes Qt.callLater for a property, hence the directives.
    onPlanChanged: Qt.callLater(grid.refresh) // qmllint disable
    onNowChanged: Qt.callLater(grid.refresh) // qmllint disable
    Component.onCompleted: refresh()

    function refresh() {
        if (grid.plan === undefined || grid.plan === null)
            return
        gridState.show(grid.plan, grid.now)
        placeIfReady()
    }

    function placeIfReady() {
        if (gridState.placed || body.height <= 0 || gridState.dayCount === 0)
            return
        const offset = gridState.place(body.height)
        if (offset >= 0)
            body.contentY = offset
    }

    function zoom(factor: real) {
        body.contentY = gridState.zoom(factor, 0, body.contentY)
    }

    ChipCarrier {
        id: chipCarrier
        source: grid.carriedSource
        onStarted: (todo, chip) => grid.carryStart(todo, chip)
        onMoved: (item, x, y) => grid.carryMove(item, x, y)
        onEnded: (item, x, y) => grid.carryEnd(item, x, y)
        onCancelled: grid.carryCancel()
    }

    function carryStart(todo, source) {
        carriedTodo = todo
        carriedSource = source
        carried.title = source.title
        carried.itemColor = source.itemColor
        gridState.carryEnter(todo)
        grid.forceActiveFocus()
    }

    // The day column and the height in the hours under a point of `source`, or null off the hours.
    function hoursAt(source, x, y) {
        const p = source.mapToItem(body, x, y)
        if (p.x < rulerWidth || p.x >= body.width || p.y < 0 || p.y >= body.height)
            return null
        return { day: Math.floor((p.x - rulerWidth) / columnWidth), y: p.y + body.contentY }
    }

    function carryMove(source, x, y) {
        const p = source.mapToItem(grid, x, y)
        carried.x = p.x
        carried.y = p.y
        const at = hoursAt(source, x, y)
        if (at)
            gridState.hoverAt(at.day, at.y)
        else
            gridState.carryLeave()
    }

    function carryEnd(source, x, y) {
        const at = hoursAt(source, x, y)
        if (at)
            gridState.dropOn(at.day, at.y, carriedTodo)
        else
            gridState.carryLeave()
        carriedSource = null
        carriedTodo = null
    }

    function carryCancel() {
        gridState.carryLeave()
        carriedSource = null
        carriedTodo = null
    }

    Keys.onEscapePressed: event => {
        if (gridState.dragging) {
            gridState.cancelDrag()
        } else if (carriedSource) {
            carryCancel()
        } else {
            event.accepted = false
        }
    }

    WeekGridState {
        id: gridState
        objectName: "weekGridState"
        columnWidth: grid.columnWidth
        viewportHeight: body.height
        onRescheduleRequested: (todo, deadline, estimatedMinutes) => grid.rescheduleRequested(todo, deadline,
                                                                                                 estimatedMinutes)
    }

    Item {
        id: main
        width: grid.showUndated ? grid.width - 190 : grid.width
        height: grid.height

        ZoomCorner {
            objectName: "zoomCorner"
            width: grid.rulerWidth
            compact: grid.rulerWidth < 46
            onTallerRequested: grid.zoom(1.4)
            onShorterRequested: grid.zoom(0.7142857142857143)
        }

        Repeater {
            model: gridState.dayHeads
            delegate: DayHead {
                required property int index
                required property var modelData
                objectName: "dayHead_" + index
                x: grid.rulerWidth + index * grid.columnWidth
                width: grid.columnWidth
                caption: modelData.caption
                number: modelData.number
                today: modelData.today

                Rectangle {
                    width: 1
                    height: parent.height
                    color: Theme.palette.border
                }
            }
        }

        AllDayRow {
            objectName: "allDayRow"
            y: 48
            width: main.width
            height: gridState.allDayHeight
            chips: gridState.chips
            dayCount: gridState.dayCount
            rulerWidth: grid.rulerWidth
            columnWidth: grid.columnWidth
            carrier: chipCarrier
            onOpenRequested: todo => grid.openRequested(todo)
        }

        Flickable {
            id: body
            objectName: "gridBody"
            y: grid.headsHeight
            width: main.width
            height: main.height - grid.headsHeight
            contentWidth: width
            contentHeight: 24 * gridState.hourHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            onHeightChanged: grid.placeIfReady()

            MouseArea {
                objectName: "wheelArea"
                width: body.width
                height: body.contentHeight
                acceptedButtons: Qt.NoButton
                onWheel: wheel => {
                    const offset = gridState.wheel(wheel.angleDelta.y, wheel.x, wheel.y - body.contentY,
                                                   (wheel.modifiers & Qt.ControlModifier) !== 0,
                                                   grid.rulerWidth, body.contentY)
                    if (offset < 0) {
                        wheel.accepted = false
                        return
                    }
                    body.contentY = offset
                }
            }

            HourRuler {
                hourHeight: gridState.hourHeight
                rulerWidth: grid.rulerWidth
                visibleTop: body.contentY
            }

            Repeater {
                model: gridState.dayCount
                delegate: Item {
                    required property int index
                    x: grid.rulerWidth + index * grid.columnWidth
                    width: grid.columnWidth
                    height: body.contentHeight

                    HourLines {
                        width: parent.width
                        hourHeight: gridState.hourHeight
                    }

                    Rectangle {
                        width: 1
                        height: parent.height
                        color: Theme.palette.border
                    }
                }
            }

            Item {
                id: layer
                objectName: "blockLayer"
                x: grid.rulerWidth
                width: main.width - grid.rulerWidth
                height: body.contentHeight

                Repeater {
                    model: gridState.blocks
                    delegate: DraggableBlock {
                        required property int index
                        required property var model
                        objectName: model.more ? "moreBlock_" + model.day
                                               : model.isEvent ? "eventBlock_" + model.title
                                               : model.projected ? "laterBlock_" + model.todoId + "_" + model.day
                                               : "block_" + model.todoId
                        row: index
                        x: model.day * grid.columnWidth + model.lane * grid.columnWidth / model.lanes + 1
                        y: model.top
                        z: dragged ? 2 : 1
                        width: grid.columnWidth / model.lanes - 2
                        height: model.blockHeight
                        title: model.title
                        timeText: model.timeText
                        itemColor: model.itemColor
                        late: model.late
                        running: model.running
                        completed: model.completed
                        projected: model.projected
                        showTime: model.showTime
                        titleLines: model.titleLines
                        dragged: model.dragged
                        isEvent: model.isEvent
                        editable: model.canEdit && !model.isEvent && !model.more
                        gridState: gridState
                        pointerSpace: layer
                        keyTarget: grid
                        onOpenRequested: {
                            if (model.more)
                                (moreMenu.get() as MoreMenu).show(gridState.hiddenBehind(model.key), this)
                            else if (!isEvent)
                                grid.openRequested(model.todo)
                        }
                    }
                }

                DropHint {
                    objectName: "dropHint"
                    visible: gridState.hoverDay >= 0
                    x: gridState.hoverDay * grid.columnWidth + 1
                    y: gridState.hoverTop
                    z: 3
                    width: grid.columnWidth - 2
                    height: gridState.hoverHeight
                    text: gridState.hoverText
                }

                NowLine {
                    objectName: "nowLine"
                    visible: gridState.todayIndex >= 0
                    x: gridState.todayIndex * grid.columnWidth
                    y: gridState.nowMinute / 60 * gridState.hourHeight - 1
                    z: 4
                    width: grid.columnWidth
                }
            }

            PinchHandler {
                property real startHeight: 56
                target: null
                onActiveChanged: startHeight = gridState.hourHeight
                onScaleChanged: {
                    if (active)
                        body.contentY = gridState.zoomTo(startHeight * scale, centroid.position.y - body.contentY,
                                                         body.contentY)
                }
            }
        }
    }

    UndatedColumn {
        objectName: "undatedColumn"
        visible: grid.showUndated
        x: main.width
        width: 190
        height: grid.height
        cards: gridState.undated
        onOpenRequested: todo => grid.openRequested(todo)
    }

    CarriedCard {
        id: carried
        objectName: "carriedCard"
        visible: grid.carriedSource !== null
        z: 10
    }

    // The tasks behind a "+N more" block, built the first time one is opened.
    LazyPopup {
        id: moreMenu
        owner: grid
        component: Component {
            MoreMenu {
                onOpenRequested: todo => grid.openRequested(todo)
            }
        }
    }
}
