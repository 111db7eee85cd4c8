// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/visible_text.h"

namespace {

bool isHiddenControl(char32_t c) {
    switch (c) {
    case 0x061C:
    case 0x180E:
    case 0x200B:
    case 0x200E:
    case 0x200F:
    case 0x2060:
    case 0xFEFF:
        return true;
    default:
        return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
}

// The code point of the two- or three-byte sequence at the start of `text`, or 0 when it is none:
// every character removed lies there.
char32_t shortSequenceAt(std::string_view text, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80) {
        length = 2;
        return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if (text.size() >= 3 && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 &&
        (byte(2) & 0xC0) == 0x80) {
        length = 3;
        // E2 80 8B gives 0x2000 + 0 + 0x0B = 0x200B, a zero-width space.
        return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    return 0;
}

} // namespace

std::string withoutHiddenControls(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        // Stays 1 when nothing is decoded, so each pass consumes at least one byte and the loop
        // ends.
        std::size_t length = 1;
        const char32_t c = shortSequenceAt(text, length);
        if (c == 0 || !isHiddenControl(c))
            kept.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return kept;
}
