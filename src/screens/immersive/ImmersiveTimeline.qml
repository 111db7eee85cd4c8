// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The hours of the immersive screen: the ruler, one column per day with its hour lines and blocks,
// and the now line across the days. The controller scrolls and zooms; this only draws and passes
// the wheel, drag and pinch on.
Item {
    id: timeline

    required property ImmersiveController controller
    required property WeekGridState gridState
    property real rulerWidth: 46
    property real columnWidth: 100
    signal openRequested(var todo)

    readonly property int hours: controller.lastHour - controller.firstHour

    objectName: "immersiveTimeline"
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: "Timeline"

    Item {
        id: content
        objectName: "immersiveContent"
        y: -timeline.controller.offset
        width: timeline.width
        height: timeline.hours * timeline.controller.hourHeight

        HourRuler {
            hourHeight: timeline.controller.hourHeight
            rulerWidth: timeline.rulerWidth
            firstHour: timeline.controller.firstHour
            hours: timeline.hours
        }

        Repeater {
            model: timeline.gridState.dayCount
            delegate: Item {
                required property int index
                x: timeline.rulerWidth + index * timeline.columnWidth
                width: timeline.columnWidth
                height: content.height

                Rectangle {
                    width: 1
                    height: parent.height
                    color: Theme.palette.border
                }

                HourLines {
                    x: 1
                    width: parent.width - 1
                    hourHeight: timeline.controller.hourHeight
                    hours: timeline.hours
                }
            }
        }

        Repeater {
            model: timeline.gridState.blocks
            delegate: TaskBlock {
                id: block
                required property var model
                objectName: model.isEvent ? "immersiveEvent_" + model.title
                          : model.projected ? "immersiveLater_" + model.todoId + "_" + model.day
                          : "immersiveBlock_" + model.todoId
                x: timeline.rulerWidth + model.day * timeline.columnWidth
                   + model.lane * timeline.columnWidth / model.lanes + 1
                y: model.top - timeline.controller.firstHour * timeline.controller.hourHeight
                width: timeline.columnWidth / model.lanes - 2
                height: model.blockHeight
                title: model.title
                timeText: model.timeText
                itemColor: model.itemColor
                late: model.late
                running: model.running
                completed: model.completed
                projected: model.projected
                isEvent: model.isEvent
                showTime: model.showTime
                titleLines: model.titleLines

                // An area rather than a tap handler: handlers under the control bar would also
                // see a tap on a pill, an area only gets what no item above it took.
                MouseArea {
                    anchors.fill: parent
                    enabled: !block.model.isEvent
                    onClicked: timeline.openRequested(block.model.todo)
                }
            }
        }
    }

    NowLine {
        objectName: "immersiveNowLine"
        visible: timeline.controller.hasNow
        x: timeline.rulerWidth
        y: timeline.controller.nowY - timeline.controller.offset - 1
        width: timeline.width - timeline.rulerWidth
    }

    // The wheel zooms over the ruler and scrolls elsewhere; a notch moves the hours 60 pixels.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const delta = wheel.pixelDelta.y !== 0 ? -wheel.pixelDelta.y : -wheel.angleDelta.y / 2
            timeline.controller.wheel(delta, wheel.x, wheel.y, timeline.rulerWidth)
        }
    }

    DragHandler {
        id: drag
        target: null
        maximumPointCount: 1
        onActiveChanged: {
            if (active)
                timeline.controller.dragStart(centroid.pressPosition.y)
        }
        onCentroidChanged: {
            if (active)
                timeline.controller.dragMove(centroid.position.y)
        }
    }

    PinchHandler {
        id: pinch
        property real startScale: 1
        target: null
        onActiveChanged: {
            if (active) {
                startScale = scale
                timeline.controller.pinchStart(centroid.position.y)
            }
        }
        onScaleChanged: {
            if (active)
                timeline.controller.pinchUpdate(scale / startScale)
        }
    }
}
