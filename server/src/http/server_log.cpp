// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/server_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// systemd says where the journal listens through JOURNAL_STREAM; a server run by hand has none.
bool writesToTheJournal() {
    static const bool journal = [] {
        const char* stream = std::getenv("JOURNAL_STREAM");
        return stream && *stream;
    }();
    return journal;
}

const char* priorityPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "<6>";
    case LogLevel::Warning:
        return "<4>";
    case LogLevel::Error:
        return "<3>";
    }
    return "";
}

const char* levelWord(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}

} // namespace

void logLine(LogLevel level, const char* component, const char* format, ...) {
    char message[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // One write per line, so that lines of several threads never interleave.
    std::string line = writesToTheJournal() ? priorityPrefix(level) : "";
    line += levelWord(level);
    line += ' ';
    line += component;
    line += ": ";
    // A message that spans lines (an exception's text) stays on one.
    for (const char* c = message; *c; ++c)
        line += (*c == '\n' || *c == '\r') ? ' ' : *c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
