// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Brenu

// Ctrl+F: search every task by the words of its title and notes, done ones included. The matched
// words are marked; Up and Down move, Enter opens the task, Escape closes.
Popup {
    id: sheet

    signal openRequested(int todoId)

    objectName: "searchSheet"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 12
    width: parent ? Math.min(680, parent.width - 32) : 680
    height: parent ? Math.min(parent.height - 32, Math.max(160, column.implicitHeight + 24)) : 480
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(16, parent.height * 0.08) : 40
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.color: Theme.palette.border
    }

    TaskSearchController {
        id: search
        objectName: "taskSearchController"
        active: sheet.visible
    }

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    function openRow(row: int) {
        if (row < 0 || row >= search.results.length)
            return
        const todoId = search.results[row].id
        sheet.close()
        sheet.openRequested(todoId)
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8

        AppTextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: "Search titles and notes"
            Accessible.name: "Search tasks"
            Accessible.description: search.summary
            onTextEdited: {
                search.query = text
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
                    sheet.openRow(list.currentIndex)
                    event.accepted = true
                }
            }
        }

        Text {
            objectName: "searchSummary"
            textFormat: Text.PlainText
            visible: text !== ""
            text: search.summary
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: list
            objectName: "searchResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            model: search.results
            Accessible.role: Accessible.List
            Accessible.name: "Search results"

            delegate: ItemDelegate {
                id: hit
                required property var modelData
                required property int index
                objectName: "searchResult_" + modelData.id
                width: ListView.view.width
                highlighted: ListView.isCurrentItem
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name + (modelData.completed ? ", done" : "")
                Accessible.onPressAction: sheet.openRow(index)
                onClicked: sheet.openRow(index)

                background: Rectangle {
                    radius: 8
                    color: hit.highlighted ? Theme.palette.background : "transparent"
                    border.color: hit.highlighted ? Theme.palette.accent : "transparent"
                }

                contentItem: ColumnLayout {
                    spacing: 2

                    Text {
                        Layout.fillWidth: true
                        // Built from escaped pieces by the controller: only our bold is markup.
                        textFormat: Text.StyledText
                        text: hit.modelData.title
                        elide: Text.ElideRight
                        color: hit.modelData.completed ? Theme.palette.muted : Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.strikeout: hit.modelData.completed
                    }

                    Text {
                        Layout.fillWidth: true
                        visible: hit.modelData.snippet !== ""
                        textFormat: Text.StyledText
                        text: hit.modelData.snippet
                        elide: Text.ElideRight
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
