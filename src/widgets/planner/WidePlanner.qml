// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The wide layout's body in week or day mode: the grid bar and the grid with its undated column.
// It shows the current period until the user pages.
FocusScope {
    id: body

    property bool singleDay: false
    signal openRequested(int todoId)
    signal immersiveRequested(bool singleDay)
    signal messageRequested(string message)

    objectName: "widePlanner"

    WeekViewState {
        id: viewState
        objectName: "wideViewState"
        followNow: true
        singleDay: body.singleDay
        onRescheduleFailed: message => body.messageRequested(message)
    }

    PlannerKeys {
        id: keys
        viewState: viewState
        grid: grid
    }

    Keys.onPressed: event => event.accepted = keys.handle(event)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 12
        spacing: 6

        GridBar {
            objectName: "gridBar"
            Layout.fillWidth: true
            viewState: viewState
            onImmersiveRequested: body.immersiveRequested(body.singleDay)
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
                showUndated: true
                onOpenRequested: todo => body.openRequested(todo.id)
                onRescheduleRequested: (todo, deadline, minutes) => viewState.reschedule(todo, deadline, minutes)
            }
        }
    }
}
