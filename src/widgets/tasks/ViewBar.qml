// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The filter pills, a divider, and the view pills. The automatic view pill names the view it
// resolved to while it is selected. When the two kinds do not fit on one line, the view pills move
// to a line of their own as a group, and the divider goes.
Flow {
    id: bar

    property list<string> filterLabels
    property list<string> viewLabels
    property int filter: 0
    property int viewChoice: 0
    property string autoHint
    signal filterChosen(int filter)
    signal viewChosen(int choice)

    readonly property bool oneLine: filterPills.implicitWidth + divider.width + viewPills.implicitWidth
                                    + 2 * spacing <= width

    spacing: 8

    Row {
        id: filterPills
        spacing: 6

        Repeater {
            model: bar.filterLabels
            delegate: Pill {
                required property int index
                required property string modelData
                objectName: "filterPill_" + modelData
                label: modelData
                selected: index === bar.filter
                onTapped: bar.filterChosen(index)
            }
        }
    }

    Rectangle {
        id: divider
        objectName: "viewBarDivider"
        visible: bar.oneLine
        width: 1
        height: 30
        color: Theme.palette.border
    }

    Row {
        id: viewPills
        spacing: 6

        Repeater {
            model: bar.viewLabels
            delegate: Pill {
                required property int index
                required property string modelData
                objectName: "viewPill_" + modelData
                label: modelData
                hint: index === Choices.Auto && index === bar.viewChoice ? bar.autoHint : ""
                selected: index === bar.viewChoice
                onTapped: bar.viewChosen(index)
            }
        }
    }
}
