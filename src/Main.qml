// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "brenu"
    color: Theme.palette.background
    font.family: Theme.fontFamily

    // The standard controls take their colours from the same roles as our own pieces.
    palette.window: Theme.palette.background
    palette.windowText: Theme.palette.text
    palette.base: Theme.palette.surface
    palette.alternateBase: Theme.palette.background
    palette.text: Theme.palette.text
    palette.button: Theme.palette.surface
    palette.buttonText: Theme.palette.text
    palette.highlight: Theme.palette.accent
    palette.highlightedText: Theme.palette.onAccent
    palette.placeholderText: Theme.palette.faint
    palette.mid: Theme.palette.border
    palette.midlight: Theme.palette.border
    palette.toolTipBase: Theme.palette.surface
    palette.toolTipText: Theme.palette.text

    StackView {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
        focus: true
        initialItem: AuthGate {}
    }

    Toast {
        id: storageToast
        objectName: "storageNotice"
    }

    Connections {
        target: AuthProvider
        function onStorageNoticeChanged() {
            storageToast.show(AuthProvider.storageNotice)
        }
    }
}
