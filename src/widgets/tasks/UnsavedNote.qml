// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// Under a row whose last change the service has not taken: what went wrong, with Retry and
// Discard (which puts back what the service has).
RowLayout {
    id: note

    property string message: ""
    signal retryRequested
    signal discardRequested

    spacing: 10
    visible: message !== ""

    Text {
        objectName: "unsavedMessage"
        Layout.fillWidth: true
        text: note.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#f43f5e"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: note.message
    }

    LinkButton {
        objectName: "unsavedRetry"
        text: "Retry"
        font.pixelSize: 12
        Accessible.name: "Retry saving"
        onClicked: note.retryRequested()
    }

    LinkButton {
        objectName: "unsavedDiscard"
        text: "Discard"
        font.pixelSize: 12
        Accessible.name: "Discard the change"
        onClicked: note.discardRequested()
    }
}
