// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The dark card with what runs now and the time left; it is only read, never tapped.
Rectangle {
    id: banner

    property string title
    property string line

    objectName: "immersiveBanner"
    implicitHeight: layout.implicitHeight + 20
    radius: 13
    color: "#16182b"
    Accessible.role: Accessible.StaticText
    Accessible.name: "Now: " + title + ", " + line

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 12
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: nowText.implicitWidth + 14
            implicitHeight: 20
            radius: 10
            color: "#f43f5e"

            Text {
                id: nowText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "NOW"
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 0.8
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                textFormat: Text.PlainText
                objectName: "immersiveBannerTitle"
                Layout.fillWidth: true
                text: banner.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }

            Text {
                textFormat: Text.PlainText
                objectName: "immersiveBannerLine"
                Layout.fillWidth: true
                text: banner.line
                elide: Text.ElideRight
                color: "#cbd5e1"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
