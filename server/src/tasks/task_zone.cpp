// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/task_zone.h"

#include "storage/date_time.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>

namespace {

// Turns date and time texts into libical times and Unix moments and back, and does day arithmetic
// on the wall clock. Where a zone matters, zoneNamed picks it: a null result, for an absent or
// unknown name, sends the caller down its branch for the server's local time. Plain date
// arithmetic passes through dateOf and needs no zone.
icaltimezone* zoneNamed(const std::optional<std::string>& name) {
    if (!name || !isKnownTimeZone(*name))
        return nullptr;
    return icaltimezone_get_builtin_timezone(name->c_str());
}

// Takes digits only and checks nothing: "07" gives 0, then 7, while any other character would be
// folded into the value.
int number(std::string_view text) {
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

icaltimetype dateOf(const std::string& date) {
    return localMoment(date, std::nullopt);
}

} // namespace

// Reads fixed positions, so "2026-03-09" splits at 0, 5 and 8; substr throws on a text too short
// to reach them. Seconds stay 0.
icaltimetype localMoment(const std::string& date, const std::optional<std::string>& time) {
    icaltimetype moment = icaltime_null_time();
    moment.is_date = time ? 0 : 1;
    moment.year = number(std::string_view(date).substr(0, 4));
    moment.month = number(std::string_view(date).substr(5, 2));
    moment.day = number(std::string_view(date).substr(8, 2));
    if (time) {
        moment.hour = number(std::string_view(*time).substr(0, 2));
        moment.minute = number(std::string_view(*time).substr(3, 2));
    }
    return moment;
}

std::string dateText(icaltimetype time) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

bool isKnownTimeZone(std::string_view name) {
    // libical reads zone names as files below its zone database: a name that climbs out of it
    // must not choose which file the server opens.
    if (name.empty() || name.size() > 64 || name.find("..") != std::string_view::npos || name.front() == '/')
        return false;
    // The view need not end in a null character, so it is copied before its C string is taken.
    return icaltimezone_get_builtin_timezone(std::string(name).c_str()) != nullptr;
}

std::string todayIn(const std::optional<std::string>& zone) {
    if (icaltimezone* tz = zoneNamed(zone))
        return dateText(icaltime_current_time_with_zone(tz));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::int64_t shiftedByDays(std::int64_t unixMs, int days, const std::optional<std::string>& zone) {
    // Keeps the remainder within 0 to 999 for moments before 1970 too: -1 gives 999, and the
    // seconds below become -1.
    const std::int64_t milliseconds = ((unixMs % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((unixMs - milliseconds) / 1000);
    if (icaltimezone* tz = zoneNamed(zone)) {
        icaltimetype local = icaltime_from_timet_with_zone(seconds, 0, tz);
        // Moves the calendar day, not 24 hours, since a day with a clock change lasts 23 or 25.
        icaltime_adjust(&local, days, 0, 0, 0);
        return static_cast<std::int64_t>(icaltime_as_timet_with_zone(local, tz)) * 1000 + milliseconds;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_mday += days;
    // Lets mktime work out daylight saving for the new date; the flag of the old date could shift
    // the hour. It also normalises a day past the month's end.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000 + milliseconds;
}

std::int64_t dueMomentIn(const std::string& date, const std::optional<std::string>& time,
                         const std::optional<std::string>& zone) {
    icaltimezone* tz = zoneNamed(zone);
    if (!tz)
        return localDueMoment(date, time);
    icaltimetype moment = localMoment(date, time);
    // 2026-03-31 without a time becomes 2026-04-01 00:00 in the zone.
    if (!time) {
        // The end of the day: the next day's midnight.
        moment.is_date = 0;
        icaltime_adjust(&moment, 1, 0, 0, 0);
    }
    return static_cast<std::int64_t>(icaltime_as_timet_with_zone(moment, tz)) * 1000;
}

// Negative when `to` is the earlier date.
int daysBetween(const std::string& from, const std::string& to) {
    // Dates without a zone count as UTC days here, which have no daylight-saving gaps.
    return static_cast<int>((icaltime_as_timet(dateOf(to)) - icaltime_as_timet(dateOf(from))) / 86400);
}

std::string addDays(const std::string& date, int days) {
    icaltimetype day = dateOf(date);
    icaltime_adjust(&day, days, 0, 0, 0);
    return dateText(day);
}
