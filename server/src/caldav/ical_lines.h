// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// iCalendar's content lines (RFC 5545, section 3.1) as text: folding, escaping, and the raw
// lines of a component.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ical {

// The object's content lines with their folds undone and their line ends removed.
std::vector<std::string> unfoldedLines(std::string_view text);

// The line as sent: folded at 75 octets (never inside a UTF-8 sequence), ended with CRLF.
std::string folded(std::string_view line);

// A TEXT value with backslash, semicolon, comma and line breaks escaped.
std::string escapedText(std::string_view text);

// The property name of a content line, upper-cased ("DUE" of "due;TZID=...:...").
std::string propertyName(std::string_view line);

// The value of a content line: what follows the first colon outside a quoted parameter.
std::string propertyValue(std::string_view line);

// The line without the CRLF it may end with.
std::string withoutLineEnd(std::string_view line);

// "20261216T093000Z" for a moment in unix milliseconds.
std::string utcStamp(std::int64_t unixMs);

} // namespace ical
