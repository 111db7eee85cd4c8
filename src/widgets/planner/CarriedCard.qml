// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The card that follows the pointer while an all-day task is carried; the pointer sits near the
// middle of its top edge.
Item {
    id: card

    property string title
    property color itemColor: "#94a3b8"

    width: 120
    height: label.implicitHeight + 14

    Rectangle {
        x: -60
        y: -11
        width: card.width
        height: card.height
        radius: 8
        color: "#40000000"
        opacity: 0.5
    }

    Rectangle {
        x: -60
        y: -14
        width: card.width
        height: card.height
        radius: 8
        color: Qt.tint("white", Qt.rgba(card.itemColor.r, card.itemColor.g, card.itemColor.b, 0.9))

        Text {
            id: label
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 7
            text: card.title
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }
    }
}
