import QtQuick
import Brenu

// The head of a day column: "MON" above the day number; today in teal.
Rectangle {
    id: head

    property string caption
    property string number
    property bool today: false

    height: 48
    color: today ? "#f0fdfa" : Theme.palette.surface
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: caption + " " + number + (today ? ", today" : "")

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.caption
            color: head.today ? "#0f766e" : Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.5
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.number
            color: head.today ? "#0f766e" : Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.ExtraBold
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.border
    }
}
