// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The layout under 900 pixels: a top bar with the list's name and counts and the account menu, the
// view bar, the body, the group drawer and the add button.
Rectangle {
    id: compact

    required property TodoListController controller
    signal openTask(int todoId)
    signal immersiveRequested(bool singleDay)
    signal newTaskRequested
    signal settingsRequested
    signal groupSheetRequested(var group)
    signal newGroupRequested

    objectName: "compactLayout"
    color: Theme.palette.background

    function focusQuickAdd() {
        quickAdd.focusField()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            // A filled row does not hand its size up, so the bar takes the usual app-bar height.
            implicitHeight: 56
            background: Rectangle {
                color: Theme.palette.surface
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 12
                spacing: 6

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "drawerButton"
                    ToolTip.visible: hovered
                    ToolTip.text: "Groups"
                    Accessible.name: "Groups"
                    contentItem: IconGlyph {
                        text: "\ue5d2" // menu
                        size: 22
                        color: Theme.palette.text
                    }
                    onClicked: drawer.open()
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Text {
                        textFormat: Text.PlainText
                        objectName: "compactTitle"
                        Layout.fillWidth: true
                        text: compact.controller.compactTitle
                        elide: Text.ElideRight
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "compactSubtitle"
                        text: compact.controller.compactSubtitle
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                AccountMenuButton {
                    controller: compact.controller
                    onSettingsRequested: compact.settingsRequested()
                }
            }
        }

        SyncNote {
            objectName: "syncNote"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
            text: compact.controller.syncNote
            waiting: compact.controller.waitingChanges
            refusals: compact.controller.refusals
            onRetryRefusalRequested: (kind, id) => compact.controller.retryRefused(kind, id)
            onDiscardRefusalRequested: (kind, id) => compact.controller.discardRefused(kind, id)
            onRetryRequested: compact.controller.reload()
        }

        ViewBar {
            objectName: "viewBar"
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 2
            filterLabels: compact.controller.filterLabels
            viewLabels: compact.controller.viewLabels
            filter: compact.controller.filter
            viewChoice: compact.controller.viewChoice
            autoHint: compact.controller.autoHint
            onFilterChosen: filter => compact.controller.chooseFilter(filter)
            onViewChosen: choice => compact.controller.chooseView(choice)
        }

        QuickAddBar {
            id: quickAdd
            objectName: "quickAdd"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 2
            visible: compact.controller.canAdd
            onLeaveRequested: body.forceActiveFocus()
        }

        TodoListBody {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: compact.controller
            // The add button floats over the bottom right corner: the planner's drawer ends
            // before it, so its arrow stays in reach.
            plannerDrawerInset: addButton.visible ? addButton.width + addButton.anchors.margins - 4 : 0
            onOpenRequested: id => compact.openTask(id)
            onImmersiveRequested: singleDay => compact.immersiveRequested(singleDay)
        }
    }

    RoundButton {
        id: addButton
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "addButton"
        visible: compact.controller.canAdd
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        ToolTip.visible: hovered
        ToolTip.text: "New task"
        Accessible.name: "New task"
        contentItem: IconGlyph {
            text: "\ue145" // add
            size: 28
            color: "white"
        }
        background: Rectangle {
            radius: 28
            color: "#0d9488"
        }
        onClicked: compact.newTaskRequested()
    }

    GroupDrawer {
        id: drawer
        objectName: "groupDrawer"
        height: compact.height
        groups: compact.controller.groups
        activeId: compact.controller.activeGroupId
        collapsed: compact.controller.collapsedGroups
        onSelectRequested: id => compact.controller.chooseGroup(id)
        onToggleRequested: id => compact.controller.toggleGroupFolded(id)
        onAddRequested: compact.newGroupRequested()
        onMenuRequested: group => compact.groupSheetRequested(group)
    }
}
