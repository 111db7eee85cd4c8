// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// "Other apps": where CalDAV clients find the account's groups, and the app passwords they sign
// in with. Making one opens `NewAppPasswordDialog`, the one place its secret is shown.
SettingsSection {
    id: section

    required property AppPasswordsController controller
    property string accountName
    signal revokeRequested(int passwordId, string name)
    signal addressCopied

    objectName: "appPasswordsSection"
    title: "Other apps"

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: "Task apps that speak CalDAV, such as Thunderbird, DAVx5 or vdirsyncer, can sync every group. "
              + "Sign them in as " + section.accountName + " with an app password, never your account password."
        wrapMode: Text.Wrap
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        TextEdit {
            objectName: "caldavAddress"
            Layout.fillWidth: true
            textFormat: TextEdit.PlainText
            text: section.controller.serverAddress
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            color: Theme.palette.text
            font.family: "monospace"
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: "CalDAV address " + text
        }

        SettingsOutlinedButton {
            objectName: "copyCaldavAddress"
            text: "Copy address"
            glyph: "\ue14d" // content_copy
            onClicked: {
                section.controller.copy(section.controller.serverAddress)
                section.addressCopied()
            }
        }
    }

    Repeater {
        objectName: "appPasswordList"
        model: section.controller.passwords

        delegate: AppPasswordRow {
            required property var modelData
            passwordId: modelData.id
            name: modelData.name
            detail: modelData.detail
            busy: section.controller.busy
            onRevokeRequested: (passwordId, name) => section.revokeRequested(passwordId, name)
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "noAppPasswords"
        Layout.fillWidth: true
        visible: section.controller.passwords.count === 0 && !section.controller.loading
                 && section.controller.error === ""
        text: "No app passwords yet."
        color: Theme.palette.faint
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        AppTextField {
            id: nameField
            objectName: "appPasswordName"
            Layout.fillWidth: true
            placeholderText: "Device or app, e.g. Phone"
            Accessible.name: "Name of the new app password"
            enabled: !section.controller.busy
            onAccepted: section.controller.create(text)
        }

        SettingsOutlinedButton {
            objectName: "makeAppPassword"
            text: "Make app password"
            glyph: "\ue145" // add
            enabled: !section.controller.busy && nameField.text.trim() !== ""
            onClicked: section.controller.create(nameField.text)
        }
    }

    Connections {
        target: section.controller
        function onCreated() {
            nameField.clear()
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "appPasswordError"
        Layout.fillWidth: true
        visible: section.controller.error !== ""
        text: section.controller.error
        wrapMode: Text.Wrap
        color: "#f43f5e"
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
