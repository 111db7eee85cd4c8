// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/text/visible_text.h"

namespace {

bool isHiddenControl(char32_t c) {
    switch (c) {
    case 0x061C: // Arabic letter mark
    case 0x180E: // Mongolian vowel separator
    case 0x200B: // zero-width space
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2060: // word joiner
    case 0xFEFF: // byte-order mark, zero-width no-break space
        return true;
    default:
        // Embeddings and overrides (U+202A-U+202E) and isolates (U+2066-U+2069).
        return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
}

} // namespace

QString withoutHiddenControls(const QString& text) {
    // Every character concerned lies in the Basic Multilingual Plane, so no surrogate pair is split.
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!isHiddenControl(c.unicode()))
            kept.append(c);
    }
    return kept;
}

QString isolated(const QString& text) {
    if (text.isEmpty())
        return text;
    return QChar(0x2068) + text + QChar(0x2069);
}
