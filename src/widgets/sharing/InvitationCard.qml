// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sharing/: invitations and the notice of a shared group.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// A pending invitation from another account, with its two answers.
Rectangle {
    id: card

    // The sentence with the sender and the shared item in bold, already escaped.
    property string sentence
    property string fromEmail
    signal accepted
    signal declined

    // The plain sentence (no markup) that assistive technology reads for the card.
    property string plainSentence

    Accessible.role: Accessible.Grouping
    Accessible.name: "Invitation: " + plainSentence

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: Theme.palette.surface
    border.width: 1
    border.color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.45)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        RowLayout {
            spacing: 6

            IconGlyph {
                text: "\uf18a" // mark_email_unread
                size: 16
                color: "#0d9488"
            }

            Text {
                textFormat: Text.PlainText
                text: "Invitation"
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 0.6
            }
        }

        Text {
            objectName: "invitationSentence"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            text: card.sentence
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.fromEmail
            elide: Text.ElideRight
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            Button {
                Accessible.onPressAction: if (enabled) clicked()
                Accessible.name: text
                objectName: "invitationDecline"
                text: "No thanks"
                flat: true
                font.family: Theme.fontFamily
                onClicked: card.declined()
            }

            PrimaryButton {
                objectName: "invitationAccept"
                text: "Accept"
                topPadding: 8
                bottomPadding: 8
                onClicked: card.accepted()
            }
        }
    }
}
