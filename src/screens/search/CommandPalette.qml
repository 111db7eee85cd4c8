// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// search/: the command palette (Ctrl+K) and the task search sheet.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Brenu

// Ctrl+K: one field over the window that reaches every command, group and task. Up and Down move
// through what matches, Enter chooses, Escape closes.
Popup {
    id: commandPalette

    // The window acts on the chosen row: a command runs, a group opens its list, a task its detail.
    signal chosen(string kind, var id)

    objectName: "commandPalette"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 12
    width: parent ? Math.min(640, parent.width - 32) : 640
    height: Math.min(column.implicitHeight + 24, parent ? parent.height * 0.7 : 480)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(16, parent.height * 0.12) : 40
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.color: Theme.palette.border
    }

    CommandPaletteController {
        id: results
        objectName: "commandPaletteController"
        active: commandPalette.visible
    }

    onAboutToShow: {
        field.text = ""
        results.query = ""
        list.currentIndex = 0
    }
    onOpened: field.forceActiveFocus()

    function chooseRow(row: int) {
        const picked = results.choose(row)
        if (picked.kind === undefined)
            return
        commandPalette.close()
        commandPalette.chosen(picked.kind, picked.id)
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        AppTextField {
            id: field
            objectName: "paletteField"
            Layout.fillWidth: true
            placeholderText: "Type a command, a group or a task"
            Accessible.name: "Command palette"
            Accessible.description: list.count === 0 ? "Nothing matches" : list.count + " matches"
            onTextEdited: {
                results.query = text
                list.currentIndex = 0
            }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down) {
                    list.incrementCurrentIndex()
                    event.accepted = true
                } else if (event.key === Qt.Key_Up) {
                    list.decrementCurrentIndex()
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    commandPalette.chooseRow(list.currentIndex)
                    event.accepted = true
                }
            }
        }

        ListView {
            id: list
            objectName: "paletteList"
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            Layout.fillHeight: true
            clip: true
            model: results.rows
            keyNavigationWraps: true
            Accessible.role: Accessible.List
            Accessible.name: "Matches"

            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "paletteRow_" + modelData.key
                width: ListView.view.width
                highlighted: ListView.isCurrentItem
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + (modelData.detail ? ", " + modelData.detail : "")
                                 + (modelData.shortcut ? ", " + modelData.shortcut : "")
                Accessible.onPressAction: commandPalette.chooseRow(index)
                onClicked: commandPalette.chooseRow(index)

                background: Rectangle {
                    radius: 8
                    color: row.highlighted ? Theme.palette.background : "transparent"
                    border.color: row.highlighted ? Theme.palette.accent : "transparent"
                }

                contentItem: RowLayout {
                    spacing: 10

                    IconGlyph {
                        text: row.modelData.kind === "command" ? "\ue5c8" // arrow_forward
                              : row.modelData.kind === "group" ? "\ue2c7" // folder
                              : "\ue86c" // check_circle
                        size: 18
                        color: Theme.palette.muted
                    }

                    Text {
                        Layout.fillWidth: true
                        // Built from escaped pieces by the controller: only our bold is markup.
                        textFormat: Text.StyledText
                        text: row.modelData.text
                        elide: Text.ElideRight
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }

                    Text {
                        textFormat: Text.PlainText
                        visible: text !== ""
                        text: row.modelData.shortcut || row.modelData.detail
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
