// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brenu

// A quiet line over the list when it may be out of date: "Offline · updated 14:05", why the last
// refresh failed, or "2 changes waiting" with "Sync now" while changes made here wait for the
// server, and what the server refused, to review. A click on the line asks again at once.
RowLayout {
    id: note

    property string text
    property int waiting: 0
    // The refusals as a list model of maps, or none.
    property var refusals: null
    readonly property int refusalCount: refusals ? refusals.count : 0

    signal retryRequested
    signal retryRefusalRequested(string kind, var id)
    signal discardRefusalRequested(string kind, var id)

    visible: text !== "" || refusalCount > 0
    spacing: 10

    Text {
        objectName: "syncNoteText"
        Layout.fillWidth: true
        text: note.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        TapHandler {
            onTapped: note.retryRequested()
        }
    }

    LinkButton {
        objectName: "reviewRefusals"
        visible: note.refusalCount > 0
        text: note.refusalCount === 1 ? "1 couldn't be saved" : note.refusalCount + " couldn't be saved"
        font.pixelSize: 12
        Accessible.name: text + ". Review"
        onClicked: refusalList.get().open()
    }

    // Built when first asked for: most starts never need it.
    LazyPopup {
        id: refusalList
        owner: note
        component: Component {
            RefusalList {
                objectName: "refusalList"
                refusals: note.refusals
                onRetryRequested: (kind, id) => note.retryRefusalRequested(kind, id)
                onDiscardRequested: (kind, id) => note.discardRefusalRequested(kind, id)
            }
        }
    }

    LinkButton {
        objectName: "syncNow"
        visible: note.waiting > 0
        text: "Sync now"
        font.pixelSize: 12
        onClicked: note.retryRequested()
    }
}
