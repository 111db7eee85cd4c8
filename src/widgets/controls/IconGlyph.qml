// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// One Material icon, drawn from the bundled icon font by its code point.
Text {
    textFormat: Text.PlainText
    property int size: 18

    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.palette.muted
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
