// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// immersive/: the full-window timeline that follows the clock.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brenu

// A full-window timeline that follows the clock: the running item, the day heads, the all-day row
// and the hours with the now line held 42 % down the view. The controls fade out three seconds after
// the last input and come back on any. F11 toggles full screen; leaving puts the window back as it
// was when the screen opened.
FocusScope {
    id: screen

    property bool singleDay: false
    readonly property real rulerWidth: width >= 520 ? 46 : 26
    readonly property real columnWidth: Math.max(1, (width - rulerWidth) / Math.max(1, grid.dayCount))
    signal leaveRequested

    // The window as it was when the screen opened, and before full screen.
    readonly property var hostWindow: Window.window
    property var heldWindow: null
    property int openingVisibility: Window.Windowed
    property int formerVisibility: Window.Windowed

    objectName: "immersiveScreen"
    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: "Timeline that follows the clock"

    onHostWindowChanged: {
        if (hostWindow && !heldWindow) {
            heldWindow = hostWindow
            openingVisibility = hostWindow.visibility
            formerVisibility = hostWindow.visibility
            // The keys come here as soon as the page is on screen.
            Qt.callLater(screen.forceActiveFocus)
        }
    }

    function toggleFullScreen() {
        if (!heldWindow)
            return
        if (heldWindow.visibility === Window.FullScreen) {
            heldWindow.visibility = formerVisibility
        } else {
            formerVisibility = heldWindow.visibility
            heldWindow.visibility = Window.FullScreen
        }
    }

    function restoreWindow() {
        if (heldWindow && heldWindow.visibility !== openingVisibility)
            heldWindow.visibility = openingVisibility
    }

    function leave() {
        restoreWindow()
        leaveRequested()
    }

    function openTask(todo: var) {
        TaskScreens.showTodoEditor(todo)
    }

    function showUndated() {
        immersive.wake()
        undatedSheet.open()
    }

    // However the screen goes (a sign-out takes the whole stack), the window goes back.
    Component.onDestruction: restoreWindow()

    ImmersiveController {
        id: immersive
        objectName: "immersiveController"
        singleDay: screen.singleDay
        viewportHeight: timeline.height
        onChanged: grid.show(immersive.plan, immersive.now)
        onLayoutChanged: grid.zoomTo(immersive.hourHeight, 0, 0)
    }

    // The blocks, chips and day heads of the plan, placed as in the week grid.
    WeekGridState {
        id: grid
        objectName: "immersiveGridState"
        columnWidth: screen.columnWidth
    }

    Keys.onPressed: event => {
        immersive.wake()
        switch (event.key) {
        case Qt.Key_Left:
            immersive.step(-1)
            break
        case Qt.Key_Right:
            immersive.step(1)
            break
        case Qt.Key_D:
            immersive.setSpan(true)
            break
        case Qt.Key_W:
            immersive.setSpan(false)
            break
        case Qt.Key_N:
            immersive.followNow()
            break
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            immersive.zoomBy(1.4)
            break
        case Qt.Key_Minus:
            immersive.zoomBy(0.7142857142857143)
            break
        case Qt.Key_F11:
            screen.toggleFullScreen()
            break
        case Qt.Key_Escape:
            screen.leave()
            break
        default:
            return
        }
        event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.palette.background
    }

    // A tap that nothing else takes shows the controls again.
    TapHandler {
        onTapped: immersive.wake()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ImmersiveBanner {
            Layout.fillWidth: true
            Layout.margins: 8
            visible: immersive.bannerTitle !== ""
            title: immersive.bannerTitle
            line: immersive.bannerLine
        }

        ImmersiveHeads {
            objectName: "immersiveHeads"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            days: grid.dayHeads
            singleDay: immersive.singleDay
            rulerWidth: screen.rulerWidth
            columnWidth: screen.columnWidth
        }

        AllDayRow {
            objectName: "immersiveAllDay"
            Layout.fillWidth: true
            Layout.preferredHeight: grid.allDayHeight
            visible: grid.allDayHeight > 0
            chips: grid.chips
            dayCount: grid.dayCount
            rulerWidth: screen.rulerWidth
            columnWidth: screen.columnWidth
            onOpenRequested: todo => screen.openTask(todo)
        }

        ImmersiveTimeline {
            id: timeline
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: immersive
            gridState: grid
            rulerWidth: screen.rulerWidth
            columnWidth: screen.columnWidth
            onOpenRequested: todo => screen.openTask(todo)
        }
    }

    ImmersiveControls {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        controller: immersive
        maxWidth: screen.width - 20
        onUndatedRequested: screen.showUndated()
        onLeaveRequested: screen.leave()
    }

    ImmersiveUndatedSheet {
        id: undatedSheet
        parent: screen
        cards: grid.undated
        onOpenRequested: todo => screen.openTask(todo)
        onClosed: screen.forceActiveFocus()
    }
}
