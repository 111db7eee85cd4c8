pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The filter pills, a divider, and the view pills. The automatic view pill names the view it
// resolved to while it is selected.
Flow {
    id: bar

    property list<string> filterLabels
    property list<string> viewLabels
    property int filter: 0
    property int viewChoice: 0
    property string autoHint
    signal filterChosen(int filter)
    signal viewChosen(int choice)

    spacing: 8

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

    Rectangle {
        width: 1
        height: 30
        color: Theme.palette.border
    }

    Repeater {
        model: bar.viewLabels
        delegate: Pill {
            required property int index
            required property string modelData
            objectName: "viewPill_" + modelData
            label: modelData
            hint: index === 0 && index === bar.viewChoice ? bar.autoHint : ""
            selected: index === bar.viewChoice
            onTapped: bar.viewChosen(index)
        }
    }
}
