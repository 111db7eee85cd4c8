// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// A section heading of the task detail, in small spaced capitals.
Text {
    textFormat: Text.PlainText
    topPadding: 8
    font.family: Theme.fontFamily
    font.pixelSize: 11
    font.bold: true
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 1.2
    color: Theme.palette.faint
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
