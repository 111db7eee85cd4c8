// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// pickers/: the date and time pickers.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// A month grid to pick one day between `first` and `last` ({year, month, day} maps, month 1 to
// 12). The arrow keys move by a day or a week, Page Up and Page Down by a month, Home and End to
// the ends of the week; Return picks, Escape dismisses.
Dialog {
    id: dialog

    property var first: ({ year: 1970, month: 1, day: 1 })
    property var last: ({ year: 2100, month: 1, day: 1 })
    property date cursor: new Date()
    signal picked(int year, int month, int day)
    // "No date" is offered (a due date, which a task may go without) and was chosen.
    property bool offersNoDate: false
    signal cleared()

    objectName: "datePickerDialog"
    modal: true
    focus: true
    title: "Pick a date"
    anchors.centerIn: T.Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function openAt(start: var) {
        cursor = clamp(new Date(start.year, start.month - 1, start.day))
        open()
    }

    function firstDate(): date {
        return new Date(first.year, first.month - 1, first.day)
    }

    function lastDate(): date {
        return new Date(last.year, last.month - 1, last.day)
    }

    function clamp(day: date): date {
        if (day < firstDate())
            return firstDate()
        if (day > lastDate())
            return lastDate()
        return day
    }

    function moveDays(count: int) {
        cursor = clamp(new Date(cursor.getFullYear(), cursor.getMonth(), cursor.getDate() + count))
    }

    function moveMonths(count: int) {
        const target = new Date(cursor.getFullYear(), cursor.getMonth() + count, 1)
        const lastDay = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate()
        cursor = clamp(new Date(target.getFullYear(), target.getMonth(), Math.min(cursor.getDate(), lastDay)))
    }

    function pick() {
        picked(cursor.getFullYear(), cursor.getMonth() + 1, cursor.getDate())
        close()
    }

    // Today, Tomorrow, Next week (the same weekday a week on): picked at once, within the range.
    function pickFromToday(days: int) {
        const today = new Date()
        cursor = clamp(new Date(today.getFullYear(), today.getMonth(), today.getDate() + days))
        pick()
    }

    onOpened: grid.forceActiveFocus()

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
        border.color: Theme.palette.border
    }

    header: RowLayout {
        spacing: 4

        ToolButton {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "datePreviousMonth"
            Layout.leftMargin: 8
            Layout.topMargin: 8
            Accessible.name: "Previous month"
            ToolTip.visible: hovered
            ToolTip.text: "Previous month"
            focusPolicy: Qt.NoFocus
            contentItem: IconGlyph {
                text: "\ue5cb" // chevron_left
                size: 22
                color: Theme.palette.text
            }
            onClicked: dialog.moveMonths(-1)
        }

        Text {
            textFormat: Text.PlainText
            objectName: "dateMonthTitle"
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: grid.title
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }

        ToolButton {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "dateNextMonth"
            Layout.rightMargin: 8
            Layout.topMargin: 8
            Accessible.name: "Next month"
            ToolTip.visible: hovered
            ToolTip.text: "Next month"
            focusPolicy: Qt.NoFocus
            contentItem: IconGlyph {
                text: "\ue5cc" // chevron_right
                size: 22
                color: Theme.palette.text
            }
            onClicked: dialog.moveMonths(1)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        Flow {
            objectName: "dateQuickPicks"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            spacing: 6

            Repeater {
                model: [
                    { label: "Today", days: 0 },
                    { label: "Tomorrow", days: 1 },
                    { label: "Next week", days: 7 }
                ]
                delegate: Button {
                    required property var modelData
                    objectName: "datePick" + modelData.label.replace(" ", "")
                    flat: true
                    text: modelData.label
                    Accessible.name: text
                    Accessible.onPressAction: if (enabled) clicked()
                    onClicked: dialog.pickFromToday(modelData.days) // qmllint disable unqualified
                }
            }

            Button {
                objectName: "datePickNoDate"
                visible: dialog.offersNoDate
                flat: true
                text: "No date"
                Accessible.name: text
                Accessible.onPressAction: if (enabled) clicked()
                onClicked: {
                    dialog.cleared()
                    dialog.close()
                }
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            // Qt 6.4 gives the tooling no type for `locale`; the property is there all the same.
            locale: Qt.locale("en_US") // qmllint disable
            delegate: Text {
                textFormat: Text.PlainText
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: Theme.palette.faint
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
            }
        }

        MonthGrid {
            id: grid
            objectName: "dateGrid"
            Layout.fillWidth: true
            implicitWidth: 7 * 40
            implicitHeight: 6 * 36
            // Qt 6.4 gives the tooling no type for `locale`; the property is there all the same.
            locale: Qt.locale("en_US") // qmllint disable
            month: dialog.cursor.getMonth()
            year: dialog.cursor.getFullYear()
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: "Calendar, " + dialog.cursor.toLocaleDateString(Qt.locale("en_US"), "dddd, MMMM d, yyyy")

            Keys.onLeftPressed: dialog.moveDays(-1)
            Keys.onRightPressed: dialog.moveDays(1)
            Keys.onUpPressed: dialog.moveDays(-7)
            Keys.onDownPressed: dialog.moveDays(7)
            Keys.onReturnPressed: dialog.pick()
            Keys.onEnterPressed: dialog.pick()
            Keys.onSpacePressed: dialog.pick()
            Keys.onPressed: event => {
                if (event.key === Qt.Key_PageUp) {
                    dialog.moveMonths(-1)
                    event.accepted = true
                } else if (event.key === Qt.Key_PageDown) {
                    dialog.moveMonths(1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Home) {
                    dialog.moveDays(-((dialog.cursor.getDay() + 6) % 7))
                    event.accepted = true
                } else if (event.key === Qt.Key_End) {
                    dialog.moveDays(6 - (dialog.cursor.getDay() + 6) % 7)
                    event.accepted = true
                }
            }

            // Qt 6.4's MonthGrid sets context properties on each cell, which a bound file's cells
            // refuse, so the cells reach the dialog by the dynamic scope, which qmllint cannot follow.
            // qmllint disable unqualified
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property bool chosen: model.year === dialog.cursor.getFullYear()
                                               && model.month === dialog.cursor.getMonth()
                                               && model.day === dialog.cursor.getDate()
                readonly property bool selectable: model.date >= dialog.firstDate() && model.date <= dialog.lastDate()
                readonly property bool inMonth: model.month === grid.month

                objectName: inMonth ? "dateDay_" + model.day : ""
                implicitWidth: 40
                implicitHeight: 36
                radius: 18
                color: chosen ? "#0d9488" : "transparent"
                border.width: model.today && !chosen ? 1 : 0
                border.color: "#14b8a6"
                opacity: selectable ? 1 : 0.35

                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: cell.model.day
                    color: cell.chosen ? "white" : (cell.inMonth ? Theme.palette.text : Theme.palette.faint)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: cell.chosen
                }

                TapHandler {
                    enabled: cell.selectable
                    onTapped: {
                        dialog.cursor = new Date(cell.model.year, cell.model.month, cell.model.day)
                        grid.forceActiveFocus()
                    }
                    onDoubleTapped: dialog.pick()
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "dateCancel"
            text: "Cancel"
            Accessible.name: "Cancel"
            flat: true
            Layout.bottomMargin: 12
            onClicked: dialog.close()
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "dateOk"
            text: "OK"
            Accessible.name: "OK"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            onClicked: dialog.pick()
        }
    }
}
