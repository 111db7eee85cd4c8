// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Brenu

// ? or Ctrl+/: every key of the app, grouped, read from the one command list.
Popup {
    id: sheet

    objectName: "shortcutSheet"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 20
    width: parent ? Math.min(560, parent.width - 32) : 560
    height: parent ? Math.min(parent.height - 32, flick.contentHeight + 40) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.color: Theme.palette.border
    }

    onOpened: flick.forceActiveFocus()

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: sections.implicitHeight
        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Pane
        Accessible.name: "Keyboard shortcuts"

        ColumnLayout {
            id: sections
            width: flick.width
            spacing: 14

            Text {
                textFormat: Text.PlainText
                text: "Keyboard shortcuts"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Repeater {
                model: CommandList.sheet
                delegate: ColumnLayout {
                    id: section
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 4

                    Text {
                        textFormat: Text.PlainText
                        text: section.modelData.title
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        font.capitalization: Font.AllUppercase
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Repeater {
                        model: section.modelData.entries
                        delegate: RowLayout {
                            id: entry
                            required property var modelData
                            Layout.fillWidth: true
                            objectName: "shortcut_" + modelData.text
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.text + ": " + modelData.shortcut

                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: entry.modelData.text
                                color: Theme.palette.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }

                            Text {
                                textFormat: Text.PlainText
                                text: entry.modelData.shortcut
                                color: Theme.palette.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                            }
                        }
                    }
                }
            }
        }
    }
}
