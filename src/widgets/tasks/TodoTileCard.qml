// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Layouts
import Brenu

// The card of a task row: tick box, title and facts, outlined in red when the task is late.
Rectangle {
    id: card

    required property var todo
    required property tileFacts facts
    property bool current: false
    // The sentence of a tick the service has not taken; empty when all is saved.
    property string unsaved: ""
    // {field, message} for each field kept from another device over the user's value.
    property var conflictNotes: []
    signal toggleRequested
    signal retryRequested
    signal discardRequested
    signal keepMineRequested(string field)
    signal dismissConflictRequested(string field)

    readonly property color red: "#f43f5e"

    implicitHeight: layout.implicitHeight + 28
    radius: 14
    color: Theme.palette.surface
    border.width: card.current ? 2 : 1
    border.color: card.facts.late ? card.red : (card.current ? Theme.palette.accent : Theme.palette.border)

    // Where the keyboard is: a 2 px ring in the accent colour just outside the card, seen on every
    // row, a late one's red outline included.
    Rectangle {
        objectName: "tileFocusRing"
        anchors.fill: parent
        anchors.margins: -4
        radius: card.radius + 4
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.accent
        visible: card.current
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        TaskCheckbox {
            objectName: "tileCheckbox"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            done: card.todo.completed
            label: card.todo.title
            readOnly: card.facts.readOnly
            onTapped: card.toggleRequested()
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                textFormat: Text.PlainText
                objectName: "tileTitle"
                Layout.fillWidth: true
                text: card.todo.title
                wrapMode: Text.Wrap
                color: card.todo.completed ? Theme.palette.faint : Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.strikeout: card.todo.completed
            }

            Flow {
                objectName: "tileFacts"
                Layout.fillWidth: true
                spacing: 10

                PriorityChip {
                    label: card.facts.priorityLabel
                    tint: card.facts.priorityColor
                }

                MetaFact {
                    objectName: "tileDue"
                    visible: card.facts.dueText !== ""
                    glyph: card.facts.late ? "\ue614" : "\ue878" // event_busy : event
                    text: card.facts.dueText
                    tint: card.facts.late ? card.red : "transparent"
                }

                MetaFact {
                    objectName: "tileRepeat"
                    visible: card.facts.repeatText !== ""
                    glyph: "\ue040" // repeat
                    text: card.facts.repeatText
                }

                MetaFact {
                    objectName: "tileDuration"
                    visible: card.facts.hasEstimate
                    glyph: "\ue88b" // hourglass_empty
                    text: card.facts.durationText
                }

                Row {
                    objectName: "tileGroup"
                    visible: card.facts.groupName !== ""
                    spacing: 5
                    height: 18

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: card.facts.groupColor
                    }

                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.facts.groupName
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }

                IconGlyph {
                    objectName: "tileNotes"
                    visible: card.facts.hasNotes
                    text: "\ue26c" // notes
                    size: 14
                    height: 18
                    color: Theme.palette.faint
                }

                MetaFact {
                    objectName: "tileFiles"
                    visible: card.facts.fileCount > 0
                    glyph: "\ue226" // attach_file
                    text: card.facts.fileCount
                }

                MetaFact {
                    objectName: "tileOwner"
                    visible: card.facts.ownerText !== ""
                    glyph: card.facts.ownedByOther ? "\ue7fd" : "\ue157" // person : link
                    text: card.facts.ownerText
                }

                IconGlyph {
                    objectName: "tileViewOnly"
                    visible: card.facts.readOnly
                    text: "\ue8f4" // visibility
                    size: 14
                    height: 18
                    color: Theme.palette.faint
                }
            }

            // The notes are built under the rows that have one to show: most never do, and a
            // start builds every row on screen. Qt 6.4's Loader builds a component in a context of
            // its own, which a bound component refuses, so the notes reach this file's ids by the
            // dynamic scope, which qmllint cannot follow.
            // qmllint disable unqualified
            Loader {
                Layout.fillWidth: true
                active: card.unsaved !== ""
                visible: active
                sourceComponent: UnsavedNote {
                    objectName: "tileUnsaved"
                    message: card.unsaved
                    onRetryRequested: card.retryRequested()
                    onDiscardRequested: card.discardRequested()
                }
            }

            Repeater {
                model: card.conflictNotes
                delegate: ConflictNote {
                    required property var modelData
                    objectName: "tileConflict_" + modelData.field
                    Layout.fillWidth: true
                    message: modelData.message
                    field: modelData.field
                    label: modelData.label
                    onKeepMineRequested: card.keepMineRequested(modelData.field)
                    onDismissRequested: card.dismissConflictRequested(modelData.field)
                }
            }
            // qmllint enable unqualified
        }
    }

}
