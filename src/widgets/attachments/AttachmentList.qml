// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// attachments/: a task's files.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// The "Files" section of a task: each file with "Save a copy" and, unless read-only, "Remove",
// and a button to attach one more. The picked file is read by the controller, off the interface
// thread. A copy goes where the user picks in the desktop's save dialog (the file-chooser portal or
// the toolkit's own), and a file already there is replaced only after our own question: Qt's own
// dialog does not ask, so every dialog is told not to, and the user is asked exactly once.
ColumnLayout {
    id: list

    property var todo
    property bool readOnly: false
    readonly property alias controller: files

    spacing: 8

    AttachmentListController {
        id: files
        objectName: "attachmentListController"
        todo: list.todo
        readOnly: list.readOnly
    }

    FileDialog {
        id: picker
        objectName: "attachmentPicker"
        title: "Attach a file"
        fileMode: FileDialog.OpenFile
        onAccepted: files.attachFile(selectedFile)
    }

    FileDialog {
        id: saver

        property int attachmentId: -1

        function ask(id: int) {
            attachmentId = id
            const proposed = String(files.proposedCopy(id))
            currentFolder = proposed.substring(0, proposed.lastIndexOf("/"))
            selectedFile = proposed
            open()
        }

        objectName: "attachmentSaveDialog"
        title: "Save a copy"
        acceptLabel: "Save"
        fileMode: FileDialog.SaveFile
        // Qt 6.4 describes no `options` to the QML tooling; the property is there all the same.
        options: FileDialog.DontConfirmOverwrite // qmllint disable
        onAccepted: files.saveCopyTo(attachmentId, selectedFile)
    }

    ConfirmDialog {
        id: replaceDialog
        objectName: "replaceFileDialog"
        parent: T.Overlay.overlay
        // After the action, whose confirmReplace() has taken the pending save already.
        // Qt 6.4's qmllint takes Qt.callLater for a property, hence the directive.
        onClosed: Qt.callLater(files.cancelReplace) // qmllint disable
    }

    Connections {
        target: files
        function onReplaceChanged() {
            if (files.replaceQuestion !== "" && !replaceDialog.visible)
                replaceDialog.ask("Replace the file?", files.replaceQuestion, "Replace", () => files.confirmReplace())
        }
    }

    Repeater {
        model: files.attachments

        delegate: Rectangle {
            id: fileRow
            required property var modelData
            required property int index

            objectName: "attachmentRow_" + index
            Layout.fillWidth: true
            implicitHeight: 56
            radius: 10
            color: "transparent"
            border.color: Theme.palette.border
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.name + ", " + modelData.sizeLabel

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 10

                IconGlyph {
                    text: fileRow.modelData.isImage ? "\ue3f4" : "\ue873" // image, description
                    size: 22
                    color: Theme.palette.muted
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1

                    Text {
                        textFormat: Text.PlainText
                        objectName: "attachmentName"
                        Layout.fillWidth: true
                        text: fileRow.modelData.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }

                    Text {
                        textFormat: Text.PlainText
                        text: fileRow.modelData.sizeLabel
                        color: Theme.palette.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "attachmentSave"
                    enabled: !files.busy
                    Accessible.name: "Save a copy of " + fileRow.modelData.name
                    ToolTip.visible: hovered
                    ToolTip.text: "Save a copy"
                    contentItem: IconGlyph {
                        text: "\ue2c4" // file_download
                        size: 20
                        color: Theme.palette.muted
                    }
                    onClicked: saver.ask(fileRow.modelData.id)
                }

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "attachmentRemove"
                    visible: !files.readOnly
                    enabled: !files.busy
                    Accessible.name: "Remove " + fileRow.modelData.name
                    ToolTip.visible: hovered
                    ToolTip.text: "Remove"
                    contentItem: IconGlyph {
                        text: "\ue5cd" // close
                        size: 20
                        color: Theme.palette.muted
                    }
                    onClicked: files.remove(fileRow.modelData.id)
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "attachmentsEmpty"
        visible: files.emptyText !== ""
        text: files.emptyText
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    AbstractButton {
        id: attach
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "attachButton"
        visible: !files.readOnly
        enabled: !files.busy
        implicitHeight: 36
        implicitWidth: implicitContentWidth + 8
        Accessible.role: Accessible.Button
        Accessible.name: files.attachLabel
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: picker.open()

        contentItem: Row {
            spacing: 6

            IconGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: !files.busy
                text: "\ue226" // attach_file
                size: 18
                color: "#0d9488"
            }

            BusyRing {
                objectName: "attachBusy"
                anchors.verticalCenter: parent.verticalCenter
                visible: files.busy
                width: 16
                height: 16
                color: "#0d9488"
            }

            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: files.attachLabel
                color: "#0d9488"
                opacity: attach.enabled ? 1 : 0.5
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                font.underline: attach.visualFocus || attach.hovered
            }
        }
    }

    ProgressBar {
        objectName: "attachmentProgress"
        Layout.fillWidth: true
        visible: files.busy
        indeterminate: files.progress < 0
        value: files.progress < 0 ? 0 : files.progress
        Accessible.name: "File transfer progress"
    }

    Text {
        textFormat: Text.PlainText
        objectName: "attachmentNote"
        Layout.fillWidth: true
        visible: files.note !== ""
        text: files.note
        wrapMode: Text.WrapAnywhere
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Text {
        textFormat: Text.PlainText
        objectName: "attachmentError"
        Layout.fillWidth: true
        visible: files.error !== ""
        text: files.error
        wrapMode: Text.Wrap
        color: "#f43f5e"
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
