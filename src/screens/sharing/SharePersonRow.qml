// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// One person with access: badge, name, why they cannot see it yet or when they last opened it,
// their access, "Remove", and while the address has no account the link to pass on.
ColumnLayout {
    id: row

    // A map of ShareController.people.
    required property var person
    property bool busy: false
    signal accessChosen(string access)
    signal removeRequested
    signal copyInviteRequested

    spacing: 4
    Accessible.role: Accessible.ListItem
    Accessible.name: person.name + ", " + person.statusLine

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            objectName: "sharePersonBadge"
            width: 38
            height: 38
            radius: 19
            color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.18)

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: row.person.badge
                color: Theme.palette.onSelection
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                objectName: "sharePersonName"
                Layout.fillWidth: true
                text: row.person.name
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }

            Text {
                textFormat: Text.PlainText
                objectName: "sharePersonStatus"
                Layout.fillWidth: true
                text: row.person.statusLine
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }

        ComboBox {
            id: accessBox
            objectName: "sharePersonAccess"
            Layout.preferredWidth: 128
            model: ["Can view", "Can edit"]
            currentIndex: row.person.access === "write" ? 1 : 0
            enabled: !row.busy
            focusPolicy: Qt.StrongFocus
            font.family: Theme.fontFamily
            font.pixelSize: 14
            Accessible.name: "Access of " + row.person.name
            onActivated: index => {
                // The box shows the service's value again until the change comes back.
                const chosen = index === 1 ? "write" : "read"
                currentIndex = Qt.binding(() => row.person.access === "write" ? 1 : 0)
                row.accessChosen(chosen)
            }
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: 12
                text: accessBox.displayText
                font: accessBox.font
                color: Theme.palette.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                implicitHeight: 38
                radius: 10
                color: Theme.palette.surface
                opacity: accessBox.enabled ? 1 : 0.6
                border.width: accessBox.visualFocus ? 2 : 1
                border.color: accessBox.visualFocus ? Theme.palette.accent : Theme.palette.border
            }
        }

        ToolButton {
            id: removeButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "sharePersonRemove"
            enabled: !row.busy
            focusPolicy: Qt.StrongFocus
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Remove"
            Accessible.name: "Remove " + row.person.name
            Keys.onReturnPressed: clicked()
            onClicked: row.removeRequested()
            contentItem: IconGlyph {
                text: "\ue5cd" // close
                size: 20
                color: Theme.palette.muted
                opacity: removeButton.enabled ? 1 : 0.5
            }
            background: Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: removeButton.hovered ? Theme.palette.border : "transparent"
                border.width: removeButton.visualFocus ? 2 : 0
                border.color: Theme.palette.accent
            }
        }
    }

    LinkButton {
        objectName: "sharePersonCopyInvite"
        Layout.leftMargin: 50
        visible: row.person.offersInviteLink
        text: "Copy invite link"
        font.pixelSize: 13
        focusPolicy: Qt.StrongFocus
        Accessible.name: "Copy invite link for " + row.person.email
        onClicked: row.copyInviteRequested()
    }
}
