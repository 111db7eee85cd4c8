// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_event.h"

#include <chrono>
#include <cstdio>

// Converts between civil dates and seconds counted from 1970, without any time zone shift. The two
// functions agree at midnight: 1970-01-02 gives 86400, and formatting 86400 gives
// "1970-01-02T00:00:00". The date is taken as given, so callers pass a real one.
std::int64_t secondsOfCivilDate(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return days.time_since_epoch().count() * std::int64_t{86400};
}

std::string formatEventTime(std::int64_t seconds, bool utc) {
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds{seconds}};
    // floor rounds towards the past, which keeps the clock part positive before 1970: -1 becomes
    // 1969-12-31 and 23:59:59.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss clock{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%s", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), utc ? "Z" : "");
    return text;
}
