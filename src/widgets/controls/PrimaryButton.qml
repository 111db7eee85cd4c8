// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// controls/: the app's own buttons, fields, banners and dialogs that every screen uses.

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The main action of a screen. While `busy` it is disabled and shows a spinning ring instead of
// its label.
Button {
    id: button
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.name: text

    property bool busy: false

    enabled: !busy
    leftPadding: 20
    rightPadding: 20
    topPadding: 15
    bottomPadding: 15
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.DemiBold
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // The label keeps its room while the ring turns, so the button does not change size.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: Math.max(children[0].implicitHeight, 20)

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: Theme.palette.onAccent
        }

        BusyRing {
            objectName: "busyRing"
            anchors.centerIn: parent
            visible: button.busy
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 10
        color: Theme.palette.accent
        opacity: button.enabled || button.busy ? (button.down ? 0.85 : 1) : 0.5
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.palette.text
    }
}
