// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The dark card naming what runs now; a tap opens the task (an event opens nothing).
Rectangle {
    id: banner

    property string title
    property string line
    property bool tappable: false
    signal tapped

    implicitHeight: layout.implicitHeight + 20
    radius: 14
    color: "#111827"
    Accessible.role: Accessible.Button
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
                objectName: "nowTitle"
                Layout.fillWidth: true
                text: banner.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }

            Text {
                textFormat: Text.PlainText
                objectName: "nowLineText"
                Layout.fillWidth: true
                text: banner.line
                elide: Text.ElideRight
                color: "#cbd5e1"
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        IconGlyph {
            text: "\ue5cc" // chevron_right
            size: 20
            color: "#cbd5e1"
        }
    }

    TapHandler {
        enabled: banner.tappable
        onTapped: banner.tapped()
    }
}
