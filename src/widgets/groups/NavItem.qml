// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// One list filter in the side panel, with its count in a badge when above zero.
Rectangle {
    id: item

    property string glyph
    property string label
    property int count: 0
    property bool selected: false
    signal tapped

    implicitHeight: 38
    radius: 10
    color: selected ? Theme.palette.selection : "transparent"
    border.width: activeFocus ? 2 : 0
    border.color: Theme.palette.accent

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: item.tapped()
    activeFocusOnTab: true
    Keys.onReturnPressed: item.tapped()
    Keys.onSpacePressed: item.tapped()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 10
        spacing: 10

        IconGlyph {
            text: item.glyph
            color: item.selected ? Theme.palette.onSelection : Theme.palette.muted
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: item.label
            color: item.selected ? Theme.palette.onSelection : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }

        Rectangle {
            objectName: "navBadge"
            visible: item.count > 0
            implicitWidth: Math.max(22, badgeText.implicitWidth + 12)
            implicitHeight: 20
            radius: 10
            // On the selected row, the card's own colour: its count stays readable in both themes.
            color: item.selected ? Theme.palette.surface : Theme.palette.background

            Text {
                id: badgeText
                textFormat: Text.PlainText
                objectName: "navCount"
                anchors.centerIn: parent
                text: item.count
                color: item.selected ? Theme.palette.onSelection : Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    TapHandler {
        onTapped: item.tapped()
    }
}
