// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// A password field with an eye at its end that shows what was typed, and hides it again.
AppTextField {
    id: field
    property bool shown: false

    echoMode: shown ? TextInput.Normal : TextInput.Password
    rightPadding: reveal.width + 8
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData

    ToolButton {
        id: reveal
        objectName: field.objectName + "Reveal"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        focusPolicy: Qt.TabFocus
        checkable: true
        checked: field.shown
        Accessible.role: Accessible.CheckBox
        Accessible.name: "Show password"
        Accessible.checked: checked
        Accessible.onPressAction: toggled()
        ToolTip.visible: hovered
        ToolTip.text: field.shown ? "Hide password" : "Show password"
        contentItem: IconGlyph {
            text: field.shown ? "\ue8f5" : "\ue8f4" // visibility_off : visibility
            color: Theme.palette.muted
        }
        onToggled: field.shown = !field.shown
    }
}
