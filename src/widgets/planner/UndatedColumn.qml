// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The wide grid's column of tasks without a date.
Rectangle {
    id: column

    property var cards: []
    signal openRequested(var todo)

    color: Theme.palette.surface

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.palette.border
    }

    DayHead {
        id: head
        objectName: "undatedHead"
        x: 1
        width: parent.width - 1
        caption: "UNDATED"
        number: String(column.cards.length)
    }

    Text {
        textFormat: Text.PlainText
        objectName: "everythingDated"
        visible: column.cards.length === 0
        anchors.top: head.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Everything has a date."
        color: Theme.palette.faint
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    ListView {
        objectName: "undatedList"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        x: 9
        width: parent.width - 16
        topMargin: 8
        spacing: 7
        clip: true
        model: column.cards
        ScrollBar.vertical: ScrollBar {}
        delegate: UndatedCard {
            required property var modelData
            objectName: "undatedCard_" + modelData.todoId
            width: ListView.view.width
            title: modelData.title
            subtitle: modelData.subtitle
            completed: modelData.completed
            itemColor: modelData.color
            onTapped: column.openRequested(modelData.todo)
        }
    }
}
