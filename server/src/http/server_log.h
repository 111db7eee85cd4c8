// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The running server's log: one line on standard error per message, with its level and the part
// of the server it comes from ("warning attachments: ..."). Under systemd, whose journal reads a
// "<N>" in front of a line as its priority, the line starts with that too, so that
// `journalctl -p warning` finds what matters. Never log a token, a password or a file's content.
enum class LogLevel { Info, Warning, Error };

void logLine(LogLevel level, const char* component, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
