// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The brief message bar at the bottom of a screen. A new message replaces the one showing. A
// message may carry one action ("Undo"), which Tab reaches and Return or Space runs.
Rectangle {
    id: toast

    property string message
    property string actionText
    property var action: null
    property int duration: 4000
    readonly property color foreground: Theme.dark ? "#0b0d12" : "white"

    function show(text: string) {
        showWithAction(text, "", null)
    }

    function showWithAction(text: string, actionLabel: string, run: var) {
        message = text
        actionText = actionLabel
        action = run
        visible = true
        hideTimer.restart()
    }

    function hide() {
        visible = false
        hideTimer.stop()
    }

    objectName: "toast"
    visible: false
    z: 100
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    // The message's own width on one line; a Text that wraps would report its wrapped width back.
    readonly property real widest: (parent ? parent.width : 400) - 32
    width: Math.min(natural.advanceWidth + 1 + (actionButton.visible ? actionButton.implicitWidth + row.spacing : 0)
                    + 40, widest)
    height: row.implicitHeight + 24
    radius: 10
    color: Theme.dark ? "#f3f4f6" : "#1f2937"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 16

        Text {
            id: label
            textFormat: Text.PlainText
            objectName: "toastText"
            Layout.fillWidth: true
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: toast.message
            color: toast.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Button {
            id: actionButton
            objectName: "toastAction"
            visible: toast.actionText !== ""
            text: toast.actionText
            flat: true
            activeFocusOnTab: true
            padding: 4
            Accessible.name: text
            Accessible.onPressAction: clicked()
            // Hovered or in focus, the toast waits.
            onHoveredChanged: if (hovered) hideTimer.stop(); else hideTimer.restart()
            onActiveFocusChanged: if (activeFocus) hideTimer.stop(); else hideTimer.restart()
            contentItem: Text {
                textFormat: Text.PlainText
                text: actionButton.text
                color: Theme.dark ? "#0d9488" : "#5eead4"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                font.underline: actionButton.activeFocus
            }
            background: Item {}
            onClicked: {
                const run = toast.action
                toast.hide()
                if (run)
                    run()
            }
        }
    }

    TextMetrics {
        id: natural
        text: toast.message
        font: label.font
    }

    Timer {
        id: hideTimer
        interval: toast.duration
        onTriggered: toast.visible = false
    }
}
