import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1100
    height: 720
    visible: true
    title: "brenu"

    Label {
        anchors.centerIn: parent
        text: "brenu"
    }
}
