// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The layout from 900 pixels: side panel, the main column with header, view bar, body and counts,
// and the selected task docked on the right.
Rectangle {
    id: wide

    required property TodoListController controller
    signal newTaskRequested
    signal settingsRequested
    signal groupSheetRequested(var group)
    signal newGroupRequested
    // Off while a sheet lies over the layout, so E, Delete and Escape reach the sheet.
    property bool detailKeysEnabled: true
    signal immersiveRequested(bool singleDay)

    objectName: "wideLayout"
    color: Theme.palette.background

    function focusQuickAdd() {
        quickAdd.focusField()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SidePanel {
            objectName: "sidePanel"
            Layout.preferredWidth: 256
            Layout.fillHeight: true
            filter: wide.controller.filter
            groupActive: wide.controller.groupActive
            totalCount: wide.controller.totalCount
            dueTodayCount: wide.controller.dueTodayCount
            openCount: wide.controller.openCount
            doneCount: wide.controller.doneCount
            groups: wide.controller.groups
            activeId: wide.controller.activeGroupId
            collapsed: wide.controller.collapsedGroups
            initials: wide.controller.userInitials
            displayName: wide.controller.userName
            email: wide.controller.userEmail
            onFilterChosen: filter => wide.controller.chooseFilter(filter)
            onAllTasksChosen: wide.controller.showAllTasks()
            onSelectRequested: id => wide.controller.chooseGroup(id)
            onToggleRequested: id => wide.controller.toggleGroupFolded(id)
            onAddRequested: wide.newGroupRequested()
            onMenuRequested: group => wide.groupSheetRequested(group)
            onSettingsRequested: wide.settingsRequested()
            onLogoutRequested: CommandList.trigger("logout")
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            DesktopHeader {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 14
                title: wide.controller.wideTitle
                subtitle: wide.controller.wideSubtitle
                canAdd: wide.controller.canAdd
                onAddRequested: wide.newTaskRequested()
            }

            SyncNote {
                objectName: "syncNote"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 4
                text: wide.controller.syncNote
                waiting: wide.controller.waitingChanges
                refusals: wide.controller.refusals
                onRetryRefusalRequested: (kind, id) => wide.controller.retryRefused(kind, id)
                onDiscardRefusalRequested: (kind, id) => wide.controller.discardRefused(kind, id)
                onRetryRequested: wide.controller.reload()
            }

            ViewBar {
                objectName: "viewBar"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 6
                Layout.bottomMargin: 4
                filterLabels: wide.controller.filterLabels
                viewLabels: wide.controller.viewLabels
                filter: wide.controller.filter
                viewChoice: wide.controller.viewChoice
                autoHint: wide.controller.autoHint
                onFilterChosen: filter => wide.controller.chooseFilter(filter)
                onViewChosen: choice => wide.controller.chooseView(choice)
            }

            QuickAddBar {
                id: quickAdd
                objectName: "quickAdd"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 6
                Layout.bottomMargin: 2
                visible: wide.controller.canAdd
                onLeaveRequested: wideBody.forceActiveFocus()
            }

            // The compact list shows these as its first rows; here they sit above the list, so
            // a user with a wide window sees invitations and whose group this is too.
            ColumnLayout {
                objectName: "wideInvitations"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: visible ? 8 : 0
                Layout.bottomMargin: visible ? 4 : 0
                visible: wide.controller.resolvedView === "list"
                         && (wideInvitationCards.count > 0 || wide.controller.showSharedBanner)
                spacing: 10

                Repeater {
                    id: wideInvitationCards
                    model: wide.controller.invitationCards
                    // Qt 6.4's Loader builds a component in a context of its own, which a bound component refuses,
                    // so what follows reaches this file's ids by the dynamic scope, which qmllint cannot follow.
                    // qmllint disable unqualified
                    delegate: InvitationCard {
                        required property var modelData
                        objectName: "invitationCard"
                        Layout.fillWidth: true
                        Layout.maximumWidth: 720
                        sentence: modelData.sentence
                        fromEmail: modelData.fromEmail
                        onAccepted: wide.controller.respondToInvitation(modelData.id, true)
                        onDeclined: wide.controller.respondToInvitation(modelData.id, false)
                    }
                }

                SharedBanner {
                    objectName: "sharedBanner"
                    Layout.fillWidth: true
                    visible: wide.controller.showSharedBanner
                    canEdit: wide.controller.sharedBannerCanEdit
                    text: wide.controller.sharedBannerText
                }
            }

            Loader {
                id: wideBody
                objectName: "wideBody"
                focus: true
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: {
                    if (wide.controller.bodyCase === TaskListBody.Loading)
                        return loading
                    if (wide.controller.bodyCase === TaskListBody.LoadFailed)
                        return failed
                    if (wide.controller.resolvedView !== "list")
                        return planner
                    return wide.controller.visibleTodos.count === 0 ? allClear : tasks
                }
            }

            StatsRow {
                objectName: "statsRow"
                Layout.fillWidth: true
                total: wide.controller.totalCount
                dueToday: wide.controller.dueTodayCount
                done: wide.controller.doneCount
            }
        }

        // Built while a task is selected, so a start without one does not build its facts and files.
        Loader {
            active: wide.controller.selectedTodo !== undefined && wide.controller.selectedTodo !== null
            visible: active
            Layout.preferredWidth: 340
            Layout.fillHeight: true
            sourceComponent: TaskDetail {
                objectName: "detailPanel"
                docked: true
                keysEnabled: wide.detailKeysEnabled
                todo: wide.controller.selectedTodo
                onCloseRequested: wide.controller.clearSelection()
            }
        }
    }

    Component {
        id: loading
        Item {
            objectName: "wideLoading"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: failed
        EmptyState {
            objectName: "wideFailed"
            glyph: "\ue2c1" // cloud_off
            title: "Could not load"
            message: wide.controller.errorText
            actionText: "Try again"
            onActionTriggered: wide.controller.reload()
        }
    }

    Component {
        id: allClear
        EmptyState {
            objectName: "wideAllClear"
            glyph: "\uea65" // celebration
            title: "All clear"
            message: "Nothing here. Use New task to add one."
        }
    }

    Component {
        id: tasks
        TaskList {
            objectName: "wideList"
            controller: wide.controller
            compact: false
            onOpenRequested: id => wide.controller.selectTask(id)
            onToggleRequested: id => wide.controller.toggleTaskQuietly(id)
            onEditRequested: id => {
                wide.controller.selectTask(id)
                TaskScreens.showTodoEditor(wide.controller.selectedTodo)
            }
        }
    }

    Component {
        id: planner
        WidePlanner {
            objectName: "wideGrid"
            singleDay: wide.controller.resolvedView === "day"
            onOpenRequested: id => wide.controller.selectTask(id)
            onImmersiveRequested: singleDay => wide.immersiveRequested(singleDay)
            onMessageRequested: message => wide.controller.toastRequested(message)
        }
    }
}
