// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// "Delete this task?" with the task's title: "Keep it" (also Escape or a press outside) or
// "Delete".
Dialog {
    id: dialog

    property string taskTitle
    signal confirmed

    objectName: "deleteTaskDialog"
    title: "Delete this task?"
    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(400, parent ? parent.width - 32 : 400)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: keep.forceActiveFocus()

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
        border.color: Theme.palette.border
    }

    header: Text {
        textFormat: Text.PlainText
        topPadding: 20
        leftPadding: 20
        rightPadding: 20
        text: dialog.title
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
    }

    contentItem: Text {
        textFormat: Text.PlainText
        objectName: "deleteTaskText"
        text: dialog.taskTitle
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
            id: keep
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "deleteKeep"
            text: "Keep it"
            flat: true
            Accessible.name: "Keep it"
            Layout.bottomMargin: 16
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: dialog.close()
        }

        Button {
            id: deleteButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "deleteConfirm"
            text: "Delete"
            Accessible.name: "Delete"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            contentItem: Text {
                textFormat: Text.PlainText
                text: "Delete"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                implicitHeight: 36
                implicitWidth: 88
                radius: 8
                color: "#f43f5e"
                border.width: deleteButton.visualFocus ? 2 : 0
                border.color: Theme.palette.text
            }
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
