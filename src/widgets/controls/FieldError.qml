// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The sentence under a field whose check failed; takes no room while there is none.
Text {
    textFormat: Text.PlainText
    visible: text.length > 0
    topPadding: 4
    color: "#f43f5e"
    font.family: Theme.fontFamily
    font.pixelSize: 12
    wrapMode: Text.Wrap
}
