// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The wide layout's bar above its grid: back and forward, the period, the way back to now, the
// deadline count and the immersive timeline.
RowLayout {
    id: bar

    property WeekViewState viewState
    signal immersiveRequested

    spacing: 2

    BarIconButton {
        objectName: "gridBack"
        glyph: "\ue5cb" // chevron_left
        tip: bar.viewState.backTip
        onClicked: bar.viewState.step(-1)
    }

    BarIconButton {
        objectName: "gridForward"
        glyph: "\ue5cc" // chevron_right
        tip: bar.viewState.forwardTip
        onClicked: bar.viewState.step(1)
    }

    Text {
        textFormat: Text.PlainText
        objectName: "gridTitle"
        Layout.leftMargin: 4
        text: bar.viewState.gridTitle
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    Button {
        id: todayButton
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "gridToday"
        visible: !bar.viewState.isCurrent
        Layout.leftMargin: 6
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

    Item {
        Layout.fillWidth: true
    }

    Text {
        textFormat: Text.PlainText
        objectName: "gridDeadlines"
        Layout.rightMargin: 8
        text: bar.viewState.deadlineText
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    Button {
        Accessible.onPressAction: if (enabled) clicked()
        objectName: "gridImmersive"
        flat: true
        focusPolicy: Qt.NoFocus
        text: "Immersive"
        Accessible.name: text
        onClicked: bar.immersiveRequested()
        contentItem: Row {
            spacing: 6
            IconGlyph {
                text: "\ue5d0" // fullscreen
                size: 18
                color: Theme.palette.text
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: "Immersive"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.bold: true
            }
        }
    }
}
