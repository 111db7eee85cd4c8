// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

// Text written by other people, made safe to show among our own words.

// `text` without the invisible characters that disguise what it says: the bidirectional embeddings,
// overrides, isolates and marks (which turn "Invoice \u202Efdp.exe" into "Invoice exe.pdf") and the
// zero-width spaces, word joiners and byte-order marks that hide between letters. The zero-width
// joiner and non-joiner stay: emoji sequences and Persian words need them.
QString withoutHiddenControls(const QString& text);

// The same for a name that may be absent.
inline std::optional<QString> visibleName(const std::optional<QString>& text) {
    return text ? std::optional<QString>(withoutHiddenControls(*text)) : std::nullopt;
}

// `text` as a directional isolate (U+2068 ... U+2069), so right-to-left text in it cannot reorder
// the sentence it is placed in ("Saved to %1", "%1 shared a group with you"). Empty stays empty.
QString isolated(const QString& text);
