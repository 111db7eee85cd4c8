// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD. Text from files and
// uploads must pass through here before it reaches JSON, whose writer refuses broken UTF-8.
std::string validUtf8(std::string_view text);
