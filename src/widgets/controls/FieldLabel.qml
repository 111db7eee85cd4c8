import QtQuick
import Brenu

// The caption above a form field.
Text {
    textFormat: Text.PlainText
    bottomPadding: 6
    color: Theme.palette.muted
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Font.DemiBold
}
