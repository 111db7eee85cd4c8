// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brenu

// The task detail as a sheet from the bottom on narrow windows, 85 % of the window's height. Made
// for one opening and destroyed when it closes. Escape closes it.
Popup {
    id: sheet

    property var todo

    objectName: "taskDetailSheet"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(640, parent.width) : 640
    height: parent ? parent.height * 0.85 : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0


    background: Item {}

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 160
            easing.type: Easing.OutCubic
        }
    }

    contentItem: FocusScope {
        focus: true

        TaskDetail {
            objectName: "detailSheetContent"
            anchors.fill: parent
            todo: sheet.todo
            docked: false
            keysEnabled: sheet.visible
            onCloseRequested: sheet.close()
            onLeaving: sheet.close()
        }
    }

    onClosed: sheet.destroy()
}
