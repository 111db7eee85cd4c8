// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The left column of the wide layout: the brand, the list filters with their counts, the group
// tree and the signed-in account.
Rectangle {
    id: panel

    property int filter: 0
    property bool groupActive: false
    property int totalCount: 0
    property int dueTodayCount: 0
    property int openCount: 0
    property int doneCount: 0
    property var groups: []
    property var activeId: null
    property var collapsed: []
    property string initials
    property string displayName
    property string email
    signal filterChosen(int filter)
    signal allTasksChosen
    signal selectRequested(var groupId)
    signal toggleRequested(int groupId)
    signal addRequested
    signal menuRequested(var group)
    signal settingsRequested
    signal logoutRequested

    color: Theme.palette.surface

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.palette.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        anchors.rightMargin: 15
        spacing: 4

        BrandMark {
            Layout.bottomMargin: 14
            Layout.leftMargin: 6
            size: 20
        }

        NavItem {
            objectName: "navAllTasks"
            Layout.fillWidth: true
            glyph: "\ue156" // inbox
            label: "All tasks"
            count: panel.totalCount
            selected: panel.filter === TodoFilters.All && !panel.groupActive
            onTapped: panel.allTasksChosen()
        }

        NavItem {
            objectName: "navToday"
            Layout.fillWidth: true
            glyph: "\ue83a" // star_border
            label: "Today"
            count: panel.dueTodayCount
            selected: panel.filter === TodoFilters.Today
            onTapped: panel.filterChosen(TodoFilters.Today)
        }

        NavItem {
            objectName: "navActive"
            Layout.fillWidth: true
            glyph: "\ue836" // radio_button_unchecked
            label: "Active"
            count: panel.openCount
            selected: panel.filter === TodoFilters.Active
            onTapped: panel.filterChosen(TodoFilters.Active)
        }

        NavItem {
            objectName: "navCompleted"
            Layout.fillWidth: true
            glyph: "\ue92d" // check_circle_outline
            label: "Completed"
            count: panel.doneCount
            selected: panel.filter === TodoFilters.Completed
            onTapped: panel.filterChosen(TodoFilters.Completed)
        }

        NavItem {
            objectName: "navRecentlyDeleted"
            Layout.fillWidth: true
            glyph: "\ue872" // delete
            label: "Recently deleted"
            onTapped: CommandList.trigger("recentlyDeleted")
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                leftPadding: 12
                text: "GROUPS"
                color: Theme.palette.faint
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.8
            }

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "panelNewGroup"
                implicitWidth: 30
                implicitHeight: 30
                ToolTip.visible: hovered
                ToolTip.text: "New group"
                Accessible.name: "New group"
                contentItem: IconGlyph {
                    text: "\ue145" // add
                    size: 18
                }
                onClicked: panel.addRequested()
            }
        }

        GroupTree {
            objectName: "panelGroupTree"
            Layout.fillWidth: true
            Layout.fillHeight: true
            withAllGroupsRow: false
            groups: panel.groups
            activeId: panel.activeId
            collapsed: panel.collapsed
            onSelectRequested: id => panel.selectRequested(id)
            onToggleRequested: id => panel.toggleRequested(id)
            onMenuRequested: group => panel.menuRequested(group)
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Theme.palette.border
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 10

            Rectangle {
                width: 34
                height: 34
                radius: 17
                color: "#0d9488"

                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: panel.initials
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    textFormat: Text.PlainText
                    objectName: "accountName"
                    Layout.fillWidth: true
                    text: panel.displayName !== "" ? panel.displayName : "You"
                    elide: Text.ElideRight
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: panel.email
                    elide: Text.ElideRight
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }

            ToolButton {
                id: accountsButton
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "panelAccounts"
                implicitWidth: 32
                ToolTip.visible: hovered && !accountsMenu.visible
                ToolTip.text: AccountSwitcher.count > 1 ? "Switch account" : "Add account"
                Accessible.name: ToolTip.text
                contentItem: IconGlyph {
                    text: "\ue7fb" // people
                }
                onClicked: accountsMenu.popup(accountsButton, 0, -accountsMenu.implicitHeight)

                AccountSwitchMenu {
                    id: accountsMenu
                }
            }

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "panelSettings"
                implicitWidth: 32
                ToolTip.visible: hovered
                ToolTip.text: "Settings"
                Accessible.name: "Settings"
                contentItem: IconGlyph {
                    text: "\ue429" // tune
                }
                onClicked: panel.settingsRequested()
            }

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "panelLogout"
                implicitWidth: 32
                ToolTip.visible: hovered
                ToolTip.text: "Log out"
                Accessible.name: "Log out"
                contentItem: IconGlyph {
                    text: "\ue9ba" // logout
                    color: "#f43f5e"
                }
                onClicked: panel.logoutRequested()
            }
        }
    }
}
