// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quick_add_phrases.h"

#include <QRegularExpression>
#include <array>

namespace {

// What a reader took: how many words, and the date or the time they name.
struct Phrase {
    int length = 0;
    QDate date;
    QTime time;
};

// Whole words only: "money" is not "mon" and "paprika" is not "apr".
int weekdayOf(const QString& word) {
    static const std::array<QStringList, 7> names = {
        QStringList{"monday", "mon"},    QStringList{"tuesday", "tue", "tues"},
        QStringList{"wednesday", "wed"}, QStringList{"thursday", "thu", "thur", "thurs"},
        QStringList{"friday", "fri"},    QStringList{"saturday", "sat"},
        QStringList{"sunday", "sun"},
    };
    for (int day = 0; day < 7; ++day) {
        if (names[day].contains(word))
            return day + 1;
    }
    return 0;
}

int monthOf(QString word) {
    static const std::array<QStringList, 12> names = {
        QStringList{"january", "jan"},
        QStringList{"february", "feb"},
        QStringList{"march", "mar"},
        QStringList{"april", "apr"},
        QStringList{"may"},
        QStringList{"june", "jun"},
        QStringList{"july", "jul"},
        QStringList{"august", "aug"},
        QStringList{"september", "sep", "sept"},
        QStringList{"october", "oct"},
        QStringList{"november", "nov"},
        QStringList{"december", "dec"},
    };
    if (word.endsWith(QLatin1Char('.')))
        word.chop(1);
    for (int month = 0; month < 12; ++month) {
        if (names[month].contains(word))
            return month + 1;
    }
    return 0;
}

// A day of the month beside a month name: "15", "15th", "1st", "15," (before a year).
std::optional<int> dayNumber(const QString& word) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})(st|nd|rd|th)?,?$"));
    const QRegularExpressionMatch match = pattern.match(word);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    return day >= 1 && day <= 31 ? std::optional<int>(day) : std::nullopt;
}

std::optional<int> fourDigitYear(const QString& word) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}$"));
    return pattern.match(word).hasMatch() ? std::optional<int>(word.toInt()) : std::nullopt;
}

// The first date with this month and day from today on: "Jan 2" typed in December is next year's.
QDate nextOccurrence(int month, int day, QDate today) {
    for (int year = today.year(); year <= today.year() + 8; ++year) {
        const QDate date(year, month, day);
        if (date.isValid() && date >= today)
            return date;
    }
    return {};
}

// The coming `weekday`, today included.
QDate comingWeekday(int weekday, QDate today) {
    return today.addDays((weekday - today.dayOfWeek() + 7) % 7);
}

// `weekday` in the week after this one, weeks starting on the locale's first day.
QDate weekdayOfNextWeek(int weekday, QDate today, const QLocale& locale) {
    const int firstDay = int(locale.firstDayOfWeek());
    const QDate weekStart = today.addDays(-((today.dayOfWeek() - firstDay + 7) % 7));
    return weekStart.addDays(7 + (weekday - firstDay + 7) % 7);
}

bool dayComesFirst(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && (month < 0 || day < month);
}

Phrase readNumericDate(const QString& word, QDate today, const QLocale& locale) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const QRegularExpressionMatch match = iso.match(word); match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        return date.isValid() ? Phrase{1, date, {}} : Phrase{};
    }
    // Day and month in the locale's order, with a slash or a dot, and a year of two or four digits.
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})([/.])(\\d{1,2})(?:\\2(\\d{4}|\\d{2}))?\\.?$"));
    const QRegularExpressionMatch match = numeric.match(word);
    if (!match.hasMatch())
        return {};
    int day = match.captured(1).toInt();
    int month = match.captured(3).toInt();
    if (!dayComesFirst(locale))
        std::swap(day, month);
    if (match.captured(4).isEmpty()) {
        const QDate date = month >= 1 && month <= 12 ? nextOccurrence(month, day, today) : QDate();
        return date.isValid() ? Phrase{1, date, {}} : Phrase{};
    }
    int year = match.captured(4).toInt();
    if (match.captured(4).size() == 2)
        year += 2000;
    const QDate date(year, month, day);
    return date.isValid() ? Phrase{1, date, {}} : Phrase{};
}

