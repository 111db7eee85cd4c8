// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
