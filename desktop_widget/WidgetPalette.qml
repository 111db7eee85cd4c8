// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The app's colour roles, light and dark, so the widget looks like the app beside it.
QtObject {
    property bool dark: false

    readonly property color surface: dark ? "#14161C" : "#FFFFFF"
    readonly property color border: dark ? "#262A33" : "#E7E9F0"
    readonly property color text: dark ? "#F3F4F6" : "#0F1222"
    readonly property color muted: dark ? "#9AA1AD" : "#6B7280"
    readonly property color faint: dark ? "#6B7280" : "#9AA1AD"
    readonly property color accent: dark ? "#2DD4BF" : "#0D9488"

    // High, medium and low priority.
    function priorityColor(priority) {
        if (priority === 3)
            return "#F43F5E"
        if (priority === 2)
            return "#F59E0B"
        return "#10B981"
    }
}
