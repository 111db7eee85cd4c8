// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The tick box of a task row. It always reports the tap; the screen decides what a tap on a
// view-only task does.
Rectangle {
    id: box

    property bool done: false
    property bool readOnly: false
    // What the box is for, for assistive technology: the task's title.
    property string label
    signal tapped

    readonly property color green: "#10b981"
    readonly property color teal: "#14b8a6"

    implicitWidth: 22
    implicitHeight: 22
    radius: 7
    border.width: 2
    border.color: readOnly ? Theme.palette.faint : (done ? green : teal)
    color: done ? (readOnly ? Theme.palette.faint : green) : "transparent"

    Accessible.role: Accessible.CheckBox
    Accessible.name: (done ? "Mark not done: " : "Mark done: ") + label
    Accessible.checkable: !readOnly
    Accessible.checked: done
    Accessible.onPressAction: box.tapped()
    Accessible.onToggleAction: box.tapped()

    IconGlyph {
        anchors.centerIn: parent
        visible: box.done
        text: "\ue5ca" // check
        size: 16
        color: "white"
    }

    TapHandler {
        onTapped: box.tapped()
    }
}
