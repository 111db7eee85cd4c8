// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// editor/: the task form, its pickers and the repeat rule, in a sheet or a side pane.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The task form: heading, the view-only notice, the error, the fields from title to files, and the
// save button. Its state and rules live in TodoEditorController; this file lays them out. Tab goes
// through the fields in the order they are shown.
FocusScope {
    id: editor

    property var todo
    property var draft: ({})
    readonly property alias controller: form
    signal closeRequested
    signal saved
    signal shareRequested(string title, int todoId)

    implicitHeight: column.implicitHeight + 40

    TodoEditorController {
        id: form
        objectName: "todoEditorController"
        todo: editor.todo
        draft: editor.draft
        onSaved: {
            editor.saved()
            editor.closeRequested()
        }
    }

    function focusFirstField() {
        if (!form.isEdit)
            titleField.forceActiveFocus()
        else
            flick.forceActiveFocus()
    }

    function pickDueDate() {
        dateDialog.purpose = "due"
        dateDialog.offersNoDate = true
        dateDialog.openAt(form.dueDateDialogStart())
    }

    function pickDueTime() {
        timeDialog.purpose = "due"
        timeDialog.openAt(form.dueTimeDialogStart())
    }

    // Picks a reminder's moment in two steps, the date and then the time; `index` -1 adds one.
    function pickReminder(index: int) {
        const start = form.reminderDialogStart(index)
        reminderDraft.index = index
        reminderDraft.start = start
        dateDialog.purpose = "reminder"
        dateDialog.offersNoDate = false
        dateDialog.openAt(start)
    }

    QtObject {
        id: reminderDraft
        property int index: -1
        property var start
        property var date
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 20
            y: 12
            width: flick.width - 40
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 40
                height: 4
                radius: 2
                color: Theme.palette.border
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    objectName: "editorHeading"
                    Layout.fillWidth: true
                    text: form.heading
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "editorShare"
                    visible: form.canShare
                    Accessible.name: "Share this task"
                    ToolTip.visible: hovered
                    ToolTip.text: "Share this task"
                    contentItem: IconGlyph {
                        text: "\ue80d" // share
                        size: 20
                        color: Theme.palette.text
                    }
                    onClicked: editor.shareRequested(editor.todo.title, editor.todo.id)
                }

                ToolButton {
                    Accessible.onPressAction: if (enabled) clicked()
                    objectName: "editorClose"
                    Accessible.name: "Close"
                    ToolTip.visible: hovered
                    ToolTip.text: "Close"
                    contentItem: IconGlyph {
                        text: "\ue5cd" // close
                        size: 20
                        color: Theme.palette.text
                    }
                    onClicked: editor.closeRequested()
                }
            }

            RowLayout {
                objectName: "editorViewOnly"
                visible: form.readOnly
                Layout.fillWidth: true
                spacing: 8

                IconGlyph {
                    text: "\ue8f4" // visibility
                    size: 18
                    color: Theme.palette.muted
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "editorViewOnlyText"
                    Layout.fillWidth: true
                    text: form.viewOnlyNotice
                    wrapMode: Text.Wrap
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            ErrorBanner {
                objectName: "editorError"
                visible: form.error !== ""
                Layout.fillWidth: true
                message: form.error
            }

            ColumnLayout {
                id: fields
                objectName: "editorFields"
                Layout.fillWidth: true
                spacing: 14
                enabled: !form.readOnly
                opacity: form.readOnly ? 0.7 : 1

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "What needs doing?"
                    }
                    AppTextField {
                        id: titleField
                        objectName: "editorTitle"
                        Layout.fillWidth: true
                        placeholderText: "e.g. Call the bank"
                        text: form.title
                        Accessible.name: "What needs doing?"
                        onTextEdited: form.title = text
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "Notes (optional)"
                    }
                    ScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(notesField.implicitHeight, 2 * notesField.font.pixelSize * 1.4 + 28)
                        TextArea {
                            id: notesField
                            objectName: "editorNotes"
                            placeholderText: "Add details…"
                            text: form.notes
                            wrapMode: TextArea.Wrap
                            padding: 14
                            color: Theme.palette.text
                            placeholderTextColor: Theme.palette.faint
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            selectByMouse: true
                            Accessible.name: "Notes (optional)"
                            onTextChanged: if (activeFocus) form.notes = text
                            // Tab leaves the notes like any other field; Return makes a new line.
                            Keys.onTabPressed: event => {
                                nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                                event.accepted = true
                            }
                            Keys.onBacktabPressed: event => {
                                nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                                event.accepted = true
                            }
                            background: Rectangle {
                                radius: 10
                                color: Theme.palette.surface
                                border.color: notesField.activeFocus ? Theme.palette.accent : Theme.palette.border
                                border.width: notesField.activeFocus ? 2 : 1
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "Priority"
                    }
                    Segmented {
                        objectName: "editorPriority"
                        Layout.fillWidth: true
                        selectedIndex: form.priority - 1
                        onChosen: index => form.priority = index + 1
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "Group"
                    }
                    ComboBox {
                        id: groupMenu
                        objectName: "editorGroup"
                        Layout.fillWidth: true
                        implicitHeight: 44
                        model: [{ label: "No group", color: "transparent" }, ...form.groupChoices]
                        textRole: "label"
                        currentIndex: form.groupIndex
                        Accessible.name: "Group: " + displayText
                        onActivated: index => form.chooseGroupAt(index)

                        // Qt 6.4's Loader builds a component in a context of its own, which a bound component refuses,
                        // so what follows reaches this file's ids by the dynamic scope, which qmllint cannot follow.
                        // qmllint disable unqualified
                        delegate: ItemDelegate {
                            id: groupEntry
                            required property var modelData
                            required property int index
                            objectName: "groupEntry_" + index
                            width: groupMenu.width
                            highlighted: groupMenu.highlightedIndex === index
                            Accessible.name: modelData.label
                            contentItem: Row {
                                spacing: 8
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: groupEntry.index > 0
                                    width: 10
                                    height: 10
                                    radius: 5
                                    color: groupEntry.modelData.color
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: groupMenu.width - 48
                                    text: groupEntry.modelData.label
                                    elide: Text.ElideRight
                                    color: Theme.palette.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                }
                            }
                        }

                        contentItem: Row {
                            leftPadding: 12
                            spacing: 8
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: groupMenu.currentIndex > 0
                                width: 10
                                height: 10
                                radius: 5
                                color: groupMenu.currentIndex > 0 ? form.groupChoices[groupMenu.currentIndex - 1].color : "transparent"
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: groupMenu.width - 64
                                text: groupMenu.displayText
                                elide: Text.ElideRight
                                color: Theme.palette.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                        }

                        background: Rectangle {
                            radius: 10
                            color: Theme.palette.surface
                            border.width: groupMenu.visualFocus ? 2 : 1
                            border.color: groupMenu.visualFocus ? "#14b8a6" : Theme.palette.border
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "Due date & time"
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        PickerButton {
                            objectName: "editorDate"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            glyph: "\ue878" // event
                            label: form.dateLabel
                            Accessible.name: "Due date: " + form.dateLabel
                            onClicked: editor.pickDueDate()
                        }
                        PickerButton {
                            objectName: "editorTime"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            glyph: "\ue8b5" // schedule
                            label: form.timeLabel
                            Accessible.name: "Due time: " + form.timeLabel
                            onClicked: editor.pickDueTime()
                        }
                    }
                    Button {
                        Accessible.onPressAction: if (enabled) clicked()
                        objectName: "editorClearDue"
                        visible: form.hasDueDate || form.hasDueTime
                        flat: true
                        text: "Clear"
                        icon.color: Theme.palette.muted
                        Accessible.name: "Clear the due date and time"
                        contentItem: Row {
                            spacing: 4
                            IconGlyph {
                                text: "\ue14c" // clear
                                size: 16
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: "Clear"
                                color: "#0d9488"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.bold: true
                            }
                        }
                        onClicked: form.clearDue()
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "editorDueNote"
                        visible: form.showDueTimeNote
                        topPadding: 4
                        text: "You'll get a reminder at this time."
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "Repeat"
                    }
                    RepeatField {
                        Layout.fillWidth: true
                        repeat: form.repeat
                        onUntilRequested: {
                            dateDialog.purpose = "until"
                            dateDialog.offersNoDate = false
                            dateDialog.openAt(form.repeat.untilDialogStart())
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            text: "Mark it done by itself"
                            color: Theme.palette.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "For things that finish by happening. A meeting is over when it is over, whether or not you came back to tick it off."
                            wrapMode: Text.Wrap
                            color: Theme.palette.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                    Switch {
                        objectName: "editorAutoComplete"
                        // The track in deep teal when on, the knob always light, in both themes.
                        palette.dark: "#0d9488"
                        palette.midlight: Theme.palette.border
                        palette.window: "white"
                        checked: form.autoComplete
                        Accessible.name: "Mark it done by itself"
                        // A screen reader's Toggle (or Press) flips the switch and runs what a click runs.
                        Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
                        Accessible.onPressAction: if (enabled) { toggle(); toggled() }
                        onToggled: form.autoComplete = checked
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    FieldLabel {
                        text: "How long will it take?"
                    }
                    AppTextField {
                        id: estimateField
                        objectName: "editorEstimate"
                        Layout.fillWidth: true
                        placeholderText: "e.g. 1h30"
                        text: form.estimate
                        Accessible.name: "How long will it take?"
                        onTextEdited: form.estimate = text
                    }
                    Flow {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 8
                        Repeater {
                            model: form.estimateChips
                            delegate: EstimateChip {
                                required property string modelData
                                objectName: "estimateChip_" + modelData
                                label: modelData
                                selected: form.chipSelected(modelData, form.estimate)
                                onClicked: form.tapEstimateChip(modelData)
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        topPadding: 6
                        text: "The week view puts the task this long before its deadline, so you can see when the work has to happen."
                        wrapMode: Text.Wrap
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    FieldLabel {
                        text: "Reminders"
                        bottomPadding: 0
                    }
                    Repeater {
                        model: form.reminders
                        delegate: ReminderRow {
                            required property var modelData
                            required property int index
                            objectName: "reminderRow_" + index
                            Layout.fillWidth: true
                            label: modelData.label
                            moment: modelData.moment
                            passed: modelData.passed
                            onClicked: editor.pickReminder(index)
                            onRemoveRequested: form.removeReminder(index)
                        }
                    }
                    Button {
                        Accessible.onPressAction: if (enabled) clicked()
                        objectName: "editorAddReminder"
                        flat: true
                        Accessible.name: form.addReminderLabel
                        contentItem: Row {
                            spacing: 6
                            IconGlyph {
                                text: "\ue856" // alarm_add
                                size: 18
                                color: "#0d9488"
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: form.addReminderLabel
                                color: "#0d9488"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.bold: true
                            }
                        }
                        // With a due date and time, the usual moments before it come first.
                        onClicked: {
                            if (form.hasDueDate && form.hasDueTime)
                                reminderPresets.popup(this, 0, height)
                            else
                                editor.pickReminder(-1)
                        }

                        Menu {
                            id: reminderPresets
                            objectName: "reminderPresets"

                            MenuItem {
                                objectName: "reminderAtDue"
                                text: "At due time"
                                Accessible.name: text
                                Accessible.onPressAction: if (enabled) clicked()
                                onTriggered: form.addReminderBefore(0)
                            }
                            MenuItem {
                                objectName: "reminder10Minutes"
                                text: "10 minutes before"
                                Accessible.name: text
                                Accessible.onPressAction: if (enabled) clicked()
                                onTriggered: form.addReminderBefore(10)
                            }
                            MenuItem {
                                objectName: "reminder1Hour"
                                text: "1 hour before"
                                Accessible.name: text
                                Accessible.onPressAction: if (enabled) clicked()
                                onTriggered: form.addReminderBefore(60)
                            }
                            MenuItem {
                                objectName: "reminder1Day"
                                text: "1 day before"
                                Accessible.name: text
                                Accessible.onPressAction: if (enabled) clicked()
                                onTriggered: form.addReminderBefore(24 * 60)
                            }
                            MenuItem {
                                objectName: "reminderCustom"
                                text: "Custom…"
                                Accessible.name: "Custom moment"
                                Accessible.onPressAction: if (enabled) clicked()
                                onTriggered: editor.pickReminder(-1)
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "editorReminderHint"
                        Layout.fillWidth: true
                        visible: form.reminderHint !== ""
                        text: form.reminderHint
                        wrapMode: Text.Wrap
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: form.isEdit
                    spacing: 0
                    FieldLabel {
                        text: "Files"
                    }
                    Loader {
                        objectName: "editorFiles"
                        Layout.fillWidth: true
                        active: form.isEdit
                        sourceComponent: AttachmentList {
                            todo: editor.todo
                            readOnly: form.readOnly
                        }
                    }
                }
            }

            PrimaryButton {
                objectName: "editorSave"
                visible: !form.readOnly
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: form.saveLabel
                busy: form.saving
                Accessible.name: form.saveLabel
                onClicked: form.save()
            }
        }
    }

    DatePickerDialog {
        id: dateDialog
        property string purpose: "due"
        onCleared: form.clearDue()
        first: form.earliestDate
        last: form.latestDate
        onPicked: (year, month, day) => {
            if (purpose === "due") {
                form.setDueDate(year, month, day)
            } else if (purpose === "until") {
                form.repeat.setUntil(year, month, day)
            } else {
                reminderDraft.date = { year: year, month: month, day: day }
                timeDialog.purpose = "reminder"
                timeDialog.openAt(reminderDraft.start)
            }
        }
    }

    TimePickerDialog {
        id: timeDialog
        property string purpose: "due"
        onPicked: (hour, minute) => {
            if (purpose === "due") {
                form.setDueTime(hour, minute)
            } else {
                const day = reminderDraft.date
                form.pickReminder(reminderDraft.index, day.year, day.month, day.day, hour, minute)
            }
        }
    }
}
