// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Brenu

// Every change the server refused, one entry per task or group, wherever it is (a group has no
// row of its own, a task may be out of sight): what it is, the server's sentence, and Retry and
// Discard. Discard drops every waiting change of it and of what was made in it here.
Popup {
    id: popup

    // The refusals as a list model of maps ({kind, id, name, sentence, dependents}).
    property var refusals: null
    signal retryRequested(string kind, var id)
    signal discardRequested(string kind, var id)

    modal: true
    focus: true
    padding: 16
    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    width: Math.min(420, parent ? parent.width - 32 : 420)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: popup.refusals
        function onCountChanged() {
            if (popup.refusals.count === 0)
                popup.close()
        }
    }

    background: Rectangle {
        radius: 14
        color: Theme.palette.surface
        border.color: Theme.palette.border
    }

    ColumnLayout {
        width: popup.availableWidth
        spacing: 12

        Text {
            text: "Couldn't save"
            textFormat: Text.PlainText
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: popup.refusals
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                objectName: "refusal_" + modelData.kind + "_" + modelData.id
                Layout.fillWidth: true
                spacing: 4

                readonly property string what: (modelData.kind === "category" ? "Group " : "Task ")
                                               + (modelData.name !== "" ? "\u2068" + modelData.name + "\u2069" : "")
                readonly property string held: modelData.dependents === 1 ? " 1 change made in it waits with it."
                                               : modelData.dependents > 1 ? " " + modelData.dependents + " changes made in it wait with it."
                                               : ""

                Text {
                    objectName: "refusalText"
                    Layout.fillWidth: true
                    text: entry.what + ": " + entry.modelData.sentence + entry.held
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                RowLayout {
                    spacing: 12
                    LinkButton {
                        objectName: "refusalRetry"
                        text: "Retry"
                        font.pixelSize: 12
                        Accessible.name: "Retry " + entry.what
                        onClicked: popup.retryRequested(entry.modelData.kind, entry.modelData.id)
                    }
                    LinkButton {
                        objectName: "refusalDiscard"
                        text: "Discard"
                        font.pixelSize: 12
                        Accessible.name: "Discard the changes of " + entry.what
                        onClicked: popup.discardRequested(entry.modelData.kind, entry.modelData.id)
                    }
                }
            }
        }
    }
}
