// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tasks/: a task's row, its detail and the small parts both are made of.

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brenu

// One task row: tick box, title and the facts under it. Rows the user may edit can be swiped (or
// dragged with the mouse) to the left to delete them.
SwipeDelegate {
    id: tile

    required property var todo
    required property tileFacts facts
    property bool swipeToDelete: false
    property bool current: false
    // The sentence of a tick the service has not taken; empty when all is saved.
    property string unsavedMessage: ""
    // A note ({field, message}) for each field whose value from another device was kept over the
    // user's.
    property var conflictNotes: []
    signal toggleRequested
    signal retryRequested
    signal discardRequested
    signal keepMineRequested(string field)
    signal dismissConflictRequested(string field)
    signal deleteRequested
    // A click that did not travel: a sideways drag over a row that cannot be swiped opens nothing.
    signal openRequested

    property real pressStartX: 0

    readonly property color red: "#f43f5e"

    // A row reads its title and state; the facts under the title are read with it.
    Accessible.role: Accessible.ListItem
    Accessible.name: {
        let name = facts.spokenSummary;
        if (unsavedMessage !== "")
            name += ". " + unsavedMessage;
        for (const note of conflictNotes)
            name += ". " + note.message;
        return name;
    }
    Accessible.checkable: true
    Accessible.checked: todo.completed

    padding: 0
    swipe.enabled: swipeToDelete && !facts.readOnly
    implicitHeight: contentItem.implicitHeight
    hoverEnabled: true

    background: Item {}

    swipe.right: Rectangle {
        objectName: "deletePanel"
        Accessible.role: Accessible.Button
        Accessible.name: "Delete " + tile.todo.title
        width: tile.width
        height: tile.height
        anchors.right: parent.right
        radius: 14
        color: tile.red

        IconGlyph {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: "\ue872" // delete
            size: 22
            color: "white"
        }
    }

    swipe.onCompleted: tile.deleteRequested()

    // The list hands the keyboard to its current row. Space ticks that row, as it would the list;
    // taken here, it never reaches the button underneath, which would take it for a click.
    Keys.onSpacePressed: tile.toggleRequested()

    onPressed: pressStartX = pressX
    onClicked: {
        // Qt 6.4 tells the tooling only that styleHints is an object.
        if (Math.abs(pressX - pressStartX) < Qt.styleHints.startDragDistance) // qmllint disable
            tile.openRequested()
    }

    contentItem: TodoTileCard {
        todo: tile.todo
        facts: tile.facts
        current: tile.current
        unsaved: tile.unsavedMessage
        conflictNotes: tile.conflictNotes
        onToggleRequested: tile.toggleRequested()
        onRetryRequested: tile.retryRequested()
        onDiscardRequested: tile.discardRequested()
        onKeepMineRequested: field => tile.keepMineRequested(field)
        onDismissConflictRequested: field => tile.dismissConflictRequested(field)
    }
}
