// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// A faint line under every hour, behind a day column.
Item {
    id: lines

    property real hourHeight: 56
    property int hours: 24

    height: hours * hourHeight

    Repeater {
        model: lines.hours
        delegate: Rectangle {
            required property int index
            y: (index + 1) * lines.hourHeight - 1
            width: lines.width
            height: 1
            color: Qt.rgba(Theme.palette.border.r, Theme.palette.border.g, Theme.palette.border.b, 0.45)
        }
    }
}
