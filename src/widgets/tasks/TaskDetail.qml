// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// Everything about one task, read from the store so it redraws on every change: chips, title,
// facts, notes, reminders, files and the actions. In the wide layout it is the docked panel on the
// right; on narrow windows it fills the detail sheet. E edits, Delete asks to delete and Escape
// closes while `keysEnabled`.
Rectangle {
    id: detail

    property var todo
    property bool docked: false
    property bool keysEnabled: true
    readonly property alias controller: state
    readonly property var facts: state.facts
    // Closing means: the sheet closes, or the wide layout clears its selection.
    signal closeRequested
    // The sheet closes before the editor or the share screen opens.
    signal leaving

    color: Theme.palette.surface
    radius: docked ? 0 : 26
    Accessible.role: Accessible.Pane
    Accessible.name: "Task details: " + (facts.title || "")

    TaskDetailController {
        id: state
        objectName: "taskDetailController"
        todo: detail.todo
        onCloseRequested: detail.closeRequested()
    }

    function edit() {
        if (!facts.canEdit)
            return
        const current = state.current
        detail.leaving()
        TaskScreens.showTodoEditor(current)
    }

    function share() {
        if (!facts.canShare)
            return
        const current = state.current
        detail.leaving()
        TaskScreens.showShareScreen(current.title, current.id)
    }

    function askToDelete() {
        if (!facts.canEdit)
            return
        deleteDialog.taskTitle = facts.title
        deleteDialog.open()
    }

    // The sheet's top corners are round; its bottom ones are hidden below the window edge.
    Rectangle {
        visible: !detail.docked
        anchors.bottom: parent.bottom
        width: parent.width
        height: 26
        color: parent.color
    }

    Rectangle {
        visible: detail.docked
        width: 1
        height: parent.height
        color: Theme.palette.border
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: detail.docked ? 1 : 0
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 16
            width: flick.width - 40
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                DetailChip {
                    objectName: "detailPriority"
                    label: detail.facts.priorityLabel || ""
                    tint: detail.facts.priorityColor || "#f59e0b"
                }

                DetailChip {
                    objectName: "detailDone"
                    visible: detail.facts.done === true
                    label: "Done"
                    tint: "#10b981"
                }

                DetailChip {
                    objectName: "detailViewOnly"
                    visible: detail.facts.viewOnly === true
                    label: "View only"
                    tint: Theme.palette.faint
                }

                Item {
                    Layout.fillWidth: true
                }

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "detailClose"
                    Accessible.name: "Close"
                    ToolTip.visible: hovered
                    ToolTip.text: "Close"
                    contentItem: IconGlyph {
                        text: "\ue5cd" // close
                        color: Theme.palette.text
                    }
                    onClicked: detail.closeRequested()
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "detailTitle"
                Layout.fillWidth: true
                text: detail.facts.title || ""
                wrapMode: Text.Wrap
                color: detail.facts.done ? Theme.palette.faint : Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                font.strikeout: detail.facts.done === true
                Accessible.role: Accessible.Heading
                Accessible.name: text + (detail.facts.done ? ", done" : "")
            }

            Text {
                textFormat: Text.PlainText
                objectName: "detailAddedBy"
                visible: text !== ""
                text: detail.facts.addedBy || ""
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8

                DetailFact {
                    objectName: "factGroup"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "Group"
                    value: detail.facts.groupName || ""
                    Rectangle {
                        width: 9
                        height: 9
                        radius: 4.5
                        color: detail.facts.groupColor || "transparent"
                    }
                }

                DetailFact {
                    objectName: "factDue"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "Due"
                    value: detail.facts.due || ""
                    valueColor: detail.facts.dueLate ? "#f43f5e" : Theme.palette.text
                    strong: detail.facts.dueLate === true
                }

                DetailFact {
                    objectName: "factEstimate"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "Estimate"
                    value: detail.facts.estimate || ""
                }

                DetailFact {
                    objectName: "factFinishes"
                    visible: detail.facts.finishesByItself === true
                    Layout.fillWidth: true
                    label: "Finishes"
                    value: "by itself when the deadline passes"
                    valueColor: Theme.palette.onSelection
                    strong: true
                }

                DetailFact {
                    objectName: "factWhen"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "When"
                    value: detail.facts.when || ""
                }

                DetailFact {
                    objectName: "factRepeat"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "Repeats"
                    value: detail.facts.repeat || ""
                }

                DetailFact {
                    objectName: "factHistory"
                    visible: value !== ""
                    Layout.fillWidth: true
                    label: "Done before"
                    value: detail.facts.history || ""
                }
            }

            DetailHeading {
                visible: notes.visible
                text: "Notes"
            }

            Text {
                id: notes
                textFormat: Text.PlainText
                objectName: "detailNotes"
                Layout.fillWidth: true
                visible: text !== ""
                text: detail.facts.notes || ""
                wrapMode: Text.Wrap
                lineHeight: 1.25
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            DetailHeading {
                visible: reminders.count > 0
                text: "Reminders"
            }

            Repeater {
                id: reminders
                model: detail.facts.reminders || []

                delegate: RowLayout {
                    id: reminderRow
                    required property var modelData
                    required property int index
                    objectName: "detailReminder_" + index
                    Layout.fillWidth: true
                    spacing: 8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label + ", " + modelData.moment

                    IconGlyph {
                        text: "\ue855" // alarm
                        size: 16
                        color: "#14b8a6"
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "reminderMoment"
                        text: reminderRow.modelData.moment
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "reminderLabel"
                        Layout.fillWidth: true
                        text: reminderRow.modelData.label
                        elide: Text.ElideRight
                        color: Theme.palette.faint
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }

            DetailHeading {
                text: "Files"
            }

            // The files' list brings the desktop's file dialogs with it, which a start does not
            // need: it is compiled from its file when a task's detail first shows.
            Loader {
                id: files
                objectName: "detailFiles"
                Layout.fillWidth: true
                source: "../attachments/AttachmentList.qml"
            }

            Binding {
                target: files.item
                property: "todo"
                value: detail.todo
            }

            Binding {
                target: files.item
                property: "readOnly"
                value: detail.facts.canEdit !== true
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                height: 1
                color: Theme.palette.border
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 8

                Button {
                    id: editButton
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "detailEdit"
                    visible: detail.facts.canEdit === true
                    text: "Edit"
                    Accessible.name: "Edit"
                    Keys.onReturnPressed: clicked()
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: "Edit"
                        color: Theme.palette.onAccent
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitWidth: 80
                        implicitHeight: 38
                        radius: 10
                        color: Theme.palette.accent
                        border.width: editButton.visualFocus ? 2 : 0
                        border.color: Theme.palette.text
                    }
                    onClicked: detail.edit()
                }

                OutlinedButton {
                    objectName: "detailToggle"
                    visible: detail.facts.canEdit === true
                    text: detail.facts.toggleLabel || ""
                    onClicked: state.toggle()
                }

                OutlinedButton {
                    objectName: "detailShare"
                    visible: detail.facts.canShare === true
                    text: "Share"
                    onClicked: detail.share()
                }

                OutlinedButton {
                    objectName: "detailDelete"
                    visible: detail.facts.canEdit === true
                    enabled: !state.deleting
                    text: "Delete"
                    tint: "#f43f5e"
                    onClicked: detail.askToDelete()
                }
            }
        }
    }

    DeleteTaskDialog {
        id: deleteDialog
        parent: T.Overlay.overlay
        onConfirmed: state.deleteTask()
    }

    // The keys come from the app's one command list, which also shows them in the shortcut sheet.
    Shortcut {
        sequences: CommandList.keysOf("editTask")
        enabled: detail.keysEnabled && detail.visible && !deleteDialog.visible
        onActivated: detail.edit()
    }

    Shortcut {
        sequences: CommandList.keysOf("deleteTask")
        enabled: detail.keysEnabled && detail.visible && !deleteDialog.visible
        onActivated: detail.askToDelete()
    }

    Shortcut {
        sequences: CommandList.keysOf("closeSheet")
        enabled: detail.keysEnabled && detail.visible && detail.docked && !deleteDialog.visible
        onActivated: detail.closeRequested()
    }
}
