// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brenu

// The editor as a sheet from the bottom of the window, made for one opening and destroyed when it
// closes, so every unsaved change goes with it. Ctrl+Return saves, Escape closes.
Popup {
    id: sheet

    property var todo
    // A new task's fields filled in beforehand; reported back through TaskScreens once saved.
    property var draft: ({})
    signal shareRequested(string title, int todoId)

    objectName: "todoEditorSheet"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(640, parent.width) : 640
    height: parent ? Math.min(editor.implicitHeight, parent.height - 24) : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0


    background: Rectangle {
        color: Theme.palette.surface
        radius: 26

        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 26
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 160
            easing.type: Easing.OutCubic
        }
    }

    TodoEditor {
        id: editor
        anchors.fill: parent
        todo: sheet.todo
        draft: sheet.draft
        focus: true
        onSaved: {
            if (sheet.draft.line !== undefined)
                TaskScreens.reportDraftSaved(sheet.draft)
        }
        onCloseRequested: sheet.close()
        onShareRequested: (title, todoId) => {
            sheet.close()
            sheet.shareRequested(title, todoId)
        }
    }

    onOpened: editor.focusFirstField()
    onClosed: sheet.destroy()

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.visible && !editor.controller.readOnly
        onActivated: editor.controller.save()
    }
}
