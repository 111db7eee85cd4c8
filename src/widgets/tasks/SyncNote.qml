import QtQuick
import Brenu

// A quiet line over the list when it may be out of date: "Offline · updated 14:05", or why the
// last refresh failed. A click asks again at once.
Text {
    id: note

    signal retryRequested

    visible: text !== ""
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
