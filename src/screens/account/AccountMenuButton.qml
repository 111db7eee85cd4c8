// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The round avatar at the end of the compact top bar, with the account's menu.
ToolButton {
    id: button
    Accessible.onPressAction: if (enabled) clicked()

    required property TodoListController controller
    signal settingsRequested

    objectName: "accountButton"
    Accessible.name: "Account"
    implicitWidth: 36
    implicitHeight: 36
    onClicked: menu.open()

    background: Rectangle {
        radius: width / 2
        color: "#0d9488"
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.controller.userInitials
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }

    Menu {
        id: menu
        objectName: "accountMenu"
        y: button.height

        background: Rectangle {
            implicitWidth: 240
            color: Theme.palette.surface
            border.color: Theme.palette.border
            radius: 10
        }

        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            enabled: false
            text: button.controller.userName
            contentItem: ColumnLayout {
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    text: button.controller.userName
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }

                Text {
                    textFormat: Text.PlainText
                    text: button.controller.userEmail
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }

        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "menuAccounts"
            text: AccountSwitcher.count > 1 ? "Switch account" : "Add account"
            contentItem: Row {
                spacing: 12

                IconGlyph {
                    text: "\ue7fb" // people
                    color: Theme.palette.text
                }

                Text {
                    textFormat: Text.PlainText
                    text: AccountSwitcher.count > 1 ? "Switch account" : "Add account"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            onTriggered: accounts.popup(button, 0, button.height)
        }

        MenuSeparator {}

        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "menuSettings"
            text: "Settings"
            contentItem: Row {
                spacing: 12

                IconGlyph {
                    text: "\ue429" // tune
                    color: Theme.palette.text
                }

                Text {
                    textFormat: Text.PlainText
                    text: "Settings"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            onTriggered: button.settingsRequested()
        }

        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "menuRecentlyDeleted"
            text: "Recently deleted"
            contentItem: Row {
                spacing: 12

                IconGlyph {
                    text: "\ue872" // delete
                    color: Theme.palette.text
                }

                Text {
                    textFormat: Text.PlainText
                    text: "Recently deleted"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            onTriggered: CommandList.trigger("recentlyDeleted")
        }

        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "menuLogout"
            text: "Log out"
            contentItem: Row {
                spacing: 12

                IconGlyph {
                    text: "\ue9ba" // logout
                    color: "#f43f5e"
                }

                Text {
                    textFormat: Text.PlainText
                    text: "Log out"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            onTriggered: CommandList.trigger("logout")
        }
    }

    AccountSwitchMenu {
        id: accounts
    }
}
