// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The editor's "Repeat" field: a preset or a custom rule, and whether the next occurrence follows
// the due date or the day the task was done. The state is the form's RepeatEditor.
ColumnLayout {
    id: field

    required property RepeatEditor repeat
    // Opens the date dialog for the rule's last day.
    signal untilRequested

    spacing: 8

    FormMenu {
        objectName: "editorRepeat"
        caption: "Repeat"
        Layout.fillWidth: true
        model: field.repeat.choices
        currentIndex: field.repeat.choiceIndex
        onActivated: index => field.repeat.choose(index)
    }

    RowLayout {
        visible: field.repeat.custom
        Layout.fillWidth: true
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: "Every"
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        SpinBox {
            objectName: "repeatInterval"
            from: 1
            to: 999
            editable: true
            value: field.repeat.interval
            Accessible.name: "Repeat every how many " + field.repeat.unitLabels[field.repeat.unit]
            onValueModified: field.repeat.interval = value
        }
        FormMenu {
            objectName: "repeatUnit"
            caption: "Unit"
            Layout.fillWidth: true
            model: field.repeat.unitLabels
            currentIndex: field.repeat.unit
            onActivated: index => field.repeat.unit = index
        }
    }

    Flow {
        visible: field.repeat.custom && field.repeat.unit === RepeatEditor.Weeks
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: field.repeat.weekdays
            delegate: AbstractButton {
                id: dayButton
                required property var modelData
                objectName: "repeatDay_" + modelData.label
                implicitWidth: 48
                implicitHeight: 36
                checkable: false
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: modelData.chosen
                Accessible.name: modelData.name
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
                Keys.onSpacePressed: clicked()
                onClicked: field.repeat.toggleWeekday(modelData.day)
                background: Rectangle {
                    radius: 18
                    color: dayButton.modelData.chosen ? "#14b8a6" : Theme.palette.surface
                    border.width: dayButton.visualFocus ? 2 : 1
                    border.color: dayButton.visualFocus ? "#0d9488" : Theme.palette.border
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: dayButton.modelData.label
                    color: dayButton.modelData.chosen ? "white" : Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: dayButton.modelData.chosen
                }
            }
        }
    }

    RowLayout {
        visible: field.repeat.custom
        Layout.fillWidth: true
        spacing: 8
        FormMenu {
            objectName: "repeatEnd"
            caption: "Ends"
            Layout.fillWidth: true
            model: ["Never ends", "Ends after", "Ends on"]
            currentIndex: field.repeat.end
            onActivated: index => field.repeat.end = index
        }
        SpinBox {
            objectName: "repeatCount"
            visible: field.repeat.end === RepeatEditor.AfterCount
            from: 1
            to: 1000
            editable: true
            value: field.repeat.count
            Accessible.name: "Times"
            onValueModified: field.repeat.count = value
        }
        Text {
            textFormat: Text.PlainText
            visible: field.repeat.end === RepeatEditor.AfterCount
            text: "times"
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        PickerButton {
            objectName: "repeatUntil"
            visible: field.repeat.end === RepeatEditor.OnDate
            Layout.fillWidth: true
            glyph: "\ue878" // event
            label: field.repeat.untilLabel
            Accessible.name: "Last day: " + field.repeat.untilLabel
            onClicked: field.untilRequested()
        }
    }

    Text {
        objectName: "repeatSummary"
        visible: field.repeat.custom
        Layout.fillWidth: true
        textFormat: Text.PlainText
        text: field.repeat.summary
        wrapMode: Text.Wrap
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    ColumnLayout {
        visible: field.repeat.repeats
        Layout.fillWidth: true
        spacing: 0
        FieldLabel {
            text: "Repeat from"
        }
        Segmented {
            objectName: "repeatFrom"
            Layout.fillWidth: true
            labels: ["Due date", "Completion date"]
            namePrefix: "repeatFrom_"
            nameSuffix: ""
            selectedIndex: field.repeat.fromCompletion ? 1 : 0
            onChosen: index => field.repeat.fromCompletion = index === 1
        }
    }
}
