// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// Under a row where the user and another device changed the same field: the other device's value
// was kept, and "Keep mine" sends the user's again.
RowLayout {
    id: note

    property string message: ""
    // The field the note is about, as the service names it ("title", "due_date"), and as read.
    property string field: ""
    property string label: ""
    signal keepMineRequested
    signal dismissRequested

    spacing: 10
    visible: message !== ""

    Text {
        objectName: "conflictMessage"
        Layout.fillWidth: true
        text: note.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.palette.accent
        font.family: Theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: note.message
    }

    LinkButton {
        objectName: "conflictKeepMine"
        text: "Keep mine"
        font.pixelSize: 12
        Accessible.name: "Keep my " + note.label
        onClicked: note.keepMineRequested()
    }

    LinkButton {
        objectName: "conflictDismiss"
        text: "Dismiss"
        font.pixelSize: 12
        Accessible.name: "Keep the other device's " + note.label
        onClicked: note.dismissRequested()
    }
}
