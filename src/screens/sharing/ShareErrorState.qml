// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The share screen's body when the sharing state could not be fetched: the reason and a retry.
Item {
    id: state

    property string message
    signal retryRequested

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(380, state.width - 48)
        spacing: 12

        IconGlyph {
            Layout.alignment: Qt.AlignHCenter
            text: "\ue2c1" // cloud_off
            size: 52
            color: Theme.palette.faint
        }

        Text {
            textFormat: Text.PlainText
            objectName: "shareErrorMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: state.message
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }

        PrimaryButton {
            objectName: "shareTryAgain"
            Layout.alignment: Qt.AlignHCenter
            text: "Try again"
            focus: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: state.retryRequested()
        }
    }
}
