// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import BrenuWidget

// The desktop widget: a small frameless window below every other window, drawn only from the feed.
Window {
    id: window

    required property WidgetFeed feed
    readonly property WidgetPalette colors: WidgetPalette { dark: window.feed.dark }

    width: 320
    height: 300
    visible: true
    color: "transparent"
    title: "brenu widget"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnBottomHint

    Rectangle {
        id: card
        objectName: "widgetCard"
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(window.colors.surface.r, window.colors.surface.g, window.colors.surface.b, window.feed.backgroundOpacity)
        border.color: Qt.rgba(window.colors.border.r, window.colors.border.g, window.colors.border.b, window.feed.backgroundOpacity)

        // A right click anywhere offers to close the widget; it has no title bar for that.
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: menu.popup()
        }

        Column {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4

            WidgetHeader {
                // Above the rows, which a new page creates at the top before placing them.
                z: 1
                width: parent.width
                feed: window.feed
                colors: window.colors
                onMoveRequested: window.startSystemMove()
            }

            Repeater {
                model: window.feed.items
                delegate: TaskRow {
                    id: taskRow
                    required property var modelData
                    required property int index
                    objectName: "taskRow" + index
                    width: parent.width
                    title: modelData.title
                    subtitle: modelData.sub
                    overdue: modelData.overdue
                    taskId: modelData.taskId
                    priority: modelData.priority
                    colors: window.colors
                    onToggleRequested: window.feed.toggle(taskRow.taskId, taskRow.modelData.occurrence)
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "emptyPage"
                visible: window.feed.items.length === 0
                width: parent.width
                topPadding: 40
                horizontalAlignment: Text.AlignHCenter
                text: "Nothing open"
                color: window.colors.muted
                font.family: "Roboto"
                font.pixelSize: 14
            }
        }
    }

    Menu {
        id: menu
        MenuItem {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            text: "Close widget"
            onTriggered: Qt.quit()
        }
    }

    Shortcut {
        sequence: "Left"
        onActivated: window.feed.previousPage()
    }
    Shortcut {
        sequence: "Right"
        onActivated: window.feed.nextPage()
    }
    Shortcut {
        sequences: [StandardKey.Close]
        onActivated: Qt.quit()
    }
}
