import QtQuick
import Brenu

// The brief message bar at the bottom of a screen. A new message replaces the one showing.
Rectangle {
    id: toast

    property string message
    property int duration: 4000

    function show(text: string) {
        message = text
        visible = true
        hideTimer.restart()
    }

    function hide() {
        visible = false
        hideTimer.stop()
    }

    objectName: "toast"
    visible: false
    z: 100
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    width: Math.min(label.implicitWidth + 40, (parent ? parent.width : 400) - 32)
    height: label.implicitHeight + 24
    radius: 10
    color: Theme.dark ? "#f3f4f6" : "#1f2937"

    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "toastText"
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: toast.message
        color: Theme.dark ? "#0b0d12" : "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    Timer {
        id: hideTimer
        interval: toast.duration
        onTriggered: toast.visible = false
    }
}
