// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls

// One task of the page: the circle that ticks it (none for a task the user may only view), its
// title and subtitle, and a mark in its priority's colour.
Item {
    id: row

    required property string title
    required property string subtitle
    required property bool overdue
    required property int taskId
    required property int priority
    required property WidgetPalette colors
    // Set by the tap until the app redraws the feed without the task.
    property bool ticked: false

    signal toggleRequested()

    // A tick the app never confirmed (no handler for the link, the service refused) is taken back.
    Timer {
        running: row.ticked
        interval: 15000
        onTriggered: row.ticked = false
    }

    height: 54
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + subtitle

    AbstractButton {
        id: circle
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "taskCircle"
        visible: row.taskId >= 0
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        enabled: !row.ticked
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Complete " + row.title
        Accessible.checked: row.ticked

        background: Rectangle {
            radius: width / 2
            anchors.fill: parent
            anchors.margins: 3
            color: row.ticked ? row.colors.accent : "transparent"
            border.width: 2
            border.color: row.ticked || circle.hovered ? row.colors.accent : row.colors.faint
        }
        contentItem: Text {
            textFormat: Text.PlainText
            visible: row.ticked
            text: "\ue5ca"
            font.family: "Material Icons"
            font.pixelSize: 16
            color: row.colors.surface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: {
            row.ticked = true
            row.toggleRequested()
        }
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 38
        anchors.right: mark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            textFormat: Text.PlainText
            objectName: "taskTitle"
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            color: row.ticked ? row.colors.faint : row.colors.text
            font.strikeout: row.ticked
            font.family: "Roboto"
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        Text {
            textFormat: Text.PlainText
            objectName: "taskSubtitle"
            width: parent.width
            text: row.subtitle
            elide: Text.ElideRight
            color: row.overdue ? "#F43F5E" : row.colors.muted
            font.family: "Roboto"
            font.pixelSize: 12
        }
    }

    Rectangle {
        id: mark
        objectName: "priorityMark"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: row.colors.priorityColor(row.priority)
        Accessible.ignored: true
    }
}
