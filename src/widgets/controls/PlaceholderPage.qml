// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Stands in for a screen that is not built yet, so every way into it already leads somewhere.
Page {
    id: page

    signal closeRequested

    objectName: "placeholderPage"
    background: Rectangle {
        color: Theme.palette.background
    }

    header: ToolBar {
        background: Rectangle {
            color: Theme.palette.surface
        }

        RowLayout {
            anchors.fill: parent

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "placeholderBack"
                ToolTip.visible: hovered
                ToolTip.text: "Back"
                Accessible.name: "Back"
                contentItem: IconGlyph {
                    text: "\ue5c4" // arrow_back
                    size: 22
                    color: Theme.palette.text
                }
                onClicked: page.closeRequested()
            }

            Text {
                textFormat: Text.PlainText
                objectName: "placeholderTitle"
                Layout.fillWidth: true
                text: page.title
                elide: Text.ElideRight
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "This screen is coming soon."
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Keys.onEscapePressed: page.closeRequested()
}
