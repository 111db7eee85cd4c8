// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// `text` made safe for one line of the server's log: control characters (a decoded "%0a" in a
// path, say) are written as \xNN, and so is the backslash itself, so a client can never forge a
// line or pass an escape sequence to the terminal that shows the log.
std::string escapedForLog(std::string_view text);
