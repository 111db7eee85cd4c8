// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// UTF-8 `text` without the invisible characters that disguise a name or an address: bidirectional
// embeddings, overrides, isolates and marks (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069),
// zero-width spaces (U+180E, U+200B), the word joiner (U+2060) and the byte-order mark (U+FEFF).
// The zero-width joiner and non-joiner stay: emoji sequences and Persian words need them. Bytes that
// are not such a character pass through unchanged.
std::string withoutHiddenControls(std::string_view text);
