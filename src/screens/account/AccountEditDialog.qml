// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// "Edit account": name, user name and e-mail address of the signed-in account. A failed save keeps
// the dialog open with its sentence at the top.
Dialog {
    id: dialog

    objectName: "accountEditDialog"
    title: "Edit account"
    modal: true
    width: Math.min(420, parent ? parent.width - 32 : 420)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    onAboutToShow: form.prepare()
    onOpened: nameField.forceActiveFocus()

    AccountEditController {
        id: form
        objectName: "accountEditController"
        auth: AuthProvider
        onSaved: dialog.close()
    }

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
    }

    header: Text {
        textFormat: Text.PlainText
        padding: 20
        bottomPadding: 0
        text: dialog.title
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.bold: true
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        Text {
            textFormat: Text.PlainText
            objectName: "accountEditError"
            Layout.fillWidth: true
            visible: form.error !== ""
            text: form.error
            wrapMode: Text.Wrap
            color: "#f43f5e"
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        FieldLabel {
            text: "Name"
        }

        AppTextField {
            id: nameField
            objectName: "accountEditName"
            Layout.fillWidth: true
            text: form.name
            inputMethodHints: Qt.ImhNone
            Accessible.name: "Name"
            onTextEdited: form.name = text
            onAccepted: form.save()
        }

        FieldLabel {
            text: "Username"
        }

        AppTextField {
            objectName: "accountEditUsername"
            Layout.fillWidth: true
            text: form.username
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            Accessible.name: "Username"
            onTextEdited: form.username = text
            onAccepted: form.save()
        }

        FieldLabel {
            text: "Email"
        }

        AppTextField {
            objectName: "accountEditEmail"
            Layout.fillWidth: true
            text: form.email
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            Accessible.name: "Email"
            onTextEdited: form.email = text
            onAccepted: form.save()
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "accountEditCancel"
            Layout.bottomMargin: 16
            text: "Cancel"
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "accountEditSave"
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Save"
            enabled: !form.saving
            Accessible.name: text
            onClicked: form.save()
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: dialog.visible
        onActivated: form.save()
    }
}
