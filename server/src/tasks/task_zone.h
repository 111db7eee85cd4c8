// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A task's dates and times are local wall-clock texts; these answer what they mean in the user's
// time zone (an IANA name such as "Europe/Berlin"). Without a zone the server's own is used.

// A task's day ("YYYY-MM-DD") and optional time ("HH:MM") as a libical time without a zone: the
// date alone, or that day at that time. Both texts were checked when they were stored.
icaltimetype localMoment(const std::string& date, const std::optional<std::string>& time);

// "YYYY-MM-DD" of a libical time.
std::string dateText(icaltimetype time);

// True for a zone name the server's zone database knows.
bool isKnownTimeZone(std::string_view name);

// Today's date in the zone, as YYYY-MM-DD.
std::string todayIn(const std::optional<std::string>& zone);

// The moment `unixMs` moved by whole days on the zone's wall clock: a reminder at 08:45 stays at
// 08:45 across a daylight-saving change.
std::int64_t shiftedByDays(std::int64_t unixMs, int days, const std::optional<std::string>& zone);

// The due moment of a day and optional time in the zone: the time on that day, or the end of the
// day without one. Unix milliseconds.
std::int64_t dueMomentIn(const std::string& date, const std::optional<std::string>& time,
                         const std::optional<std::string>& zone);

// Whole days from `from` to `to` (both YYYY-MM-DD).
int daysBetween(const std::string& from, const std::string& to);

// The date `days` whole days after `date` (both YYYY-MM-DD).
std::string addDays(const std::string& date, int days);
