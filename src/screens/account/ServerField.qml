// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The server a sign-in or sign-up goes to, as the user types it; it starts as the one the app
// talks to now. `prefix` names the form's fields for the checks ("login", "signup").
ColumnLayout {
    id: field
    required property var form
    required property string prefix
    // Where Enter in the field moves on to.
    property Item next: null
    spacing: 0

    FieldLabel {
        text: "Server"
    }

    // Empty (a build without a default server) it is where typing starts; set once, so that
    // editing the address never moves the keyboard elsewhere.
    Component.onCompleted: if (field.form.server === "") Qt.callLater(input.forceActiveFocus)

    AppTextField {
        id: input
        objectName: field.prefix + "ServerField"
        Layout.fillWidth: true
        text: field.form.server
        placeholderText: "todo.example.org"
        Accessible.name: "Server"
        Accessible.description: field.form.serverError
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
        onTextEdited: field.form.server = text
        onAccepted: if (field.next) field.next.forceActiveFocus()
    }

    FieldError {
        objectName: field.prefix + "ServerError"
        Layout.fillWidth: true
        text: field.form.serverError
    }
}
