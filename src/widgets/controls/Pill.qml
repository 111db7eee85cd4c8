// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A filter or view choice: a fully rounded label, optionally with a smaller second label.
Rectangle {
    id: pill

    property string label
    property string hint
    property bool selected: false
    signal tapped

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 30
    radius: height / 2
    color: selected ? Theme.palette.text : Theme.palette.surface
    border.width: 1
    border.color: selected ? Theme.palette.text : Theme.palette.border

    Accessible.role: Accessible.Button
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: pill.selected ? Theme.palette.background : Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }

        Text {
            textFormat: Text.PlainText
            objectName: "pillHint"
            visible: pill.hint !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: pill.hint
            color: pill.selected ? Qt.rgba(Theme.palette.background.r, Theme.palette.background.g,
                                           Theme.palette.background.b, 0.75)
                                 : Theme.palette.faint
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    TapHandler {
        onTapped: pill.tapped()
    }
}
