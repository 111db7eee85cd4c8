// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQml
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The accounts signed in on this computer: each with its server and waiting changes, the shown one
// ticked; picking another shows it (also Ctrl+1..9). "Add account" opens the sign-in screen.
Menu {
    id: menu
    objectName: "accountSwitchMenu"

    background: Rectangle {
        implicitWidth: 280
        color: Theme.palette.surface
        border.color: Theme.palette.border
        radius: 10
    }

    // Instantiator rather than Repeater: a Menu takes its entries through insertItem(). qmllint of
    // Qt 6.4 does not know the type.
    // qmllint disable
    Instantiator {
        model: AccountSwitcher.accounts
        delegate: MenuItem {
            id: entry
            required property var modelData
            required property int index
            readonly property string label: modelData.name !== "" ? modelData.name : modelData.email
            objectName: "switchAccount" + index
            checkable: true
            checked: modelData.current
            // The row's own icon says which account is shown.
            indicator: null
            Accessible.role: Accessible.RadioButton
            readonly property string waitingText: modelData.waiting > 0 ? modelData.waiting + " waiting" : ""
            Accessible.name: label + ", " + modelData.server + (waitingText !== "" ? ", " + waitingText : "")
            Accessible.onPressAction: if (enabled) clicked()
            onTriggered: AccountSwitcher.switchTo(modelData.key)

            contentItem: RowLayout {
                spacing: 10

                IconGlyph {
                    text: entry.checked ? "\ue86c" : "\ue7fd" // check_circle : person
                    color: entry.checked ? Theme.palette.accent : Theme.palette.muted
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1

                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: entry.label
                        elide: Text.ElideRight
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: entry.checked
                    }

                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: (entry.modelData.email !== "" && entry.modelData.email !== entry.label
                               ? entry.modelData.email + " · " : "") + entry.modelData.server
                              + (entry.waitingText !== "" ? " · " + entry.waitingText : "")
                              + (entry.index < 9 ? "   Ctrl+" + (entry.index + 1) : "")
                        elide: Text.ElideRight
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    // qmllint enable

    MenuSeparator {}

    MenuItem {
        objectName: "addAccount"
        text: "Add account"
        Accessible.name: text
        Accessible.onPressAction: if (enabled) clicked()
        onTriggered: AccountSwitcher.addAccount()
        contentItem: Row {
            spacing: 12

            IconGlyph {
                text: "\ue7fe" // person_add
                color: Theme.palette.text
            }

            Text {
                textFormat: Text.PlainText
                text: "Add account"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
