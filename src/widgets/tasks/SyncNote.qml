import QtQuick
import QtQuick.Layouts
import Brenu

// A quiet line over the list when it may be out of date: "Offline · updated 14:05", why the last
// refresh failed, or "2 changes waiting" with "Sync now" while changes made here wait for the
// server. A click on the line asks again at once.
RowLayout {
    id: note

    property string text
    property int waiting: 0

    signal retryRequested

    visible: text !== ""
    spacing: 10

    Text {
        objectName: "syncNoteText"
        Layout.fillWidth: true
        text: note.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.palette.muted
        font.family: Theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        TapHandler {
            onTapped: note.retryRequested()
        }
    }

    LinkButton {
        objectName: "syncNow"
        visible: note.waiting > 0
        text: "Sync now"
        font.pixelSize: 12
        onClicked: note.retryRequested()
    }
}
