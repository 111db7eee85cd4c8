// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import BrenuWidget

// The page's name and the open count, with arrows to page through the groups. Dragging the header
// moves the widget.
Item {
    id: header

    required property WidgetFeed feed
    required property WidgetPalette colors

    signal moveRequested()

    height: 48

    DragHandler {
        target: null
        onActiveChanged: if (active) header.moveRequested()
    }

    ArrowButton {
        id: previous
        objectName: "previousPage"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        glyph: "\ue5cb"
        Accessible.name: "Previous page"
        visible: header.feed.pageCount > 1
        colors: header.colors
        onClicked: header.feed.previousPage()
    }

    Column {
        anchors.left: previous.right
        anchors.right: next.left
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter

        Text {
            textFormat: Text.PlainText
            objectName: "pageName"
            width: parent.width
            text: header.feed.pageName
            elide: Text.ElideRight
            color: header.colors.text
            font.family: "Roboto"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            objectName: "openCount"
            width: parent.width
            text: header.feed.openCount + " open"
                  + (header.feed.pageCount > 1 ? "  ·  " + (header.feed.pageIndex + 1) + " / " + header.feed.pageCount : "")
            color: header.colors.muted
            font.family: "Roboto"
            font.pixelSize: 12
        }
    }

    ArrowButton {
        id: next
        objectName: "nextPage"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        glyph: "\ue5cc"
        Accessible.name: "Next page"
        visible: header.feed.pageCount > 1
        colors: header.colors
        onClicked: header.feed.nextPage()
    }
}
