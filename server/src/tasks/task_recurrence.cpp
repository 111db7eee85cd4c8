// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/task_recurrence.h"

#include "calendar/ics_rule_bounds.h"
#include "http/http_error.h"
#include "tasks/task_zone.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kMaxRuleCharacters = 300;
constexpr std::size_t kMaxListItems = 31;

// Being [[noreturn]], this lets the checks below carry on without an else branch after a refusal.
[[noreturn]] void refuse(const std::string& sentence) {
    throw fieldError("recurrence", sentence);
}

// Empty pieces are kept: "MO,,TU" gives three pieces and an empty text gives one. A stray
// separator therefore reaches the callers' checks and is refused there. The pieces are views into
// `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const auto at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

// std::from_chars takes a minus sign but no plus sign, so a leading "+" is cut off first. The
// whole text must be used up: "2x", an empty text and a number too big for int all give none.
std::optional<int> integer(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void checkNumberList(std::string_view value, const std::string& part, int low, int high, bool negativesToo,
                     const std::string& sentence) {
    const auto items = split(value, ',');
    if (items.size() > kMaxListItems)
        refuse(part + " lists at most 31 values.");
    for (const auto item : items) {
        const auto number = integer(item);
        // With negativesToo the range is mirrored: 1 to 31 also admits -31 to -1. Zero falls
        // outside both halves.
        const bool inRange = number && ((*number >= low && *number <= high) ||
                                        (negativesToo && *number <= -low && *number >= -high));
        if (!inRange)
            refuse(sentence);
    }
}

void checkWeekdays(std::string_view value) {
    static const std::set<std::string_view> kDays = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const auto items = split(value, ',');
    if (items.size() > kMaxListItems)
        refuse("BYDAY lists at most 31 values.");
    for (const auto item : items) {
        // The last two characters are the day and whatever stands before them is the ordinal:
        // "-1FR" splits into "FR" and -1. A bare "MO" has no ordinal and is given 1 so that it
        // passes the range test.
        const bool hasDay = item.size() >= 2 && kDays.contains(item.substr(item.size() - 2));
        const auto ordinalText = hasDay ? item.substr(0, item.size() - 2) : std::string_view();
        const auto ordinal = ordinalText.empty() ? std::optional<int>(1) : integer(ordinalText);
        if (!hasDay || !ordinal || *ordinal == 0 || *ordinal > 53 || *ordinal < -53)
            refuse("BYDAY takes days such as MO, 2TU or -1FR.");
    }
}

// Accepts eight digits, or eight digits, "T" and six digits with an optional "Z":
// "20250131T235959Z" loses its "Z" and is then 15 characters long. This looks at the shape alone,
// not at whether the day exists.
bool isUntilText(std::string_view value) {
    auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (value.size() == 8)
        return digits(value);
    if (value.ends_with('Z'))
        value.remove_suffix(1);
    return value.size() == 15 && value[8] == 'T' && digits(value.substr(0, 8)) && digits(value.substr(9));
}

void checkPart(std::string_view name, std::string_view value) {
    if (name == "FREQ") {
        if (value != "DAILY" && value != "WEEKLY" && value != "MONTHLY" && value != "YEARLY")
            refuse("FREQ must be DAILY, WEEKLY, MONTHLY or YEARLY.");
    } else if (name == "INTERVAL") {
        checkNumberList(value, "INTERVAL", 1, 999, false, "INTERVAL must be a whole number from 1 to 999.");
        if (value.find(',') != std::string_view::npos)
            refuse("INTERVAL must be a whole number from 1 to 999.");
    } else if (name == "COUNT") {
        checkNumberList(value, "COUNT", 1, 1000, false, "COUNT must be a whole number from 1 to 1000.");
        if (value.find(',') != std::string_view::npos)
            refuse("COUNT must be a whole number from 1 to 1000.");
    } else if (name == "UNTIL") {
        if (!isUntilText(value))
            refuse("UNTIL must be a date written YYYYMMDD.");
    } else if (name == "BYDAY") {
        checkWeekdays(value);
    } else if (name == "BYMONTHDAY") {
        checkNumberList(value, "BYMONTHDAY", 1, 31, true, "BYMONTHDAY takes days from 1 to 31 or -31 to -1.");
    } else if (name == "BYMONTH") {
        checkNumberList(value, "BYMONTH", 1, 12, false, "BYMONTH takes months from 1 to 12.");
    } else if (name == "BYSETPOS") {
        // Checked with the rule as a whole below: only the month's-last-day forms are taken.
    } else if (name == "WKST") {
        static const std::set<std::string_view> kDays = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        if (!kDays.contains(value))
            refuse("WKST takes one day such as MO or SU.");
    } else {
        refuse("A repeat rule cannot use " + std::string(name) + ".");
    }
}

bool hasOrdinalDay(std::string_view days) {
    for (const auto item : split(days, ',')) {
        if (item.size() > 2)
            return true;
    }
    return false;
}

// "28,29,30,31" and its shorter forms up to 29: the days of which BYSETPOS=-1 keeps the month's
// last, which is "that day, or the month's last day when it has fewer".
bool isMonthEndList(std::string_view days) {
    const auto items = split(days, ',');
    if (items.size() < 2 || items.size() > 4)
        return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (integer(items[i]) != std::optional<int>(28 + static_cast<int>(i)))
            return false;
    }
    return true;
}

