// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachments/attachment_names.h"

#include "calendar/ics_text.h"
#include "http/visible_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace {

// Turns the name and media type a client sends into values that can be stored, shown and put in a
// response header. The upload route runs reduceFileName() first and passes its result to
// contentTypeFor(), so the extension is read from the reduced name. attachmentDisposition()
// encodes that stored name again when the file is downloaded. Nothing is remembered between calls.
constexpr std::size_t kMaxNameBytes = 255;

// Trailing separators go first, so "a/b/" gives "b" and not an empty name. A name made of
// separators alone comes back empty. The result is a view into the caller's text.
std::string_view lastComponent(std::string_view name) {
    while (!name.empty() && (name.back() == '/' || name.back() == '\\'))
        name.remove_suffix(1);
    const auto slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte to be dropped. If it is a continuation byte, the cut falls
    // inside a character, so the loop steps back to the lead byte and drops that too: with a limit
    // of 255 and a two-byte character at 254 and 255, the result is 254 bytes long.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Takes unsigned char because std::isalnum is undefined for negative values. Spaces, quotes, ";"
// and "/" are left out.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
}

// "type/subtype" made of token characters only, so it can go into a header unchanged.
bool isPlainMediaType(std::string_view type) {
    // A second slash is refused by the token check, as "/" is not a token character.
    const auto slash = type.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == type.size())
        return false;
    return std::all_of(type.begin(), type.begin() + slash, isTokenChar) &&
           std::all_of(type.begin() + slash + 1, type.end(), isTokenChar);
}

// Keys are lower case without the dot, the form contentTypeFor() compares. The array size must
// match the entries: a spare slot would be an empty pair and would match a name ending in a dot.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypesByExtension{{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"heic", "image/heic"},
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"md", "text/markdown"},
    {"csv", "text/csv"},
    {"ics", "text/calendar"},
    {"html", "text/html"},
    {"json", "application/json"},
    {"zip", "application/zip"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mov", "video/quicktime"},
}};

} // namespace

std::string reduceFileName(std::string_view uploadedName) {
    // Kept in a variable because lastComponent() returns a view into it, which the loop below
    // reads.
    const std::string text = withoutHiddenControls(validUtf8(uploadedName));
    std::string kept;
    for (const char c : lastComponent(text)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, since they are parts of UTF-8 characters.
        if (byte >= 0x20 && byte != 0x7F)
            kept += c;
    }
    // Leading dots would make a hidden file of any copy saved under this name (".bashrc").
    std::string_view visible = trimmed(kept);
    // Spaces and tabs are skipped along with the dots, so ". .bashrc" becomes "bashrc" and not
    // ".bashrc".
    while (!visible.empty() && (visible.front() == '.' || visible.front() == ' ' || visible.front() == '\t'))
        visible.remove_prefix(1);
    std::string name = cutUtf8(std::string(trimmed(visible)), kMaxNameBytes);
    if (name.empty())
        return "file";
    return name;
}

std::string sizeLabel(std::int64_t bytes) {
    if (bytes < 1024)
        return std::to_string(std::max<std::int64_t>(bytes, 0)) + " B";
    static constexpr std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
    // 1536 bytes become 1.5 and print as "1.5 KB". A value of 2.04 rounds to 20 tenths, which ends
    // in 0, so it prints as "2 KB". Sizes past the last unit stay in TB.
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < units.size()) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    // One decimal while it says something ("1.5 KB"), none once the number is large ("24 MB").
    if (value < 10.0 && static_cast<std::int64_t>(value * 10.0 + 0.5) % 10 != 0)
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    else
        std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
    return text;
}

std::string contentTypeFor(std::string_view fileName, std::string_view declaredType) {
    const std::string declared = lowercase(trimmed(declaredType.substr(0, declaredType.find(';'))));
    // A declared "application/octet-stream" says nothing specific, so the extension gets its
    // chance first.
    if (isPlainMediaType(declared) && declared != "application/octet-stream")
        return declared;
    const auto dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string extension = lowercase(fileName.substr(dot + 1));
        for (const auto& [known, type] : kTypesByExtension) {
            if (extension == known)
                return std::string(type);
        }
    }
    return "application/octet-stream";
}

std::string attachmentDisposition(std::string_view fileName) {
    // An ASCII stand-in for old clients, and the exact name percent-encoded (RFC 6266 / 5987).
    std::string fallback;
    std::string encoded;
    for (const char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote or backslash would end or escape the quoted file name, so both are replaced in
        // the fallback.
        const bool plain = byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '%';
        // One stand-in per character: continuation bytes of a UTF-8 sequence add nothing.
        if (plain)
            fallback += c;
        else if ((byte & 0xC0) != 0x80)
            fallback += '_';
        // "é.pdf" gives "_.pdf" as the fallback and "%C3%A9.pdf" here.
        if (std::isalnum(byte) || std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            // Room for "%", two hex digits and the terminating null; byte is unsigned, so it never
            // needs more digits.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + encoded;
}
