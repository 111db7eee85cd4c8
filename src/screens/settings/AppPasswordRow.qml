// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// One app password in the account settings: its name, when it was made and last used, and
// "Revoke".
Rectangle {
    id: row

    required property int passwordId
    required property string name
    required property string detail
    property bool busy: false
    signal revokeRequested(int passwordId, string name)

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 16
    radius: 10
    color: Theme.palette.background

    Accessible.role: Accessible.ListItem
    Accessible.name: row.name + ", " + row.detail

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        IconGlyph {
            text: "\ue0da" // key
            color: Theme.palette.muted
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.detail
                elide: Text.ElideRight
                color: Theme.palette.faint
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "revokeAppPassword"
            text: "Revoke"
            flat: true
            enabled: !row.busy
            Accessible.name: "Revoke " + row.name
            onClicked: row.revokeRequested(row.passwordId, row.name)
        }
    }
}