// What RFC 5545 does not allow together, and the one use of BYSETPOS the server follows.
void checkPartsGoTogether(const std::map<std::string_view, std::string_view>& parts) {
    const auto part = [&](std::string_view name) {
        const auto found = parts.find(name);
        return found != parts.end() ? std::optional(found->second) : std::nullopt;
    };
    const auto freq = *part("FREQ");
    if (freq == "WEEKLY" && part("BYMONTHDAY"))
        refuse("A weekly rule cannot use BYMONTHDAY.");
    if (const auto days = part("BYDAY");
        days && hasOrdinalDay(*days) && freq != "MONTHLY" && freq != "YEARLY")
        refuse("BYDAY takes a number (such as 2TU) only in a monthly or yearly rule.");
    // libical keeps such a rule to one month; counted in the year, as RFC 5545 has it, the numbered
    // day and the day of the month are not unrolled by anything here.
    if (const auto days = part("BYDAY");
        freq == "YEARLY" && days && hasOrdinalDay(*days) && part("BYMONTHDAY") && !part("BYMONTH"))
        refuse("A yearly rule with both a numbered weekday and a day of the month needs BYMONTH.");
    if (const auto positions = part("BYSETPOS")) {
        const auto days = part("BYMONTHDAY");
        if (*positions != "-1" || freq != "MONTHLY" || part("BYDAY") || !days || !isMonthEndList(*days))
            refuse("BYSETPOS is taken only as BYSETPOS=-1 in a monthly rule with BYMONTHDAY=28,29 (or up to "
                   "30 or 31): that day, or the month's last day when it has fewer.");
    }
}

// True when `date` (YYYY-MM-DD) is one of the days of the month the list names (31, or -1 the last).
bool onMonthDay(const std::vector<int>& monthDays, const std::string& date) {
    const int year = std::stoi(date.substr(0, 4));
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    const int length = icaltime_days_in_month(month, year);
    return std::any_of(monthDays.begin(), monthDays.end(), [&](int wanted) {
        return wanted == day || (wanted < 0 && length + 1 + wanted == day);
    });
}

icaltimetype dateAt(const std::string& date, const icaltimetype& like) {
    icaltimetype time = localMoment(date, std::nullopt);
    if (!like.is_date) {
        time.is_date = 0;
        time.hour = like.hour;
        time.minute = like.minute;
        time.second = like.second;
    }
    return time;
}

// The dates libical finds for the rule from `window` through `windowEnd`.
std::vector<std::string> libicalDates(icalrecurrencetype rule, const icaltimetype& start,
                                      const std::string& window, const std::string& windowEnd) {
    std::vector<std::string> dates;
    rule.until = dateAt(windowEnd, start);
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
    if (!iterator)
        return dates;
    if (icalrecur_iterator_set_start(iterator, dateAt(window, start))) {
        for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(iterator))
            dates.push_back(dateText(next));
    }
    icalrecur_iterator_free(iterator);
    return dates;
}