// "15 apr", "15th april 2027", "april 15", "apr 15, 2027".
Phrase readNamedMonthDate(const QStringList& words, int at, QDate today) {
    const int left = int(words.size()) - at;
    if (left < 2)
        return {};
    int month = 0;
    std::optional<int> day;
    if (const std::optional<int> dayFirst = dayNumber(words[at]); dayFirst && monthOf(words[at + 1])) {
        day = dayFirst;
        month = monthOf(words[at + 1]);
    } else if (monthOf(words[at]) && dayNumber(words[at + 1])) {
        month = monthOf(words[at]);
        day = dayNumber(words[at + 1]);
    } else {
        return {};
    }
    if (left >= 3) {
        if (const std::optional<int> year = fourDigitYear(words[at + 2])) {
            const QDate date(*year, month, *day);
            return date.isValid() ? Phrase{3, date, {}} : Phrase{};
        }
    }
    const QDate date = nextOccurrence(month, *day, today);
    return date.isValid() ? Phrase{2, date, {}} : Phrase{};
}

Phrase readDate(const QStringList& words, int at, QDate today, const QLocale& locale) {
    const QString& word = words[at];
    const bool hasNext = at + 1 < words.size();
    if (word == QLatin1String("today"))
        return {1, today, {}};
    if (word == QLatin1String("tomorrow"))
        return {1, today.addDays(1), {}};
    if (const int weekday = weekdayOf(word))
        return {1, comingWeekday(weekday, today), {}};
    if (hasNext && (word == QLatin1String("next") || word == QLatin1String("this"))) {
        if (const int weekday = weekdayOf(words[at + 1])) {
            return {2,
                    word == QLatin1String("next") ? weekdayOfNextWeek(weekday, today, locale)
                                                  : comingWeekday(weekday, today),
                    {}};
        }
        return {};
    }
    if (word == QLatin1String("in") && at + 2 < words.size()) {
        static const QRegularExpression count(QStringLiteral("^(\\d{1,3}|a|an|one)$"));
        const QString& amount = words[at + 1];
        if (!count.match(amount).hasMatch())
            return {};
        const int n = amount.at(0).isDigit() ? amount.toInt() : 1;
        const QString unit = words[at + 2];
        if (n < 1)
            return {};
        if (unit == QLatin1String("day") || unit == QLatin1String("days"))
            return {3, today.addDays(n), {}};
        if (unit == QLatin1String("week") || unit == QLatin1String("weeks"))
            return {3, today.addDays(7 * n), {}};
        if (unit == QLatin1String("month") || unit == QLatin1String("months"))
            return {3, today.addMonths(n), {}};
        return {};
    }
    if (const Phrase named = readNamedMonthDate(words, at, today); named.length > 0)
        return named;
    return readNumericDate(word, today, locale);
}

