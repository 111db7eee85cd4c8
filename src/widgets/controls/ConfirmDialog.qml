// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Asks before a destructive or irreversible change: a heading, a sentence, a plain "Cancel" and a
// filled action button. Only the action button answers yes; Escape, a click outside and "Cancel"
// all leave things as they are.
Dialog {
    id: dialog

    property string message
    property string actionText
    property var pendingAction: null

    // Opens the dialog; `confirmed` runs only when the user presses the action button.
    function ask(heading: string, text: string, action: string, confirmed: var) {
        title = heading
        message = text
        actionText = action
        pendingAction = confirmed
        open()
    }

    objectName: "confirmDialog"
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, parent ? parent.width - 32 : 400)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    onOpened: cancelButton.forceActiveFocus()
    onClosed: pendingAction = null

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
        border.color: Theme.palette.border
    }

    header: Text {
        textFormat: Text.PlainText
        objectName: "confirmTitle"
        padding: 20
        bottomPadding: 0
        text: dialog.title
        wrapMode: Text.Wrap
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.bold: true
    }

    contentItem: Text {
        textFormat: Text.PlainText
        objectName: "confirmMessage"
        text: dialog.message
        wrapMode: Text.Wrap
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            id: cancelButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "confirmCancel"
            Layout.bottomMargin: 16
            text: "Cancel"
            flat: true
            focusPolicy: Qt.StrongFocus
            font.family: Theme.fontFamily
            font.pixelSize: 15
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            onClicked: dialog.close()
            contentItem: Text {
                textFormat: Text.PlainText
                text: cancelButton.text
                font: cancelButton.font
                color: Theme.palette.text
            }
        }

        PrimaryButton {
            objectName: "confirmAction"
            Layout.bottomMargin: 16
            Layout.rightMargin: 20
            topPadding: 10
            bottomPadding: 10
            text: dialog.actionText
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: {
                const confirmed = dialog.pendingAction
                dialog.pendingAction = null
                dialog.close()
                if (confirmed)
                    confirmed()
            }
        }
    }
}
