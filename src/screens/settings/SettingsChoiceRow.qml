// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// A label with a drop-down of the theme choices at the right; `picked` carries the chosen value.
RowLayout {
    id: row

    property string label
    property int value
    property var choices: []
    property alias box: box
    signal picked(int value)

    Layout.fillWidth: true
    spacing: 12

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: row.label
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    ComboBox {
        id: box
        Layout.preferredWidth: 210
        model: row.choices
        textRole: "label"
        valueRole: "value"
        // Worked out here rather than with indexOfValue(), which would not follow a later model.
        currentIndex: {
            for (let i = 0; i < row.choices.length; ++i) {
                if (row.choices[i].value === row.value)
                    return i
            }
            return -1
        }
        Accessible.role: Accessible.ComboBox
        Accessible.name: row.label
        onActivated: row.picked(currentValue)

        delegate: ItemDelegate {
            id: choice
            required property int index
            required property var modelData
            objectName: "choice_" + modelData.label
            width: ListView.view ? ListView.view.width : implicitWidth
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                textFormat: Text.PlainText
                text: choice.modelData.label
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            background: Rectangle {
                color: choice.highlighted ? Qt.rgba(0.05, 0.58, 0.53, 0.15) : Theme.palette.surface
            }
        }

        contentItem: Text {
            textFormat: Text.PlainText
            leftPadding: 12
            rightPadding: box.indicator.width
            verticalAlignment: Text.AlignVCenter
            text: box.displayText
            elide: Text.ElideRight
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        background: Rectangle {
            implicitHeight: 40
            radius: 10
            color: Theme.palette.surface
            border.color: box.visualFocus ? Theme.palette.accent : Theme.palette.border
        }

        popup.background: Rectangle {
            color: Theme.palette.surface
            border.color: Theme.palette.border
            radius: 8
        }
    }
}
