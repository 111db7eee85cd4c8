// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Brenu

// "Recently deleted": the tasks and groups deleted in the last 30 days, each restorable, all of
// them at once too; emptying it removes them for good after a question.
Popup {
    id: sheet

    objectName: "recentlyDeletedSheet"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 20
    width: parent ? Math.min(560, parent.width - 32) : 560
    height: parent ? Math.min(parent.height - 32, 620) : 620
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.color: Theme.palette.border
    }

    onOpened: {
        trash.load()
        list.forceActiveFocus()
    }

    RecentlyDeletedController {
        id: trash
        onToastRequested: message => sheetToast.show(message)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    text: "Recently deleted"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Deleted tasks and groups stay here for 30 days."
                    wrapMode: Text.Wrap
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }

            BarIconButton {
                objectName: "recentlyDeletedClose"
                glyph: "\ue5cd" // close
                tip: "Close"
                onClicked: sheet.close()
            }
        }

        ErrorBanner {
            Layout.fillWidth: true
            visible: trash.error !== ""
            message: trash.error
        }

        ListView {
            id: list
            objectName: "recentlyDeletedList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            keyNavigationEnabled: true
            model: trash.items
            Accessible.role: Accessible.List
            Accessible.name: "Recently deleted"

            delegate: DeletedRow {
                width: ListView.view.width
                busy: trash.busy
                onRestoreRequested: index => trash.restore(index)
            }

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: list.count === 0 && !trash.loading && trash.error === ""
                text: "Nothing deleted lately."
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            BusyRing {
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: trash.loading && list.count === 0
                color: Theme.palette.accent
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            OutlinedButton {
                objectName: "emptyTrash"
                text: "Empty trash…"
                tint: "#f43f5e"
                enabled: list.count > 0 && !trash.busy
                onClicked: confirmEmpty.ask("Empty the trash?",
                                            "Everything in Recently deleted goes for good, files included. This cannot be undone.",
                                            "Empty trash", () => trash.emptyTrash())
            }

            Item {
                Layout.fillWidth: true
            }

            PrimaryButton {
                objectName: "restoreAll"
                text: "Restore all"
                enabled: list.count > 0 && !trash.busy
                busy: trash.busy
                onClicked: trash.restoreAll()
            }
        }
    }

    ConfirmDialog {
        id: confirmEmpty
        objectName: "emptyTrashDialog"
        parent: T.Overlay.overlay
    }

    Toast {
        id: sheetToast
    }
}
