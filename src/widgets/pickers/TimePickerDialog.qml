// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// Hours and minutes in the 12-hour form with AM and PM. Tab moves between the three parts, the
// arrow keys or typed digits change them, Return picks and Escape dismisses.
Dialog {
    id: dialog

    signal picked(int hour, int minute)

    objectName: "timePickerDialog"
    modal: true
    focus: true
    title: "Pick a time"
    anchors.centerIn: T.Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // `start` is {hour (0 to 23), minute}.
    function openAt(start: var) {
        hours.value = start.hour % 12 === 0 ? 12 : start.hour % 12
        minutes.value = start.minute
        afternoon.checked = start.hour >= 12
        open()
    }

    function pick() {
        hours.focus = false // commits a typed value
        minutes.focus = false
        const hour = (hours.value % 12) + (afternoon.checked ? 12 : 0)
        picked(hour, minutes.value)
        close()
    }

    onOpened: hours.contentItem.forceActiveFocus()

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
        border.color: Theme.palette.border
    }

    header: Text {
        textFormat: Text.PlainText
        topPadding: 16
        leftPadding: 16
        text: dialog.title
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        SpinBox {
            id: hours
            objectName: "timeHours"
            from: 1
            to: 12
            editable: true
            wrap: true
            Accessible.name: "Hours"
            Keys.onReturnPressed: dialog.pick()
            Keys.onEnterPressed: dialog.pick()
        }

        Text {
            textFormat: Text.PlainText
            text: ":"
            color: Theme.palette.text
            font.pixelSize: 20
            font.bold: true
        }

        SpinBox {
            id: minutes
            objectName: "timeMinutes"
            from: 0
            to: 59
            editable: true
            wrap: true
            Accessible.name: "Minutes"
            textFromValue: (value, locale) => (value < 10 ? "0" : "") + value
            valueFromText: (text, locale) => parseInt(text, 10) || 0
            Keys.onReturnPressed: dialog.pick()
            Keys.onEnterPressed: dialog.pick()
        }

        Button {
            id: afternoon
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "timeMeridiem"
            checkable: true
            text: checked ? "PM" : "AM"
            Accessible.name: checked ? "PM, press to switch to AM" : "AM, press to switch to PM"
            Keys.onReturnPressed: dialog.pick()
            Keys.onEnterPressed: dialog.pick()
            Keys.onUpPressed: checked = !checked
            Keys.onDownPressed: checked = !checked
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "timeCancel"
            text: "Cancel"
            flat: true
            Accessible.name: "Cancel"
            Layout.bottomMargin: 12
            onClicked: dialog.close()
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "timeOk"
            text: "OK"
            Accessible.name: "OK"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            onClicked: dialog.pick()
        }
    }
}
