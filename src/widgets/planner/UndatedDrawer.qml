// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The week view's drawer of tasks without a date; folded at first.
Item {
    id: drawer

    property var cards: []
    property bool expanded: false
    property real maxListHeight: 200
    signal openRequested(var todo)

    implicitHeight: cards.length === 0 ? 8 : box.height + 8

    Rectangle {
        id: box
        visible: drawer.cards.length > 0
        y: 8
        width: parent.width
        height: header.height + (drawer.expanded ? list.height + 8 : 0)
        radius: 14
        color: Theme.palette.surface
        border.width: 1
        border.color: Theme.palette.border
        clip: true

        Item {
            id: header
            objectName: "undatedHeader"
            width: parent.width
            height: 40
            Accessible.role: Accessible.Button
            Accessible.name: "Undated, " + drawer.cards.length + (drawer.expanded ? ", expanded" : ", collapsed")

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                spacing: 8

                Text {
                    textFormat: Text.PlainText
                    text: "UNDATED"
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                    font.letterSpacing: 1.2
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "undatedCount"
                    text: String(drawer.cards.length)
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
            }

            IconGlyph {
                objectName: "undatedArrow"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: drawer.expanded ? "\ue5db" : "\ue5d8" // arrow_downward : arrow_upward
                size: 18
            }

            TapHandler {
                onTapped: drawer.expanded = !drawer.expanded
            }
        }

        ListView {
            id: list
            objectName: "undatedDrawerList"
            visible: drawer.expanded
            anchors.top: header.bottom
            x: 10
            width: parent.width - 20
            height: Math.min(contentHeight, drawer.maxListHeight)
            spacing: 7
            clip: true
            model: drawer.expanded ? drawer.cards : []
            ScrollBar.vertical: ScrollBar {}
            delegate: UndatedCard {
                required property var modelData
                objectName: "undatedCard_" + modelData.todoId
                width: ListView.view.width
                title: modelData.title
                subtitle: modelData.subtitle
                completed: modelData.completed
                itemColor: modelData.color
                onTapped: drawer.openRequested(modelData.todo)
            }
        }
    }
}
