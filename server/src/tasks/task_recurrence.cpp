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

[[noreturn]] void refuse(const std::string& sentence) {
    throw fieldError("recurrence", sentence);
}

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
        const bool hasDay = item.size() >= 2 && kDays.contains(item.substr(item.size() - 2));
        const auto ordinalText = hasDay ? item.substr(0, item.size() - 2) : std::string_view();
        const auto ordinal = ordinalText.empty() ? std::optional<int>(1) : integer(ordinalText);
        if (!hasDay || !ordinal || *ordinal == 0 || *ordinal > 53 || *ordinal < -53)
            refuse("BYDAY takes days such as MO, 2TU or -1FR.");
    }
}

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
    } else if (name == "WKST") {
        static const std::set<std::string_view> kDays = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        if (!kDays.contains(value))
            refuse("WKST takes one day such as MO or SU.");
    } else {
        refuse("A repeat rule cannot use " + std::string(name) + ".");
    }
}

// The day of the month a monthly rule asks for when that day is missing from some months (29, 30
// or 31, given or taken from the first occurrence); 0 otherwise.
int dayToClampToMonthEnd(const icalrecurrencetype& rule, icaltimetype start) {
    if (rule.freq != ICAL_MONTHLY_RECURRENCE || !ruleValues(rule.by_day).empty())
        return 0;
    const auto days = ruleValues(rule.by_month_day);
    const int day = days.empty() ? start.day : days.size() == 1 ? days.front() : 0;
    return day > 28 ? day : 0;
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
    const int clampedDay = dayToClampToMonthEnd(rule, start);
    if (clampedDay) {
        // Unrolled as "the last day of each month" and then moved back to the asked-for day where
        // the month has it.
        rule.by_month_day[0] = -1;
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }

    const auto deadline = std::chrono::steady_clock::now() + kMaxSearchTime;
    const std::string pickUp = std::max(from, series.start);
    const std::string horizon =
        std::min(through.value_or("9999-12-31"), addDays(pickUp, kMaxYearsSearched * 366));
    std::int64_t index = fromIndex;
    std::string last;
    for (std::string window = pickUp; window <= horizon && std::chrono::steady_clock::now() < deadline;) {
        const std::string windowEnd = std::min(addDays(window, 365), horizon);
        // A month's last day moved back to the 29th or 30th may come from just past the window.
        rule.until = dateAt(clampedDay ? addDays(windowEnd, 3) : windowEnd, start);
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
        if (!iterator)
            return;
        bool more = icalrecur_iterator_set_start(iterator, dateAt(window, start)) != 0;
        for (icaltimetype next = more ? icalrecur_iterator_next(iterator) : icaltime_null_time();
             more && !icaltime_is_null_time(next); next = icalrecur_iterator_next(iterator)) {
            if (clampedDay)
                next.day = std::min(clampedDay, icaltime_days_in_month(next.month, next.year));
            const std::string date = dateText(next);
            // The month-end rule can give one day twice when the first date is not on the rule.
            if (date <= last || date < window || date > windowEnd)
                continue;
            last = date;
            if ((until && date > *until) || (count && index >= *count) || !visit(date, index)) {
                more = false;
                break;
            }
            ++index;
        }
        icalrecur_iterator_free(iterator);
        if (!more || (until && windowEnd >= *until))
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