// libical places the weeks of a rule that repeats every few weeks wrongly when the first date falls
// late in its week ("every 2 weeks on Sunday" from a Saturday skips the next day), so weekly rules
// are unrolled here a day at a time: their weekdays (the first date's without BYDAY), in the weeks
// INTERVAL apart counted from the first date's week as WKST starts it, in the months BYMONTH names.
class WeeklySteps {
public:
    WeeklySteps(const icalrecurrencetype& rule, const icaltimetype& start)
        : m_interval(std::max<short>(1, rule.interval))
        , m_weekStart(rule.week_start == ICAL_NO_WEEKDAY ? int(ICAL_MONDAY_WEEKDAY) : int(rule.week_start))
        , m_months(ruleValues(rule.by_month)) {
        for (const int day : ruleValues(rule.by_day))
            m_weekdays.push_back(int(icalrecurrencetype_day_day_of_week(static_cast<short>(day))));
        if (m_weekdays.empty())
            m_weekdays.push_back(icaltime_day_of_week(start));
        m_firstWeek = weekOf(dateOnly(start));
    }

    std::vector<std::string> datesBetween(const std::string& from, const std::string& through) const {
        std::vector<std::string> dates;
        icaltimetype day = localMoment(from, std::nullopt);
        const icaltimetype last = localMoment(through, std::nullopt);
        for (; icaltime_compare_date_only(day, last) <= 0; icaltime_adjust(&day, 1, 0, 0, 0)) {
            const bool onDay = std::find(m_weekdays.begin(), m_weekdays.end(), icaltime_day_of_week(day)) !=
                               m_weekdays.end();
            const bool inMonth =
                m_months.empty() || std::find(m_months.begin(), m_months.end(), day.month) != m_months.end();
            if (onDay && inMonth && (weekOf(day) - m_firstWeek) % m_interval == 0)
                dates.push_back(dateText(day));
        }
        return dates;
    }

private:
    static icaltimetype dateOnly(icaltimetype time) {
        time.is_date = 1;
        time.hour = time.minute = time.second = 0;
        return time;
    }
    // Weeks since a fixed day, each starting on the rule's first day of the week.
    std::int64_t weekOf(const icaltimetype& day) const {
        const std::int64_t number = static_cast<std::int64_t>(icaltime_as_timet(dateOnly(day)) / 86400);
        // 1 January 1970 was a Thursday (libical's 5).
        const int weekday = static_cast<int>(((number % 7) + 7 + 4) % 7) + 1;
        const std::int64_t weekBegins = number - ((weekday - m_weekStart + 7) % 7);
        return weekBegins >= 0 ? weekBegins / 7 : (weekBegins - 6) / 7;
    }

    int m_interval;
    int m_weekStart;
    std::vector<int> m_months;
    std::vector<int> m_weekdays;
    std::int64_t m_firstWeek = 0;
};

// Walks the series' dates in order from `from` on (an occurrence, whose index is `fromIndex`) up to
// `through` at most, calling visit(date, index) until it returns false, the series ends or the
// bounds are reached.
// The rule is unrolled a year at a time, each year from where it begins, so that neither a rule
// that matches rarely nor a series that began long ago costs more than the years looked at.
template <typename Visit>
void walkSeries(const RepeatSeries& series, const std::string& from, std::int64_t fromIndex,
                std::optional<std::string> through, Visit visit) {
    icalrecurrencetype rule = icalrecurrencetype_from_string(series.rule.c_str());
    if (rule.freq == ICAL_NO_RECURRENCE)
        return;
    // UNTIL is compared by date below: the occurrences are local days without a zone, which
    // libical would compare against a UTC UNTIL as if they were UTC.
    std::optional<std::string> until;
    if (!icaltime_is_null_time(rule.until))
        until = dateText(rule.until);
    // COUNT is counted here, against the index, so that a walk can pick up anywhere.
    const std::optional<std::int64_t> count =
        series.countsOccurrences && rule.count > 0 ? std::optional<std::int64_t>(rule.count) : std::nullopt;
    rule.count = 0;
    const icaltimetype start = localMoment(series.start, series.time);
    // libical finds nothing for a daily rule with a day counted from the month's end (-1): such a
    // rule is unrolled day by day and its days of the month kept here, as RFC 5545 has it.
    std::vector<int> dailyMonthDays;
    if (rule.freq == ICAL_DAILY_RECURRENCE) {
        dailyMonthDays = ruleValues(rule.by_month_day);
        rule.by_month_day[0] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    // A yearly rule on days of the month falls in every month unless BYMONTH says which; libical
    // keeps to the month of the first date instead, so the months are named for it.
    // (Numbered weekdays then count in the year, which such rules cannot have: see
    // checkPartsGoTogether().)
    if (rule.freq == ICAL_YEARLY_RECURRENCE && !ruleValues(rule.by_month_day).empty() &&
        ruleValues(rule.by_month).empty()) {
        for (short month = 1; month <= 12; ++month)
            rule.by_month[month - 1] = month;
        rule.by_month[12] = ICAL_RECURRENCE_ARRAY_MAX;
    }

    const auto deadline = std::chrono::steady_clock::now() + kMaxSearchTime;
    const std::string pickUp = std::max(from, series.start);
    const std::string horizon =
        std::min(through.value_or("9999-12-31"), addDays(pickUp, kMaxYearsSearched * 366));
    const std::optional<WeeklySteps> weekly =
        rule.freq == ICAL_WEEKLY_RECURRENCE ? std::optional(WeeklySteps(rule, start)) : std::nullopt;
    std::int64_t index = fromIndex;
    std::string last;
    for (std::string window = pickUp; window <= horizon && std::chrono::steady_clock::now() < deadline;) {
        const std::string windowEnd = std::min(addDays(window, 365), horizon);
        const auto dates =
            weekly ? weekly->datesBetween(window, windowEnd) : libicalDates(rule, start, window, windowEnd);
        for (const std::string& date : dates) {
            if (date <= last || date < window || date > windowEnd ||
                (!dailyMonthDays.empty() && !onMonthDay(dailyMonthDays, date)))
                continue;
            last = date;
            if ((until && date > *until) || (count && index >= *count) || !visit(date, index))
                return;
            ++index;
        }
        if (until && windowEnd >= *until)
            return;
        window = addDays(windowEnd, 1);
    }
}

} // namespace

