// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Equal segments, by default the editor's priorities "Low", "Medium", "High". The arrow keys move
// the choice.
RowLayout {
    id: segmented

    property int selectedIndex: 1
    property var labels: ["Low", "Medium", "High"]
    // Each segment is found as this prefix and its label ("priority_High").
    property string namePrefix: "priority_"
    // What a screen reader says after each label ("High priority").
    property string nameSuffix: " priority"
    signal chosen(int index)

    spacing: 8

    Repeater {
        model: segmented.labels

        delegate: AbstractButton {
            id: segment
            required property int index
            required property string modelData
            readonly property bool selected: index === segmented.selectedIndex

            objectName: segmented.namePrefix + modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 40
            checkable: false
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData + segmented.nameSuffix
            Accessible.checked: selected
            Keys.onLeftPressed: segmented.chosen(Math.max(0, segmented.selectedIndex - 1))
            Keys.onRightPressed: segmented.chosen(Math.min(segmented.labels.length - 1, segmented.selectedIndex + 1))
            Keys.onSpacePressed: segmented.chosen(index)
            onClicked: segmented.chosen(index)

            background: Rectangle {
                radius: 10
                color: segment.selected ? Theme.palette.selection : Theme.palette.surface
                border.width: segment.visualFocus ? 2 : 1
                border.color: segment.selected || segment.visualFocus ? "#14b8a6" : Theme.palette.border
            }

            contentItem: Text {
                textFormat: Text.PlainText
                text: segment.modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: segment.selected ? Theme.palette.accent : Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: segment.selected
            }
        }
    }
}
