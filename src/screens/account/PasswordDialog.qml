// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// "Change password": the current password and a new one. Every other device signed in to the
// account is signed out; this one stays. A refusal keeps the dialog open with its sentence.
Dialog {
    id: dialog

    readonly property alias security: passwordSecurity
    signal changed

    objectName: "passwordDialog"
    title: "Change password"
    modal: true
    width: Math.min(420, parent ? parent.width - 32 : 420)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    onAboutToShow: {
        currentField.text = ""
        newField.text = ""
        dialog.security.clearError()
    }
    onOpened: currentField.forceActiveFocus()

    function submit() {
        dialog.security.changePassword(currentField.text, newField.text)
    }

    AccountSecurity {
        id: passwordSecurity
        objectName: "passwordSecurity"
        auth: AuthProvider
    }

    Connections {
        target: dialog.security
        function onPasswordChanged() {
            dialog.close()
            dialog.changed()
        }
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
            Layout.fillWidth: true
            text: "Other devices signed in to your account will have to sign in again."
            wrapMode: Text.Wrap
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        Text {
            textFormat: Text.PlainText
            objectName: "passwordError"
            Layout.fillWidth: true
            visible: dialog.security.error !== ""
            text: dialog.security.error
            wrapMode: Text.Wrap
            color: "#f43f5e"
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        FieldLabel {
            text: "Current password"
        }

        AppTextField {
            id: currentField
            objectName: "passwordCurrent"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData
            Accessible.name: "Current password"
            onAccepted: newField.forceActiveFocus()
        }

        FieldLabel {
            text: "New password"
        }

        AppTextField {
            id: newField
            objectName: "passwordNew"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData
            placeholderText: "At least 8 characters"
            Accessible.name: "New password"
            onAccepted: dialog.submit()
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "passwordCancel"
            Layout.bottomMargin: 16
            text: "Cancel"
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "passwordSave"
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Change password"
            enabled: !dialog.security.busy
            Accessible.name: text
            onClicked: dialog.submit()
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: dialog.visible
        onActivated: dialog.submit()
    }
}
