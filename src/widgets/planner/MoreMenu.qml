// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// What a "+N more" block of the week grid stands for, one entry each in the order of their lanes:
// a task opens when chosen; an event is listed only.
Menu {
    id: menu

    // Maps with title, timeText, isEvent and todo (see WeekGridState.hiddenBehind).
    property var entries: []
    signal openRequested(var todo)

    function show(list: var, block: Item) {
        menu.entries = list
        menu.popup(block, 0, block.height)
    }

    function fill() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const shown of menu.entries)
            menu.addItem(entryRow.createObject(null, { entry: shown }))
    }

    onEntriesChanged: fill()
    Component.onCompleted: fill()

    objectName: "moreMenu"

    background: Rectangle {
        implicitWidth: 260
        color: Theme.palette.surface
        border.color: Theme.palette.border
        radius: 10
    }

    Component {
        id: entryRow

        MenuItem {
            id: item

            property var entry

            objectName: "moreEntry"
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            enabled: !item.entry.isEvent
            text: item.entry.title + ", " + item.entry.timeText
            contentItem: Column {
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    width: 236
                    elide: Text.ElideRight
                    text: item.entry.title
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                Text {
                    textFormat: Text.PlainText
                    text: item.entry.timeText
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            onTriggered: menu.openRequested(item.entry.todo)
        }
    }
}
