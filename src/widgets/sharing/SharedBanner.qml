// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// Above the tasks of a group someone else owns: whose group it is and what the user may do.
Rectangle {
    id: banner

    property bool canEdit: false
    property string text

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Theme.palette.selection
    border.width: 1
    border.color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.35)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        IconGlyph {
            objectName: "sharedBannerIcon"
            text: banner.canEdit ? "\ue7ef" : "\ue8f4" // group : visibility
            color: Theme.palette.onSelection
        }

        Text {
            textFormat: Text.PlainText
            objectName: "sharedBannerText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: banner.text
            color: Theme.palette.onSelection
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
