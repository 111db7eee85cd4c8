// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// planner/: the week and day grids, the undated column and their state, shared with the timeline.

import QtQuick
import QtQuick.Layouts
import Brenu

// The compact layout's planner: the week bar, the host's cards, the now banner, the week grid in a
// rounded frame and the drawer of undated tasks. Rebuilds every 30 seconds to follow the clock.
FocusScope {
    id: view

    property bool singleDay: false
    // The host's cards (invitations, the shared-group banner), shown under the bar.
    default property alias banners: bannerColumn.data
    // Room left free at the end of the undated drawer for a button floating over the corner.
    property real drawerEndInset: 0
    signal openRequested(int todoId)
    signal immersiveRequested(bool singleDay)
    signal messageRequested(string message)

    objectName: "weekView"

    WeekViewState {
        id: viewState
        objectName: "weekViewState"
        singleDay: view.singleDay
        onRescheduleFailed: message => view.messageRequested(message)
    }

    PlannerKeys {
        id: keys
        viewState: viewState
        grid: grid
    }

    Keys.onPressed: event => event.accepted = keys.handle(event)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 8
        spacing: 8

        WeekBar {
            objectName: "weekBar"
            Layout.fillWidth: true
            viewState: viewState
            onImmersiveRequested: view.immersiveRequested(view.singleDay)
        }

        Column {
            id: bannerColumn
            Layout.fillWidth: true
            spacing: 8
            visible: implicitHeight > 0
        }

        NowBanner {
            objectName: "nowBanner"
            Layout.fillWidth: true
            visible: viewState.hasRunning
            title: viewState.runningTitle
            line: viewState.runningLine
            tappable: viewState.runningTodo !== undefined && viewState.runningTodo !== null
            onTapped: view.openRequested(viewState.runningTodo.id)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 14
            color: Theme.palette.surface
            border.width: 1
            border.color: Theme.palette.border
            clip: true

            WeekGrid {
                id: grid
                anchors.fill: parent
                anchors.margins: 1
                focus: true
                plan: viewState.plan
                now: viewState.now
                showUndated: false
                onOpenRequested: todo => view.openRequested(todo.id)
                onRescheduleRequested: (todo, deadline, minutes) => viewState.reschedule(todo, deadline, minutes)
            }
        }

        UndatedDrawer {
            objectName: "undatedDrawer"
            Layout.fillWidth: true
            Layout.rightMargin: view.drawerEndInset
            cards: viewState.undated
            maxListHeight: (view.Window.window ? view.Window.window.height : 600) * 0.34
            onOpenRequested: todo => view.openRequested(todo.id)
        }
    }
}
