// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quick_add/: one line that becomes a task, with the chips of what it will make.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brenu

// Quick add, above the task list: a task in one line. Enter makes it and keeps the field for the
// next, Shift+Enter opens the full editor with what was read, Escape leaves the field. What the line
// will make shows as chips under it.
FocusScope {
    id: bar

    // Escape: the keyboard goes back to the list.
    signal leaveRequested

    implicitHeight: column.implicitHeight

    function focusField() {
        field.forceActiveFocus()
    }

    QuickAddController {
        id: quick
        objectName: "quickAddController"
    }

    Connections {
        target: TaskScreens
        function onTodoDraftSaved(draft) {
            quick.finishDraft(draft)
        }
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 6

        AppTextField {
            id: field
            objectName: "quickAddField"
            Layout.fillWidth: true
            padding: 10
            leftPadding: 38
            font.pixelSize: 14
            placeholderText: "Add a task: Call Ana tomorrow 3pm #Home !2 ~30m"
            text: quick.text
            Accessible.name: "Quick add"
            Accessible.description: quick.chips.length > 0
                                    ? "Will make: " + Array.from(quick.chips, chip => chip.label).join(", ")
                                    : ""
            onTextEdited: quick.text = text

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Return:
                case Qt.Key_Enter:
                    if (event.modifiers & Qt.ShiftModifier)
                        TaskScreens.showTodoDraft(quick.editorDraft())
                    else
                        quick.submit()
                    event.accepted = true
                    break
                case Qt.Key_Escape:
                    bar.leaveRequested()
                    event.accepted = true
                    break
                case Qt.Key_Backspace:
                    if (field.selectedText === "" && event.modifiers === Qt.NoModifier)
                        event.accepted = quick.releaseChipAt(field.cursorPosition)
                    break
                }
            }

            IconGlyph {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: quick.saving ? "\ue88b" : "\ue145" // hourglass_empty, add
                size: 20
                color: field.activeFocus ? Theme.palette.accent : Theme.palette.muted
            }
        }

        FieldError {
            objectName: "quickAddError"
            Layout.fillWidth: true
            text: quick.error
        }

        Flow {
            objectName: "quickAddChips"
            Layout.fillWidth: true
            visible: quick.chips.length > 0
            spacing: 6

            Repeater {
                model: quick.chips
                delegate: QuickAddChip {
                    required property var modelData
                    required property int index
                    objectName: "quickAddChip_" + modelData.kind
                    kind: modelData.kind
                    label: modelData.label
                    // The keyboard goes back first: giving the chip back removes this delegate.
                    onClicked: {
                        field.forceActiveFocus()
                        quick.releaseChip(index)
                    }
                }
            }
        }
    }
}
