// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The compact layout's body: the first load, a failed first load, invitations alone, "All
// clear", or the tasks.
Item {
    id: body

    required property TodoListController controller
    signal openRequested(int todoId)
    signal immersiveRequested(bool singleDay)
    property real plannerDrawerInset: 0

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (body.controller.bodyCase) {
            case TaskListBody.Loading:
                return loading
            case TaskListBody.LoadFailed:
                return failed
            case TaskListBody.Invitations:
                return invitationsOnly
            case TaskListBody.AllClear:
                return allClear
            default:
                return body.controller.resolvedView === "list" ? tasks : planner
            }
        }
    }

    // Qt 6.4's Loader builds a component in a context of its own, which a bound component refuses,
    // so what follows reaches this file's ids by the dynamic scope, which qmllint cannot follow.
    // qmllint disable unqualified
    Component {
        id: loading
        Item {
            objectName: "bodyLoading"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: failed
        EmptyState {
            objectName: "bodyFailed"
            glyph: "\ue2c1" // cloud_off
            title: "Could not load"
            message: body.controller.errorText
            actionText: "Try again"
            onActionTriggered: body.controller.reload()
        }
    }

    Component {
        id: invitationsOnly
        TaskList {
            objectName: "bodyInvitations"
            controller: body.controller
            compact: true
            onOpenRequested: id => body.openRequested(id)
            onEditRequested: id => TaskScreens.showTodoEditor(body.controller.visibleTodos.todoAt(body.controller.visibleTodos.rowOf(id)))
            onToggleRequested: id => body.controller.toggleTask(id)
        }
    }

    Component {
        id: allClear
        EmptyState {
            objectName: "bodyAllClear"
            glyph: "\uea65" // celebration
            title: "All clear"
            message: body.controller.allClearMessage
        }
    }

    Component {
        id: tasks
        TaskList {
            objectName: "bodyList"
            controller: body.controller
            compact: true
            onOpenRequested: id => body.openRequested(id)
            onEditRequested: id => TaskScreens.showTodoEditor(body.controller.visibleTodos.todoAt(body.controller.visibleTodos.rowOf(id)))
            onToggleRequested: id => body.controller.toggleTask(id)
        }
    }

    Component {
        id: planner
        WeekView {
            objectName: "bodyPlanner"
            singleDay: body.controller.resolvedView === "day"
            drawerEndInset: body.plannerDrawerInset
            onOpenRequested: id => body.openRequested(id)
            onImmersiveRequested: singleDay => body.immersiveRequested(singleDay)
            onMessageRequested: message => body.controller.toastRequested(message)

            Repeater {
                model: body.controller.invitationCards
                delegate: InvitationCard {
                    required property var modelData
                    objectName: "invitationCard"
                    width: parent ? parent.width : 0
                    sentence: modelData.sentence
                    fromEmail: modelData.fromEmail
                    onAccepted: body.controller.respondToInvitation(modelData.id, true)
                    onDeclined: body.controller.respondToInvitation(modelData.id, false)
                }
            }

            SharedBanner {
                objectName: "sharedBanner"
                width: parent ? parent.width : 0
                visible: body.controller.showSharedBanner
                canEdit: body.controller.sharedBannerCanEdit
                text: body.controller.sharedBannerText
            }
        }
    }
}
