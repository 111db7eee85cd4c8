// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Reads a colour text of the service ("#14b8a6", also without "#") as an opaque 0xAARRGGBB value.
// Only the first "#" is removed and the rest is read as one hexadecimal number (optional sign, digits
// in either case); its low 24 bits give red, green and blue, so an eight-digit text loses its first
// two digits. A text that is not such a number gives `fallback`.
quint32 colourValueFromText(const QString& text, quint32 fallback);

// "#aarrggbb", the form QML accepts for a color property.
QString colourValueName(quint32 argb);