std::string checkedRepeatRule(std::string_view text) {
    if (text.size() > kMaxRuleCharacters)
        refuse("Keep the repeat rule to 300 characters.");
    std::string rule(text);
    std::transform(rule.begin(), rule.end(), rule.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::map<std::string_view, std::string_view> parts;
    for (const auto piece : split(rule, ';')) {
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == piece.size())
            refuse("Write the repeat rule as NAME=VALUE parts joined by semicolons, such as "
                   "FREQ=WEEKLY;BYDAY=MO.");
        const auto name = piece.substr(0, equals);
        if (!parts.emplace(name, piece.substr(equals + 1)).second)
            refuse("Give " + std::string(name) + " only once in the repeat rule.");
    }
    if (!parts.contains("FREQ"))
        refuse("Say how often the task repeats with FREQ.");
    if (parts.contains("COUNT") && parts.contains("UNTIL"))
        refuse("End the repeat rule with COUNT or UNTIL, not both.");
    for (const auto& [name, value] : parts)
        checkPart(name, value);
    checkPartsGoTogether(parts);

    const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.c_str());
    if (parsed.freq == ICAL_NO_RECURRENCE)
        refuse(
            "Write the repeat rule as NAME=VALUE parts joined by semicolons, such as FREQ=WEEKLY;BYDAY=MO.");
    if (!ruleCanMatch(parsed))
        refuse("This repeat rule never falls on a real day.");
    return rule;
}

std::optional<int> repeatCount(const std::string& rule) {
    const icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.c_str());
    if (parsed.count > 0)
        return parsed.count;
    return std::nullopt;
}

std::optional<SeriesPoint> nextOccurrence(const RepeatSeries& series, const SeriesPoint& after,
                                          const std::string& notBefore) {
    std::optional<SeriesPoint> found;
    // Without a COUNT the dates skipped need no counting: the walk picks up at the first date
    // that could be the answer.
    const bool counted = series.countsOccurrences && repeatCount(series.rule);
    const auto from = counted ? after.date : std::max(addDays(after.date, 1), notBefore);
    walkSeries(series, from, after.index + (from == after.date ? 0 : 1), std::nullopt,
               [&](const std::string& date, std::int64_t index) {
                   if (date > after.date && date >= notBefore)
                       found = SeriesPoint{date, index};
                   return !found;
               });
    return found;
}

std::vector<std::string> occurrencesBetween(const RepeatSeries& series, const SeriesPoint& after,
                                            const std::string& through, std::size_t limit) {
    std::vector<std::string> found;
    if (limit == 0)
        return found;
    walkSeries(series, after.date, after.index, through, [&](const std::string& date, std::int64_t) {
        if (date > through)
            return false;
        if (date > after.date)
            found.push_back(date);
        return found.size() < limit;
    });
    return found;
}
