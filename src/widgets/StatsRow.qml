pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The footer of the wide layout: total, due today and done, always shown, also at zero.
Rectangle {
    id: stats

    property int total: 0
    property int dueToday: 0
    property int done: 0

    implicitHeight: 34
    color: Theme.palette.background

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.palette.border
    }

    Text {
        objectName: "statsText"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 20
        textFormat: Text.StyledText
        color: Theme.palette.faint
        font.family: Theme.fontFamily
        font.pixelSize: 12
        text: stats.count(stats.total, "total") + "  ·  " + stats.count(stats.dueToday, "due today")
              + "  ·  " + stats.count(stats.done, "done")
    }

    function count(value: int, label: string): string {
        return "<b><font color=\"" + Theme.palette.muted + "\">" + value + "</font></b> " + label
    }
}
