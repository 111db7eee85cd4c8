// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <string>
#include <string_view>

// The files under server/demo/, compiled in. Empty when there is no such file.
std::string_view demoFile(std::string_view name);

// The demo calendar with its "@D+n@" placeholders filled in: n days after `monday`, as YYYYMMDD.
// Throws std::runtime_error for a placeholder it cannot read, so a typo never reaches the import.
std::string demoCalendarText(std::chrono::sys_days monday);
