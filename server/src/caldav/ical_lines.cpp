// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/ical_lines.h"

#include <cctype>
#include <ctime>

namespace ical {

// Walks the bytes once and adds to the current line until a line end that no space or tab follows.
// Joining bytes, not characters, also restores a UTF-8 sequence that a fold had split.
std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CRLF counts as one line end; a lone CR or LF is accepted too.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            // A line that goes on starts with a space or a tab.
            if (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                ++i;
                continue;
            }
            // Blank lines are dropped, so callers never get an empty line.
            if (!current.empty())
                lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            current.clear();
            continue;
        }
        current += c;
        ++i;
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

std::string folded(std::string_view line) {
    constexpr std::size_t kLimit = 75;
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx; a fold before one would split a
        // character.
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        // A character starting at width 71 may take four bytes and reach exactly 75; at 72 it goes
        // to the next line.
        if (startsCharacter && width >= kLimit - 3) {
            // Room for the longest UTF-8 sequence is left before each fold.
            out += "\r\n ";
            // The space that marks the continuation counts towards its width.
            width = 1;
        }
        out += line[i];
        ++width;
    }
    out += "\r\n";
    return out;
}

std::string escapedText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\n':
            out += "\\n";
            break;
        // Dropped so that CRLF becomes a single \n escape.
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Without a semicolon or colon the whole text is returned, which lets rawTodo upper-case component
// names with it.
std::string propertyName(std::string_view line) {
    std::string name;
    for (const char c : line) {
        if (c == ';' || c == ':')
            break;
        // toupper is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string utcStamp(std::int64_t unixMs) {
    // The milliseconds are cut off: 1500 gives 19700101T000001Z.
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// For DUE;TZID="a:b":20261216 the quoted colon is passed over and 20261216 returned; with no such
// colon the result is empty.
std::string propertyValue(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return withoutLineEnd(line.substr(i + 1));
    }
    return {};
}

std::string withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return std::string(line);
}

} // namespace ical
