// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The public link's address on one line, with a button that copies it.
Rectangle {
    id: box

    property string url
    signal copyRequested

    implicitHeight: row.implicitHeight + 12
    radius: 10
    color: Theme.palette.background
    border.color: Theme.palette.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        Text {
            textFormat: Text.PlainText
            objectName: "shareLinkUrl"
            Layout.fillWidth: true
            text: box.url
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: "Public link " + text
        }

        Button {
            id: copyButton
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "shareLinkCopy"
            text: "Copy"
            flat: true
            focusPolicy: Qt.StrongFocus
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Accessible.name: "Copy link"
            Keys.onReturnPressed: clicked()
            onClicked: box.copyRequested()
            contentItem: RowLayout {
                spacing: 6
                IconGlyph {
                    text: "\ue14d" // content_copy
                    size: 16
                    color: "#0d9488"
                }
                Text {
                    textFormat: Text.PlainText
                    text: copyButton.text
                    font: copyButton.font
                    color: "#0d9488"
                }
            }
            background: Rectangle {
                radius: 8
                color: copyButton.hovered ? Theme.palette.border : "transparent"
                border.width: copyButton.visualFocus ? 2 : 0
                border.color: Theme.palette.accent
            }
        }
    }
}
