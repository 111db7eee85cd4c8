// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// A group's sheet from the bottom of the window: who shares it, and for an own group the ways to
// share, change and delete it.
Popup {
    id: sheet

    // The group shown; the screen refreshes the sheet from the store while it is open.
    property int groupId: -1
    property string name
    property color dotColor
    property string sharingLine
    property bool mine: false
    property bool canEdit: false
    property string accessTitle
    property string accessHint
    signal shareRequested
    signal editRequested
    signal deleteRequested

    objectName: "groupSheet"
    modal: true
    focus: true
    dim: true
    padding: 20
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - width) / 2 : 0
    // From its implicit height: the sheet grows once its entries for an own group show.
    y: parent ? parent.height - implicitHeight : 0

    background: Rectangle {
        color: Theme.palette.surface
        radius: 18

        // Square off the bottom corners so only the top ones are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 18
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 120
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            spacing: 12

            Rectangle {
                width: 12
                height: 12
                radius: 6
                color: sheet.dotColor
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "groupSheetName"
                    Layout.fillWidth: true
                    text: sheet.name
                    elide: Text.ElideRight
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "groupSheetSharing"
                    Layout.fillWidth: true
                    text: sheet.sharingLine
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Theme.palette.border
        }

        SheetEntry {
            objectName: "groupSheetShare"
            visible: sheet.mine
            glyph: "\ue80d" // share
            title: "Share this group"
            hint: "Invite people, or create a public link"
            onClicked: {
                sheet.close()
                sheet.shareRequested()
            }
        }

        SheetEntry {
            objectName: "groupSheetEdit"
            visible: sheet.mine
            glyph: "\ue3c9" // edit
            title: "Edit group"
            hint: "Rename it, change its colour or its parent"
            onClicked: {
                sheet.close()
                sheet.editRequested()
            }
        }

        SheetEntry {
            objectName: "groupSheetDelete"
            visible: sheet.mine
            glyph: "\ue872" // delete
            title: "Delete group"
            hint: "With its sub-groups and tasks; Recently deleted keeps them for 30 days"
            tint: "#f43f5e"
            onClicked: {
                sheet.close()
                sheet.deleteRequested()
            }
        }

        RowLayout {
            objectName: "groupSheetAccess"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: !sheet.mine
            spacing: 14

            IconGlyph {
                text: sheet.canEdit ? "\ue3c9" : "\ue8f4" // edit : visibility
                size: 22
                color: Theme.palette.text
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    textFormat: Text.PlainText
                    objectName: "groupSheetAccessTitle"
                    text: sheet.accessTitle
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "groupSheetAccessHint"
                    text: sheet.accessHint
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
