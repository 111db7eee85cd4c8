// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// One fact of the task detail: a fixed 74-pixel label column and the value beside it. Put a
// leading item (a dot) into `lead` when the value needs one.
RowLayout {
    id: fact

    property string label
    property string value
    property color valueColor: Theme.palette.text
    property bool strong: false
    default property alias lead: leadRow.data

    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Text {
        textFormat: Text.PlainText
        Layout.preferredWidth: 74
        Layout.alignment: Qt.AlignTop
        text: fact.label
        color: Theme.palette.faint
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        topPadding: 2
    }

    Row {
        id: leadRow
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 5
        Layout.rightMargin: children.length > 0 ? 6 : 0
    }

    Text {
        textFormat: Text.PlainText
        objectName: "factValue"
        Layout.fillWidth: true
        text: fact.value
        wrapMode: Text.Wrap
        color: fact.valueColor
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: fact.strong ? Font.DemiBold : Font.Normal
    }
}
