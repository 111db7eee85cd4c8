// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The current time: a red dot at the left and a red line across the day.
Item {
    readonly property color red: "#f43f5e"

    height: 8

    Rectangle {
        anchors.verticalCenter: line.verticalCenter
        x: -4
        width: 8
        height: 8
        radius: 4
        color: parent.red
    }

    Rectangle {
        id: line
        x: 4
        y: 0
        width: parent.width - 4
        height: 2
        color: parent.red
    }
}
