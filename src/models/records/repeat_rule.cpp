// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "repeat_rule.h"

#include "models/text/date_format.h"

#include <QStringList>
#include <algorithm>

namespace {

// Converts a repeat rule between its text form (NAME=VALUE parts joined by semicolons) and a
// RepeatRule, and words it in English. fromText checks each part with the small parsers below and
// refuses the whole text on the first one it cannot read; toText writes the fields back in a fixed
// order. setMonthlyOn and monthlyDay are a pair: one stores a day of the month as a pattern of
// fields, the other recognises that pattern, and description relies on it. Days of the week are
// numbered 1 (Monday) to 7 (Sunday) throughout, so a code sits at index day - 1.
const char* const kCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

std::optional<int> dayOfCode(QStringView code) {
    for (int day = 1; day <= 7; ++day) {
        if (code == QLatin1String(kCodes[day - 1]))
            return day;
    }
    return std::nullopt;
}

std::optional<int> number(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Reads a comma-separated list whose items must lie in low..high or, with negativesToo, in the
// mirrored negative range. For 1..31 that admits -31 to -1 as well, but never 0. One bad item,
// such as the empty one in "1,,2", refuses the whole list.
std::optional<QList<int>> numbers(QStringView text, int low, int high, bool negativesToo) {
    QList<int> values;
    for (const QStringView item : text.split(u',')) {
        const auto value = number(item);
        if (!value ||
            !((*value >= low && *value <= high) || (negativesToo && -*value >= low && -*value <= high)))
            return std::nullopt;
        values.append(*value);
    }
    return values;
}

std::optional<QList<RepeatRule::Weekday>> weekdays(QStringView text) {
    QList<RepeatRule::Weekday> values;
    for (const QStringView item : text.split(u',')) {
        if (item.size() < 2)
            return std::nullopt;
        // The last two characters are the day code and what precedes them is the ordinal: "-1FR"
        // gives ordinal -1 and day 5, and plain "MO" gives ordinal 0.
        const auto day = dayOfCode(item.right(2));
        const QStringView ordinalText = item.chopped(2);
        const auto ordinal = ordinalText.isEmpty() ? std::optional(0) : number(ordinalText);
        // Ordinal 0 is how a day without an ordinal is stored, so a written zero as in "0MO" is
        // refused rather than read as plain "MO".
        if (!day || !ordinal || std::abs(*ordinal) > 53 || (*ordinal == 0 && !ordinalText.isEmpty()))
            return std::nullopt;
        values.append(RepeatRule::Weekday{*ordinal, *day});
    }
    return values;
}

std::optional<QDate> untilDate(QStringView text) {
    if (text.size() < 8)
        return std::nullopt;
    // Only the date part counts: "20250305T093000Z" gives 5 March 2025, and the time and zone
    // after it are not looked at.
    const QDate date = QDate::fromString(text.left(8).toString(), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString joined(const QList<int>& values) {
    QStringList texts;
    for (const int value : values)
        texts.append(QString::number(value));
    return texts.join(u',');
}

QString ordinalWord(int n) {
    if (n == -1)
        return QStringLiteral("last");
    // A negative number is worded through its positive twin, so -2 becomes "2nd from last". -1 has
    // been handled above.
    if (n < 0)
        return QStringLiteral("%1 from last").arg(ordinalWord(-n));
    // The last two digits are tested before the last one, so 11 to 13 get "th" while 21 gets "st"
    // and 22 gets "nd".
    const int lastTwo = n % 100;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return QString::number(n) + QLatin1String(suffix);
}

QString shortDayName(int day) {
    return formatDate(QDate(2024, 1, day), u"EEE"); // 1 January 2024 was a Monday
}

QString dayName(int day) {
    return formatDate(QDate(2024, 1, day), u"EEEE");
}

QString monthName(int month) {
    return formatDate(QDate(2024, month, 1), u"MMMM");
}

QString unitWords(RepeatRule::Frequency frequency, int interval) {
    static const char* const singular[] = {"day", "week", "month", "year"};
    // The enum value is the index, so this list must keep the order of Frequency, as must the
    // lists in fromText and toText.
    const char* unit = singular[static_cast<int>(frequency)];
    if (interval == 1)
        return QStringLiteral("Every %1").arg(QLatin1String(unit));
    return QStringLiteral("Every %1 %2s").arg(interval).arg(QLatin1String(unit));
}

QString dayList(const QList<RepeatRule::Weekday>& days) {
    QList<RepeatRule::Weekday> sorted = days;
    // Sorts a copy, so the wording runs from Monday to Sunday while the rule keeps its own order
    // for toText.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
    QStringList names;
    for (const auto& entry : sorted) {
        names.append(entry.ordinal == 0
                         ? shortDayName(entry.day)
                         : QStringLiteral("the %1 %2").arg(ordinalWord(entry.ordinal), dayName(entry.day)));
    }
    return names.join(QStringLiteral(", "));
}

QString monthDayList(const QList<int>& days) {
    if (days == QList<int>{-1})
        return QStringLiteral("the last day");
    QStringList texts;
    for (const int day : days)
        texts.append(day == -1 ? QStringLiteral("the last day")
                     : day < 0 ? QStringLiteral("the %1 day").arg(ordinalWord(day))
                               : QString::number(day));
    return (days.size() == 1 && days.front() > 0 ? QStringLiteral("day ") : QStringLiteral("days ")) +
           texts.join(QStringLiteral(", "));
}

// True for exactly Monday to Friday, each once and without an ordinal. The days are sorted before
// comparing, so their order in the rule does not matter; a repeated day makes the list longer and
// fails.
bool isWorkWeek(const QList<RepeatRule::Weekday>& days) {
    QList<int> plain;
    for (const auto& entry : days) {
        if (entry.ordinal != 0)
            return false;
        plain.append(entry.day);
    }
    std::sort(plain.begin(), plain.end());
    return plain == QList<int>{1, 2, 3, 4, 5};
}

} // namespace

// The reverse of dayOfCode; a day outside 1 to 7 gives an empty string.
QString weekdayCode(int day) {
    return day >= 1 && day <= 7 ? QLatin1String(kCodes[day - 1]) : QString();
}

std::optional<RepeatRule> RepeatRule::fromText(QStringView text) {
    RepeatRule rule;
    bool hasFrequency = false;
    QStringList seen;
    for (const QStringView part : text.trimmed().split(u';')) {
        // Name and value must both be non-empty. A trailing semicolon leaves an empty part without
        // "=", so "FREQ=DAILY;" is refused.
        const auto equals = part.indexOf(u'=');
        if (equals <= 0 || equals + 1 == part.size())
            return std::nullopt;
        // Upper-casing comes before the duplicate check and the comparisons, so "freq=daily" is
        // accepted and "FREQ=DAILY;freq=WEEKLY" counts as a repeated name.
        const QString name = part.left(equals).toString().toUpper();
        const QString value = part.mid(equals + 1).toString().toUpper();
        if (seen.contains(name))
            return std::nullopt;
        seen.append(name);
        if (name == u"FREQ") {
            static const QStringList kFrequencies = {QStringLiteral("DAILY"), QStringLiteral("WEEKLY"),
                                                     QStringLiteral("MONTHLY"), QStringLiteral("YEARLY")};
            const auto at = kFrequencies.indexOf(value);
            if (at < 0)
                return std::nullopt;
            // The position in the list becomes the enum value, so the two orders must agree.
            rule.frequency = static_cast<Frequency>(at);
            hasFrequency = true;
        } else if (name == u"INTERVAL") {
            const auto interval = number(value);
            if (!interval || *interval < 1 || *interval > 999)
                return std::nullopt;
            rule.interval = *interval;
        } else if (name == u"COUNT") {
            const auto count = number(value);
            if (!count || *count < 1)
                return std::nullopt;
            rule.count = *count;
        } else if (name == u"UNTIL") {
            rule.until = untilDate(value);
            if (!rule.until)
                return std::nullopt;
        } else if (name == u"BYDAY") {
            const auto days = weekdays(value);
            if (!days)
                return std::nullopt;
            rule.days = *days;
        } else if (name == u"BYMONTHDAY") {
            const auto days = numbers(value, 1, 31, true);
            if (!days)
                return std::nullopt;
            rule.monthDays = *days;
        } else if (name == u"BYMONTH") {
            const auto months = numbers(value, 1, 12, false);
            if (!months)
                return std::nullopt;
            rule.months = *months;
        } else if (name == u"BYSETPOS") {
            const auto positions = numbers(value, 1, 366, true);
            if (!positions)
                return std::nullopt;
            rule.setPositions = *positions;
        } else if (name == u"WKST") {
            // The code is only checked here; weekStart keeps it as text, which toText can write
            // back unchanged.
            if (!dayOfCode(value))
                return std::nullopt;
            rule.weekStart = value;
        } else {
            // An unknown name refuses the rule, since dropping the part would change which dates
            // the rule means.
            return std::nullopt;
        }
    }
    // Parts may come in any order, so these tests wait until all are read. A rule needs a
    // frequency and may end by count or by date, not both.
    if (!hasFrequency || (rule.count && rule.until))
        return std::nullopt;
    return rule;
}

// Leaves out fields that are unset and an interval of 1, so equal rules written in different part
// orders give the same text: "interval=2;freq=weekly;byday=fr,mo" comes back as
// "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR,MO". The order inside a list is kept.
QString RepeatRule::toText() const {
    static const char* const kFrequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    QStringList parts{QStringLiteral("FREQ=") + QLatin1String(kFrequencies[static_cast<int>(frequency)])};
    if (interval > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(interval));
    if (!days.isEmpty()) {
        QStringList codes;
        // Ordinal 0 is written as no number at all, because weekdays refuses a written zero.
        for (const Weekday& entry : days)
            codes.append((entry.ordinal ? QString::number(entry.ordinal) : QString()) +
                         weekdayCode(entry.day));
        parts.append(QStringLiteral("BYDAY=") + codes.join(u','));
    }
    if (!monthDays.isEmpty())
        parts.append(QStringLiteral("BYMONTHDAY=") + joined(monthDays));
    if (!months.isEmpty())
        parts.append(QStringLiteral("BYMONTH=") + joined(months));
    if (!setPositions.isEmpty())
        parts.append(QStringLiteral("BYSETPOS=") + joined(setPositions));
    if (count)
        parts.append(QStringLiteral("COUNT=%1").arg(*count));
    if (until)
        parts.append(QStringLiteral("UNTIL=") + until->toString(QStringLiteral("yyyyMMdd")));
    if (!weekStart.isEmpty())
        parts.append(QStringLiteral("WKST=") + weekStart);
    return parts.join(u';');
}

// Replaces the month days and set positions and leaves the other fields alone, including days;
// while days is not empty, monthlyDay gives no answer.
void RepeatRule::setMonthlyOn(int day) {
    monthDays.clear();
    setPositions.clear();
    // Every month has a 28th, so up to here the day can be stored as it is.
    if (day <= 28) {
        monthDays = {day};
        return;
    }
    // For day 31 this lists 28, 29, 30 and 31, and set position -1 picks the last of them that the
    // month has: the 30th in April, the 28th or 29th in February.
    for (int d = 28; d <= day; ++d)
        monthDays.append(d);
    setPositions = {-1};
}

std::optional<int> RepeatRule::monthlyDay() const {
    if (!days.isEmpty())
        return std::nullopt;
    // The plain form that setMonthlyOn writes for days 1 to 28.
    if (setPositions.isEmpty() && monthDays.size() == 1 && monthDays.front() >= 1 && monthDays.front() <= 28)
        return monthDays.front();
    // Days 29 to 31 are stored as 2 to 4 consecutive days, so other lengths cannot match.
    if (setPositions != QList<int>{-1} || monthDays.size() < 2 || monthDays.size() > 4)
        return std::nullopt;
    // The list must run 28, 29, ... without a gap: 28,29,30 means day 30, while 28,30 fails at
    // index 1, where 29 is expected.
    for (qsizetype i = 0; i < monthDays.size(); ++i) {
        if (monthDays.at(i) != 28 + int(i))
            return std::nullopt;
    }
    return monthDays.back();
}

QString RepeatRule::description() const {
    QString text;
    if (frequency == Frequency::Weekly && interval == 1 && isWorkWeek(days)) {
        text = QStringLiteral("Every weekday");
    } else {
        text = unitWords(frequency, interval);
        QStringList on;
        // A single yearly date reads as month and day together. The test further down repeats this
        // condition so that the month is not named again after "in".
        if (frequency == Frequency::Yearly && months.size() == 1 && monthDays.size() == 1 &&
            monthDays.front() > 0) {
            on.append(QStringLiteral("%1 %2").arg(monthName(months.front())).arg(monthDays.front()));
        } else if (const auto day = monthlyDay(); day && !setPositions.isEmpty()) {
            // The month's last day stands in for a day it lacks: the date the user chose.
            on.append(QStringLiteral("day %1").arg(*day));
        } else {
            if (!monthDays.isEmpty())
                on.append(monthDayList(monthDays));
            if (!days.isEmpty())
                on.append(dayList(days));
            // RFC 5545 skips months without the day; other apps write "day 31" to mean that.
            const bool skipsShortMonths =
                frequency == Frequency::Monthly && setPositions.isEmpty() && !monthDays.isEmpty() &&
                std::all_of(monthDays.begin(), monthDays.end(), [](int d) { return d > 28; });
            // monthDays is not empty in this case, so the list has a last entry to extend. Day 31
            // alone gets the note; 15 and 31 together do not, because every month has a 15th.
            if (skipsShortMonths)
                on.back() += QStringLiteral(", skipping shorter months");
        }
        if (!on.isEmpty())
            text += QStringLiteral(" on ") + on.join(QStringLiteral(", "));
        if (!months.isEmpty() && !(frequency == Frequency::Yearly && months.size() == 1 &&
                                   monthDays.size() == 1 && monthDays.front() > 0)) {
            QStringList names;
            for (const int month : months)
                names.append(monthName(month));
            text += QStringLiteral(" in ") + names.join(QStringLiteral(", "));
        }
    }
    // The end is added after either wording: a count of 1 gives ", once" and 10 gives ", 10
    // times".
    if (count)
        text += *count == 1 ? QStringLiteral(", once") : QStringLiteral(", %1 times").arg(*count);
    if (until)
        text += QStringLiteral(", until ") + formatDate(*until, u"MMM d, yyyy");
    return text;
}
