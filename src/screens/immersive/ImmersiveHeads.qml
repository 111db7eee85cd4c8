// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The day heads over the immersive timeline: the long date for one day, "Wed 5" for a week; today
// in teal.
Rectangle {
    id: heads

    property var days: []
    property bool singleDay: false
    property real rulerWidth: 46
    property real columnWidth: 100

    implicitHeight: 40
    color: Theme.palette.surface

    Repeater {
        model: heads.days
        delegate: Rectangle {
            id: cell
            required property int index
            required property var modelData
            readonly property bool today: modelData.today

            objectName: "immersiveHead_" + index
            x: heads.rulerWidth + index * heads.columnWidth
            width: heads.columnWidth
            height: heads.height - 1
            color: today ? Theme.palette.selection : "transparent"
            Accessible.role: Accessible.ColumnHeader
            Accessible.name: modelData.longLabel + (today ? ", today" : "")

            Text {
                textFormat: Text.PlainText
                objectName: "immersiveHeadLabel"
                anchors.centerIn: parent
                width: parent.width - 4
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: heads.singleDay ? cell.modelData.longLabel : cell.modelData.shortLabel
                color: cell.today ? Theme.palette.onSelection : Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: heads.singleDay ? 14 : 11.5
                font.bold: true
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.border
    }
}
