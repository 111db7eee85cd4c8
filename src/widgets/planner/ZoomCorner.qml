// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The corner above the ruler: taller and shorter hours.
Rectangle {
    id: corner

    property bool compact: false
    signal tallerRequested
    signal shorterRequested

    height: 48
    color: Theme.palette.surface

    Column {
        anchors.centerIn: parent
        spacing: 0

        ZoomButton {
            objectName: "zoomTaller"
            glyph: "\ue5ce" // expand_less
            tip: "Taller hours"
            compact: corner.compact
            onClicked: corner.tallerRequested()
        }

        ZoomButton {
            objectName: "zoomShorter"
            glyph: "\ue5cf" // expand_more
            tip: "Shorter hours"
            compact: corner.compact
            onClicked: corner.shorterRequested()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.border
    }
}
