// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// A centred panel for a list with nothing to show: icon, title, message and an optional button.
Item {
    id: empty

    property string glyph
    property string title
    property string message
    property string actionText
    signal actionTriggered

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(360, empty.width - 48)
        spacing: 8

        IconGlyph {
            Layout.alignment: Qt.AlignHCenter
            text: empty.glyph
            size: 56
            color: Theme.palette.faint
        }

        Text {
            textFormat: Text.PlainText
            objectName: "emptyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: empty.title
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }

        Text {
            textFormat: Text.PlainText
            objectName: "emptyMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.message
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        PrimaryButton {
            objectName: "emptyAction"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: empty.actionText !== ""
            text: empty.actionText
            onClicked: empty.actionTriggered()
        }
    }
}
