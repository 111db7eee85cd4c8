// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The one time an app password is shown: its name, the password to type or copy into the other
// app, and the note that it will not be shown again. Closing forgets it.
Dialog {
    id: dialog

    property string passwordName
    property string password
    signal copyRequested(string text)

    function show(name: string, secret: string) {
        passwordName = name
        password = secret
        open()
    }

    objectName: "newAppPasswordDialog"
    title: "App password for " + passwordName
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(440, parent ? parent.width - 32 : 440)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    onOpened: doneButton.forceActiveFocus()
    onClosed: password = ""

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
        border.color: Theme.palette.border
    }

    header: Text {
        textFormat: Text.PlainText
        padding: 20
        bottomPadding: 0
        text: dialog.title
        elide: Text.ElideRight
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.bold: true
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Enter it in the other app now. It will not be shown again; if it is lost, revoke it and make another."
            wrapMode: Text.Wrap
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: secret.implicitHeight + 20
            radius: 10
            color: Theme.palette.background
            border.color: Theme.palette.border

            TextEdit {
                id: secret
                objectName: "newAppPassword"
                anchors.centerIn: parent
                textFormat: TextEdit.PlainText
                text: dialog.password
                readOnly: true
                selectByMouse: true
                color: Theme.palette.text
                font.family: "monospace"
                font.pixelSize: 20
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: "App password " + text.split("").join(" ")
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "copyNewAppPassword"
            Layout.bottomMargin: 16
            text: "Copy"
            flat: true
            Accessible.name: "Copy the app password"
            onClicked: dialog.copyRequested(dialog.password)
        }

        Button {
            id: doneButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "newAppPasswordDone"
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: "Done"
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: dialog.close()
        }
    }
}