// "9am", "9:30pm", "9 pm", "14:30", "9:30", "noon", "midnight". A bare "9" is not a time.
Phrase readTime(const QStringList& words, int at) {
    const QString& word = words[at];
    if (word == QLatin1String("noon"))
        return {1, {}, QTime(12, 0)};
    if (word == QLatin1String("midnight"))
        return {1, {}, QTime(0, 0)};
    static const QRegularExpression clock(
        QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?(am|pm|a\\.m\\.|p\\.m\\.)?$"));
    const QRegularExpressionMatch match = clock.match(word);
    if (!match.hasMatch())
        return {};
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    QString meridiem = match.captured(3);
    int length = 1;
    if (meridiem.isEmpty() && at + 1 < words.size()) {
        static const QRegularExpression apart(QStringLiteral("^(am|pm|a\\.m\\.|p\\.m\\.)$"));
        if (apart.match(words[at + 1]).hasMatch()) {
            meridiem = words[at + 1];
            length = 2;
        }
    }
    if (minute > 59)
        return {};
    if (meridiem.isEmpty()) {
        // Only the 24-hour clock with its colon: a lone number is a count, not a time.
        if (match.captured(2).isEmpty() || hour > 23)
            return {};
        return {1, {}, QTime(hour, minute)};
    }
    if (hour < 1 || hour > 12)
        return {};
    const bool afternoon = meridiem.startsWith(QLatin1Char('p'));
    return {length, {}, QTime(hour % 12 + (afternoon ? 12 : 0), minute)};
}

struct RepeatPhrase {
    int length = 0;
    RepeatRule rule;
    QDate start;
    // The phrase named the day of the month itself ("on the 1st", "every 2nd tuesday").
    bool dayNamed = false;
};

// "1st", "2nd", "15th", "31st": the day of the month, or 0.
int monthDayOf(const QString& word) {
    static const QRegularExpression day(QStringLiteral("^(\\d{1,2})(st|nd|rd|th)$"));
    const QRegularExpressionMatch match = day.match(word);
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    return number >= 1 && number <= 31 ? number : 0;
}

// "first" or "1st" ... "fifth" or "5th", and "last" (-1): which of a month's weekdays, or 0.
int weekdayOrdinalOf(const QString& word) {
    static const QStringList words = {"first", "second", "third", "fourth", "fifth"};
    if (word == QLatin1String("last"))
        return -1;
    if (const qsizetype at = words.indexOf(word); at >= 0)
        return int(at) + 1;
    const int number = monthDayOf(word);
    return number >= 1 && number <= 5 ? number : 0;
}

// The first day from `today` on that falls on `day` of its month, or on the month's last day
// when it is shorter (as setMonthlyOn() reads it from the 29th on).
QDate nextMonthDay(int day, QDate today) {
    for (QDate month(today.year(), today.month(), 1);; month = month.addMonths(1)) {
        const QDate candidate(month.year(), month.month(), std::min(day, month.daysInMonth()));
        if (candidate >= today && (day <= 28 || candidate.day() == std::min(day, month.daysInMonth())))
            return candidate;
    }
}

// The first day from `today` on that is the `ordinal`-th (-1 the last) `weekday` of its month.
QDate nextWeekdayOfMonth(int ordinal, int weekday, QDate today) {
    for (QDate month(today.year(), today.month(), 1);; month = month.addMonths(1)) {
        QDate candidate;
        if (ordinal > 0) {
            const QDate first = month.addDays((weekday - month.dayOfWeek() + 7) % 7);
            candidate = first.addDays(7 * (ordinal - 1));
            if (candidate.month() != month.month())
                continue; // no fifth one this month
        } else {
            const QDate last(month.year(), month.month(), month.daysInMonth());
            candidate = last.addDays(-((last.dayOfWeek() - weekday + 7) % 7));
        }
        if (candidate >= today)
            return candidate;
    }
}

RepeatRule::Frequency unitOf(const QString& word, bool* known) {
    *known = true;
    if (word == QLatin1String("day") || word == QLatin1String("days"))
        return RepeatRule::Frequency::Daily;
    if (word == QLatin1String("week") || word == QLatin1String("weeks"))
        return RepeatRule::Frequency::Weekly;
    if (word == QLatin1String("month") || word == QLatin1String("months"))
        return RepeatRule::Frequency::Monthly;
    if (word == QLatin1String("year") || word == QLatin1String("years"))
        return RepeatRule::Frequency::Yearly;
    *known = false;
    return RepeatRule::Frequency::Daily;
}

// A monthly rule keeps the day it starts on, so "every month" made on the 31st stays on month ends.
RepeatRule everyUnit(RepeatRule::Frequency unit, int interval, QDate start) {
    RepeatRule rule;
    rule.frequency = unit;
    rule.interval = interval;
    if (unit == RepeatRule::Frequency::Monthly)
        rule.setMonthlyOn(start.day());
    return rule;
}

// "every day", "every weekday", "every monday", "every other week", "every 3 months". Each starts
// today, or on the first day it names. "Weekly" and its kin stay title words: "Weekly report".
RepeatPhrase readRepeat(const QStringList& words, int at, QDate today) {
    const QString& word = words[at];
    bool known = false;
    if (word != QLatin1String("every") || at + 1 >= words.size())
        return {};
    const QString& what = words[at + 1];
    if (what == QLatin1String("weekday")) {
        RepeatRule rule;
        rule.frequency = RepeatRule::Frequency::Weekly;
        for (int day = 1; day <= 5; ++day)
            rule.days.append(RepeatRule::Weekday{0, day});
        const int weekday = today.dayOfWeek();
        return {2, rule, weekday <= 5 ? today : today.addDays(8 - weekday)};
    }
    if (const int weekday = weekdayOf(what)) {
        RepeatRule rule;
        rule.frequency = RepeatRule::Frequency::Weekly;
        rule.days = {RepeatRule::Weekday{0, weekday}};
        return {2, rule, comingWeekday(weekday, today)};
    }
    // "every 2nd tuesday", "every last friday": once a month, on that weekday of it.
    if (const int ordinal = weekdayOrdinalOf(what); ordinal != 0 && at + 2 < words.size()) {
        if (const int weekday = weekdayOf(words[at + 2])) {
            RepeatRule rule;
            rule.frequency = RepeatRule::Frequency::Monthly;
            rule.days = {RepeatRule::Weekday{ordinal, weekday}};
            return {3, rule, nextWeekdayOfMonth(ordinal, weekday, today), true};
        }
    }
    RepeatPhrase phrase;
    if (const RepeatRule::Frequency unit = unitOf(what, &known); known) {
        phrase = {2, everyUnit(unit, 1, today), today};
    } else {
        if (at + 2 >= words.size())
            return {};
        static const QRegularExpression count(QStringLiteral("^\\d{1,3}$"));
        const int interval = what == QLatin1String("other") ? 2
                             : count.match(what).hasMatch() ? what.toInt()
                                                            : 0;
        const RepeatRule::Frequency counted = unitOf(words[at + 2], &known);
        if (interval < 1 || !known)
            return {};
        phrase = {3, everyUnit(counted, interval, today), today};
    }
    // "every month on the 1st", "every 3 months on the 15th".
    if (phrase.rule.frequency == RepeatRule::Frequency::Monthly) {
        int next = at + phrase.length;
        if (next < words.size() && words[next] == QLatin1String("on")) {
            ++next;
            if (next < words.size() && words[next] == QLatin1String("the"))
                ++next;
            if (const int day = next < words.size() ? monthDayOf(words[next]) : 0) {
                phrase.rule.setMonthlyOn(day);
                phrase.start = nextMonthDay(day, today);
                phrase.length = next + 1 - at;
                phrase.dayNamed = true;
            }
        }
    }
    return phrase;
}

bool isConnector(const QString& word) {
    return word == QLatin1String("on") || word == QLatin1String("at") || word == QLatin1String("by");
}

} // namespace

std::optional<WhenRun> readWhenRun(const QStringList& words, QDate today, const QLocale& locale) {
    WhenRun run;
    int at = 0;
    while (at < words.size()) {
        const int first = at;
        if (isConnector(words[at]))
            ++at;
        if (at >= words.size())
            return std::nullopt;
        if (!run.time) {
            if (const Phrase time = readTime(words, at); time.length > 0) {
                run.time = time.time;
                at += time.length;
                run.timeWords = {first, at};
                continue;
            }
        }
        if (!run.repeat) {
            if (const RepeatPhrase repeat = readRepeat(words, at, today); repeat.length > 0) {
                run.repeat = repeat.rule;
                run.repeatStart = repeat.start;
                run.repeatDayNamed = repeat.dayNamed;
                at += repeat.length;
                run.repeatWords = {first, at};
                continue;
            }
        }
        if (!run.date) {
            if (const Phrase date = readDate(words, at, today, locale); date.length > 0) {
                run.date = date.date;
                at += date.length;
                run.dateWords = {first, at};
                continue;
            }
        }
        return std::nullopt;
    }
    if (!run.date && !run.time && !run.repeat)
        return std::nullopt;
    return run;
}
