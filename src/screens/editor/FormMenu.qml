// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A plain drop-down of texts in the form's outlined style; its accessible name is its caption
// followed by what it shows ("Repeat: Every day").
ComboBox {
    id: menu

    property string caption

    implicitHeight: 44
    Accessible.name: caption + ": " + displayText

    delegate: ItemDelegate {
        id: entry
        required property string modelData
        required property int index
        objectName: menu.objectName + "_" + index
        width: menu.width
        highlighted: menu.highlightedIndex === index
        text: modelData
        Accessible.name: modelData
        font.family: Theme.fontFamily
        font.pixelSize: 14
        // The highlighted entry in the selection colours, readable in both themes (the style's own
        // white on a pale grey was not).
        contentItem: Text {
            textFormat: Text.PlainText
            objectName: "formMenuEntryText"
            text: entry.text
            font: entry.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: entry.highlighted ? Theme.palette.onSelection : Theme.palette.text
        }
        background: Rectangle {
            color: entry.highlighted ? Theme.palette.selection : Theme.palette.surface
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: 12
        rightPadding: 32
        verticalAlignment: Text.AlignVCenter
        text: menu.displayText
        elide: Text.ElideRight
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    background: Rectangle {
        radius: 10
        color: Theme.palette.surface
        border.width: menu.visualFocus ? 2 : 1
        border.color: menu.visualFocus ? "#14b8a6" : Theme.palette.border
    }
}
