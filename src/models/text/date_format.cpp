// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "date_format.h"

#include <QTime>

namespace {

// Fills with zeros up to the width but never cuts: 5 at width 2 gives "05", while 2025 at width 1
// stays "2025".
QString padded(int value, qsizetype width) {
    return QStringLiteral("%1").arg(value, int(width), 10, QLatin1Char('0'));
}

// The length of the letter's run picks the form: names for long runs, zero-padded numbers for
// short ones. Names come from appLocale(), not from the system locale.
void appendField(QString& out, QChar letter, qsizetype count, QDate date, QTime time) {
    const QLocale locale = appLocale();
    switch (letter.unicode()) {
    case u'E':
        if (count >= 5)
            out += locale.dayName(date.dayOfWeek(), QLocale::NarrowFormat);
        else if (count == 4)
            out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else
            out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        return;
    case u'd':
        out += padded(date.day(), count);
        return;
    case u'M':
    case u'L':
        if (count >= 4)
            out += locale.monthName(date.month(), QLocale::LongFormat);
        else if (count == 3)
            out += locale.monthName(date.month(), QLocale::ShortFormat);
        else
            out += padded(date.month(), count);
        return;
    case u'y':
        // Only "yy" drops the century (2025 % 100 is 25); other lengths print the full year,
        // padded to the run.
        out += count == 2 ? padded(date.year() % 100, 2) : padded(date.year(), count);
        return;
    case u'H':
        out += padded(time.hour(), count);
        return;
    case u'h':
        // Hours 0 and 12 both leave remainder 0 and must show as 12; 15 shows as 3.
        out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, count);
        return;
    case u'm':
        out += padded(time.minute(), count);
        return;
    case u's':
        out += padded(time.second(), count);
        return;
    case u'a':
        out += time.hour() < 12 ? locale.amText() : locale.pmText();
        return;
    default:
        // A letter that is no field is copied with its whole run, since the caller skips all of
        // it.
        out += QString(count, letter);
        return;
    }
}

// Walks the pattern once, handling quoted text, runs of one letter and plain characters in turn.
// At 9:05, "h:mm a" is read as "h", ":", "mm", a space and "a", giving "9:05 AM".
QString formatFields(QDate date, QTime time, QStringView pattern) {
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // '' is a literal quote, inside or outside quoted text.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // Letters in here are copied rather than read as fields. A quote that is never closed
            // makes the rest of the pattern literal.
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern[i++];
            }
            continue;
        }
        // Only ASCII letters can be fields; an accented letter falls through and is copied.
        if (c.isLetter() && c.unicode() < 128) {
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            appendField(out, c, run, date, time);
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QLocale appLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString formatDate(const QDateTime& moment, QStringView pattern) {
    if (!moment.isValid())
        return {};
    return formatFields(moment.date(), moment.time(), pattern);
}

QString formatDate(QDate date, QStringView pattern) {
    if (!date.isValid())
        return {};
    // Midnight fills in for the missing time, so an hour field in the pattern would print 0, or 12
    // for "h".
    return formatFields(date, QTime(0, 0), pattern);
}

QString formatShortTime(QTime time) {
    // The date is a mere placeholder, as the pattern has no date field.
    return formatFields(QDate(2000, 1, 1), time, u"h:mm a");
}
