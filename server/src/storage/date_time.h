// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A "YYYY-MM-DD" text that names a real calendar day.
bool isCalendarDate(std::string_view text);

// A 24-hour "HH:MM" text.
bool isClockTime(std::string_view text);

// An ISO-8601 date-time with a zone ("Z" or an offset), as unix milliseconds. Texts without a zone
// are refused: the moment they mean would depend on where the server runs.
std::optional<std::int64_t> parseInstant(std::string_view text);

// Unix milliseconds as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string formatInstant(std::int64_t unixMs);

// The due moment of a task in the server's local time: its day at its time, or the end of the
// day when it has no time. Unix milliseconds.
std::int64_t localDueMoment(const std::string& date, const std::optional<std::string>& time);
