// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/date_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <regex>

namespace {

// Converts between texts and moments in two ways: instants go through day arithmetic in UTC, due
// moments through mktime and the server's time zone. Unreadable digits simply become 0 here, so
// isCalendarDate() and parseInstant() match a pattern before they convert, then check the numbers
// against the calendar. localDueMoment() checks nothing and reads fixed positions, so its
// arguments must already be valid "YYYY-MM-DD" and "HH:MM" texts.
int number(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isDay(int year, int month, int day) {
    // The month is tested before daysInMonth() uses it as an index into its table.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(int year, int month, int day) {
    // Years run from March here, which puts the leap day last: January and February count to the
    // year before.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, 1 March is day 0 and 1 January, in month 10, is (1530 + 2) / 5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 is day 135080 of era 4: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to land in the era below.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing. The last day of an era, 146096, gives 145999 / 365
    // = 399, not 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthPart = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthPart + 2) / 5 + 1);
    month = static_cast<int>(monthPart < 10 ? monthPart + 3 : monthPart - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

} // namespace

bool isCalendarDate(std::string_view text) {
    static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2}))");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, pattern))
        return false;
    return isDay(number(text.substr(0, 4)), number(text.substr(5, 2)), number(text.substr(8, 2)));
}

bool isClockTime(std::string_view text) {
    static const std::regex pattern(R"(([01]\d|2[0-3]):[0-5]\d)");
    return std::regex_match(text.begin(), text.end(), pattern);
}

std::optional<std::int64_t> parseInstant(std::string_view text) {
    static const std::regex pattern(
        R"((\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?(Z|z|[+-]\d{2}:?\d{2}))");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, pattern))
        return std::nullopt;
    const auto part = [&](int i) {
        return std::string_view(&*m[i].first, static_cast<std::size_t>(m.length(i)));
    };
    const int year = number(part(1)), month = number(part(2)), day = number(part(3));
    const int hour = number(part(4)), minute = number(part(5)), second = m[6].matched ? number(part(6)) : 0;
    // The pattern accepts any two digits, so ranges are checked here; a leap second (60) is
    // refused.
    if (!isDay(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int millis = 0;
    if (m[7].matched) {
        std::string fraction(part(7));
        // Pads or cuts to three digits: "5" becomes 500 and "123456" becomes 123, without
        // rounding.
        fraction.resize(3, '0');
        millis = number(fraction);
    }
    std::int64_t offsetMinutes = 0;
    const auto zone = part(8);
    if (zone != "Z" && zone != "z") {
        const int hours = number(zone.substr(1, 2));
        // Counted from the end, so that "+05:30" and "+0530" both read as 30.
        const int minutes = number(zone.substr(zone.size() - 2));
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetMinutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    }
    // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00Z.
    const std::int64_t seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000 + millis;
}

std::string formatInstant(std::int64_t unixMs) {
    std::int64_t seconds = unixMs / 1000;
    std::int64_t millis = unixMs % 1000;
    // Remainders of moments before 1970 are negative and borrow from the next larger unit: -1
    // becomes 999 ms of second -1, then second 86399 of day -1, which prints
    // 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60), static_cast<int>(millis));
    return text;
}

std::int64_t localDueMoment(const std::string& date, const std::optional<std::string>& time) {
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0.
    parts.tm_year = number(std::string_view(date).substr(0, 4)) - 1900;
    parts.tm_mon = number(std::string_view(date).substr(5, 2)) - 1;
    parts.tm_mday = number(std::string_view(date).substr(8, 2));
    if (time) {
        parts.tm_hour = number(std::string_view(*time).substr(0, 2));
        parts.tm_min = number(std::string_view(*time).substr(3, 2));
    } else {
        parts.tm_mday += 1; // mktime carries the day over into the next month or year
    }
    // A negative value has mktime work out whether daylight saving time applies at that moment;
    // the 0 left by the initialization would mean standard time.
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts)) * 1000;
}
