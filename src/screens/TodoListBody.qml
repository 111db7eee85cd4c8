import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The compact layout's body: the first load, a failed first load, invitations alone, "All
// clear", or the tasks.
Item {
    id: body

    required property TodoListController controller
    signal openRequested(int todoId)

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (body.controller.bodyCase) {
            case "loading":
                return loading
            case "failed":
                return failed
            case "invitations":
                return invitationsOnly
            case "allClear":
                return allClear
            default:
                return body.controller.resolvedView === "list" ? tasks : planner
            }
        }
    }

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
        PlannerPlaceholder {
            objectName: "bodyPlanner"
            singleDay: body.controller.resolvedView === "day"
        }
    }
}
