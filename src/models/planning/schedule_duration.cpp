// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule_duration.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

const int longestEstimate = 10080; // one week

// Matches d, day, days, h, hr, hrs, hour, hours, m, min, mins, minute and minutes. Both patterns
// below are built from these macros, so the check of the whole text and the reading of its pairs
// accept the same words.
#define BRENU_UNIT R"((?:d(?:ays?)?|h(?:(?:ou)?rs?)?|m(?:in(?:ute)?s?)?))"
#define BRENU_NUMBER R"(\d+(?:\.\d+)?)"

const QRegularExpression& clockForm() {
    // Minutes need two digits from 00 to 59. "1:5" does not match here, and the other grammar has
    // no colon, so it ends as unreadable.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+):([0-5]\d)$)"));
    return pattern;
}

const QRegularExpression& wholeGrammar() {
    // One or more numbers, each with an optional unit, anchored at both ends so that stray text
    // anywhere rejects the input.
    static const QRegularExpression pattern(QStringLiteral("^" BRENU_NUMBER R"(\s*)" BRENU_UNIT "?"
                                                           "(?:"
                                                           R"(\s*)" BRENU_NUMBER R"(\s*)" BRENU_UNIT "?"
                                                           ")*$"));
    return pattern;
}

// Unanchored, so a search with it skips over text it cannot read. Use it only on text that
// wholeGrammar has accepted.
const QRegularExpression& onePair() {
    static const QRegularExpression pattern(QStringLiteral("(" BRENU_NUMBER ")"
                                                           R"(\s*)"
                                                           "(" BRENU_UNIT "?)"));
    return pattern;
}

#undef BRENU_UNIT
#undef BRENU_NUMBER

[[noreturn]] void failLongerThanAWeek() {
    throw DurationFormatException(QStringLiteral("That is longer than a week. Split it into smaller tasks."));
}

// Group 1 holds the hours and group 2 the minutes: "1:30" gives 1 * 60 + 30 = 90.
int fromClockForm(const QRegularExpressionMatch& match) {
    bool ok = false;
    const qint64 hours = match.captured(1).toLongLong(&ok);
    const qint64 minutes = hours * 60 + match.captured(2).toInt();
    // The clock form has no limit, but a length must still fit the integer it is stored in.
    if (!ok || hours > std::numeric_limits<int>::max() / 60 || minutes > std::numeric_limits<int>::max())
        failLongerThanAWeek();
    return int(minutes);
}

} // namespace

QString formatDuration(std::optional<int> minutes) {
    if (!minutes || *minutes <= 0)
        return QString();
    // 1530 minutes split into 1 day, 1 hour and 30 minutes. Zero parts are left out, so 1440 is
    // just "1d".
    const int days = *minutes / 1440;
    const int hours = (*minutes % 1440) / 60;
    const int rest = *minutes % 60;
    QStringList parts;
    if (days > 0)
        parts << QStringLiteral("%1d").arg(days);
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (rest > 0)
        parts << QStringLiteral("%1m").arg(rest);
    return parts.join(u' ');
}

std::optional<int> parseDuration(const QString& input) {
    // Lower case lets the patterns stay simple, and a decimal comma is read as a point: "1,5h"
    // becomes "1.5h". A comma between parts, as in "1h, 30m", is therefore rejected.
    const QString text = input.trimmed().toLower().replace(u',', u'.');
    if (text.isEmpty())
        return std::nullopt;

    const QRegularExpressionMatch clock = clockForm().match(text);
    if (clock.hasMatch())
        return fromClockForm(clock);

    if (!wholeGrammar().match(text).hasMatch())
        throw DurationFormatException(
            QStringLiteral("Could not read \"%1\" as a length of time.").arg(input));

    // Fractions are summed first and rounded once at the end: "1.5h 30" is 90 + 30 = 120.
    double total = 0;
    QRegularExpressionMatchIterator pairs = onePair().globalMatch(text);
    while (pairs.hasNext()) {
        const QRegularExpressionMatch pair = pairs.next();
        const double number = pair.captured(1).toDouble();
        const QString unit = pair.captured(2);
        // The first letter is enough, as the grammar has already limited the units. A number
        // without a unit falls through to minutes.
        if (unit.startsWith(u'd'))
            total += number * 1440;
        else if (unit.startsWith(u'h'))
            total += number * 60;
        else
            total += number;
    }
    // std::round takes halves away from zero, so "2.5" minutes is 3.
    const double rounded = std::round(total);
    // The limits apply to the rounded value: "0.4" becomes 0 and is refused, while "0.5" becomes 1
    // and passes.
    if (rounded < 1)
        throw DurationFormatException(QStringLiteral("A task takes more than no time at all."));
    if (rounded > longestEstimate)
        failLongerThanAWeek();
    return int(rounded);
}

QString spokenDuration(int minutes) {
    if (minutes < 1)
        return QStringLiteral("under a minute");
    // Hours are not folded into days, so 1500 minutes is "25 hours".
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QStringList parts;
    if (hours > 0)
        parts << (hours == 1 ? QStringLiteral("1 hour") : QStringLiteral("%1 hours").arg(hours));
    if (rest > 0)
        parts << (rest == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(rest));
    return parts.join(u' ');
}
