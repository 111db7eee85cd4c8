// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The tasks without a date, in a sheet from the bottom at most 60 % of the window's height. A tap
// on a card closes the sheet and asks for the task's editor. Escape or a tap outside closes it.
Popup {
    id: sheet

    property var cards: []
    signal openRequested(var todo)

    objectName: "immersiveUndatedSheet"
    modal: true
    focus: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(640, parent.width) : 640
    height: parent ? Math.min(parent.height * 0.6, list.contentHeight + 64) : 400
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 160
            easing.type: Easing.OutCubic
        }
    }

    background: Rectangle {
        color: Theme.palette.surface
        radius: 18

        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 18
            color: parent.color
        }
    }

    // Children of a popup go into its content item.
    Rectangle {
        objectName: "undatedSheetHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 36
        height: 4
        radius: 2
        color: Theme.palette.border
    }

    Text {
        id: header
        textFormat: Text.PlainText
        objectName: "undatedSheetHeader"
        x: 18
        y: 22
        text: "UNDATED  " + sheet.cards.length
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.6
        Accessible.role: Accessible.Heading
        Accessible.name: "Undated, " + sheet.cards.length
    }

    ListView {
        id: list
        objectName: "undatedSheetList"
        x: 12
        anchors.top: header.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: parent.width - 24
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.cards
        Accessible.role: Accessible.List
        Accessible.name: "Undated tasks"
        delegate: UndatedCard {
            required property var modelData
            objectName: "immersiveUndated_" + modelData.todoId
            width: list.width
            title: modelData.title
            subtitle: modelData.subtitle
            completed: modelData.completed
            itemColor: modelData.color
            onTapped: {
                sheet.close()
                sheet.openRequested(modelData.todo)
            }
        }
    }
}
