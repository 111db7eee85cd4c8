// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The scrolling list of task rows shared by both layouts. The arrow keys move through it, Space
// ticks the current task and Enter opens it; pulling down past the top reloads.
ListView {
    id: list

    required property TodoListController controller
    property bool compact: true
    signal openRequested(int todoId)
    signal toggleRequested(int todoId)
    // A double click opens the task in the editor.
    signal editRequested(int todoId)

    objectName: "taskList"
    Accessible.role: Accessible.List
    Accessible.name: "Tasks"
    model: controller.visibleTodos
    spacing: 10
    clip: true
    focus: true
    keyNavigationEnabled: true
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.DragAndOvershootBounds
    leftMargin: 16
    rightMargin: 16
    topMargin: 12
    bottomMargin: list.compact ? 96 : 16

    onVerticalOvershootChanged: {
        if (verticalOvershoot < -72 && !controller.refreshing)
            controller.refresh()
    }

    Keys.onSpacePressed: event => {
        if (currentIndex >= 0) {
            list.toggleRequested(list.model.todoAt(currentIndex).id)
            event.accepted = true
        }
    }
    Keys.onReturnPressed: list.openCurrent()
    Keys.onEnterPressed: list.openCurrent()
    Keys.onDownPressed: event => {
        if (currentIndex < count - 1)
            currentIndex = currentIndex + 1
        positionViewAtIndex(currentIndex, ListView.Contain)
    }
    Keys.onUpPressed: event => {
        if (currentIndex > 0)
            currentIndex = currentIndex - 1
        positionViewAtIndex(currentIndex, ListView.Contain)
    }

    function openCurrent() {
        if (currentIndex >= 0)
            openRequested(model.todoAt(currentIndex).id)
    }

    // Qt 6.4's ListView builds its header in a context of its own, which a bound component refuses,
    // so the header and the rows reach the list by the dynamic scope, which qmllint cannot follow.
    // qmllint disable unqualified
    header: Column {
        width: list.width - list.leftMargin - list.rightMargin
        spacing: 10
        bottomPadding: invitations.count > 0 || banner.visible ? 10 : 0

        BusyIndicator {
            objectName: "refreshIndicator"
            Accessible.name: "Refreshing"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: list.controller.refreshing
            running: visible
            height: visible ? 36 : 0
            width: 36
        }

        Repeater {
            id: invitations
            model: list.compact ? list.controller.invitationCards : null
            delegate: InvitationCard {
                required property var modelData
                objectName: "invitationCard"
                width: parent ? parent.width : 0
                sentence: modelData.sentence
                plainSentence: modelData.plainSentence
                fromEmail: modelData.fromEmail
                onAccepted: list.controller.respondToInvitation(modelData.id, true)
                onDeclined: list.controller.respondToInvitation(modelData.id, false)
            }
        }

        SharedBanner {
            id: banner
            objectName: "sharedBanner"
            width: parent.width
            visible: list.compact && list.controller.showSharedBanner
            canEdit: list.controller.sharedBannerCanEdit
            text: list.controller.sharedBannerText
        }
    }

    delegate: TodoTile {
        id: row
        required property int index
        required property int todoId
        required property string unsaved
        required property var conflicts
        objectName: "todoTile_" + todoId
        unsavedMessage: unsaved
        conflictNotes: conflicts
        width: ListView.view.width - list.leftMargin - list.rightMargin
        facts: list.controller.tileFacts(todo, list.controller.now)
        swipeToDelete: list.compact
        current: ListView.isCurrentItem && list.activeFocus
        onToggleRequested: list.toggleRequested(todoId)
        onOpenRequested: {
            list.currentIndex = index
            list.openRequested(todoId)
        }
        onDeleteRequested: list.controller.deleteTask(todoId)
        onRetryRequested: list.controller.retrySave(todoId)
        onDiscardRequested: list.controller.discardUnsaved(todoId)
        onKeepMineRequested: field => list.controller.keepMine(todoId, field)
        onDismissConflictRequested: field => list.controller.dismissConflict(todoId, field)
        onDoubleClicked: list.editRequested(todoId)
    }

    ScrollBar.vertical: ScrollBar {}
}
