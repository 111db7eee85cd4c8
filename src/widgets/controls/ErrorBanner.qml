// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// An inline failure box. The same colours in both themes, so a failure always reads as one.
Item {
    id: banner

    property string message

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight + 18

    Rectangle {
        id: box
        width: parent.width
        implicitWidth: row.implicitWidth + 24
        implicitHeight: row.implicitHeight + 24
        height: implicitHeight
        radius: 10
        color: "#fee2e2"

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8

            Text {
                textFormat: Text.PlainText
                objectName: "errorBannerIcon"
                Layout.alignment: Qt.AlignVCenter
                text: "\ue001" // error_outline
                font.family: Theme.iconFontFamily
                font.pixelSize: 18
                color: "#b91c1c"
            }

            Text {
                textFormat: Text.PlainText
                objectName: "errorBannerText"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: banner.message
                wrapMode: Text.Wrap
                color: "#b91c1c"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
