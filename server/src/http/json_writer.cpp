// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/json_writer.h"

#include <charconv>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How many bytes at the start of `text` (which starts with a byte >= 0x80) form one UTF-8
// sequence; `valid` tells whether it is complete and well formed. A broken sequence counts as far
// as it was a valid beginning (at least its first byte), so it becomes one replacement character,
// as the JSON library does it.
std::size_t sequenceLength(std::string_view text, bool& valid) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        valid = false;
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool fits =
            i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
        if (!fits) {
            valid = false;
            return i;
        }
    }
    valid = true;
    return length;
}

} // namespace

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    m_out += ':';
}

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
    m_needComma = true;
}

void JsonWriter::value(std::int64_t number) {
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, end);
    m_needComma = true;
}

void JsonWriter::value(bool flag) {
    separate();
    m_out += flag ? "true" : "false";
    m_needComma = true;
}

void JsonWriter::null() {
    separate();
    m_out += "null";
    m_needComma = true;
}

void JsonWriter::raw(std::string_view json) {
    separate();
    m_out += json;
    m_needComma = true;
}

void JsonWriter::writeString(std::string_view text) {
    m_out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain printable ASCII goes out in runs.
        std::size_t run = i;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
                break;
            ++run;
        }
        m_out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            bool valid = false;
            const std::size_t length = sequenceLength(text.substr(i), valid);
            if (valid)
                m_out.append(text.data() + i, length);
            else
                m_out += kReplacement;
            i += length;
            continue;
        }
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\b':
            m_out += "\\b";
            break;
        case '\f':
            m_out += "\\f";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            m_out += "\\u00";
            m_out += hex[c >> 4];
            m_out += hex[c & 0xF];
        }
        }
        ++i;
    }
    m_out += '"';
}
