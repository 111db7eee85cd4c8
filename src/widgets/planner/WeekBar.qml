// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The week view's bar: back and forward, the period, the deadline count or the way back to now,
// and the timeline that follows the clock.
RowLayout {
    id: bar

    property WeekViewState viewState
    signal immersiveRequested

    spacing: 2

    BarIconButton {
        objectName: "weekBack"
        glyph: "\ue5cb" // chevron_left
        tip: bar.viewState.backTip
        onClicked: bar.viewState.step(-1)
    }

    BarIconButton {
        objectName: "weekForward"
        glyph: "\ue5cc" // chevron_right
        tip: bar.viewState.forwardTip
        onClicked: bar.viewState.step(1)
    }

    Text {
        textFormat: Text.PlainText
        objectName: "weekTitle"
        Layout.fillWidth: true
        Layout.leftMargin: 4
        text: bar.viewState.weekTitle
        elide: Text.ElideRight
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    Text {
        textFormat: Text.PlainText
        objectName: "weekDeadlines"
        visible: bar.viewState.isCurrent
        text: bar.viewState.deadlineText
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Button {
        id: todayButton
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "weekToday"
        visible: !bar.viewState.isCurrent
        text: bar.viewState.todayText
        flat: true
        focusPolicy: Qt.NoFocus
        Accessible.name: text
        onClicked: bar.viewState.today()
        contentItem: Text {
            textFormat: Text.PlainText
            text: todayButton.text
            color: Theme.palette.accent
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
        }
    }

    BarIconButton {
        objectName: "weekImmersive"
        glyph: "\ue5d0" // fullscreen
        tip: "Timeline that follows the clock"
        onClicked: bar.immersiveRequested()
    }
}
