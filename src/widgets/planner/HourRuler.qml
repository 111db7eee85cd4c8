// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// The hour labels at the left of the hours: "9:00", or the bare hour on a narrow ruler.
Item {
    id: ruler

    property real hourHeight: 56
    property real rulerWidth: 46
    // The immersive timeline shows only some hours.
    property int firstHour: 0
    property int hours: 24
    // The first visible pixel of the ruler: a label whose line sits at the top edge moves below it
    // to show whole.
    property real visibleTop: 0
    readonly property bool wide: rulerWidth >= 46

    width: rulerWidth
    height: hours * hourHeight

    Repeater {
        model: ruler.hours
        delegate: Text {
            textFormat: Text.PlainText
            required property int index
            x: 0
            objectName: "hourLabel" + (ruler.firstHour + index)
            readonly property real lineY: index * ruler.hourHeight
            y: Math.max(lineY - 6, Math.min(ruler.visibleTop, lineY))
            width: ruler.rulerWidth - 6
            horizontalAlignment: Text.AlignRight
            text: ruler.wide ? (ruler.firstHour + index) + ":00" : String(ruler.firstHour + index)
            color: Theme.palette.faint
            font.family: Theme.fontFamily
            font.pixelSize: ruler.wide ? 11 : 10
        }
    }
}
