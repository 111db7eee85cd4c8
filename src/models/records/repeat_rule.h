// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// A task's repeat rule: the part of iCalendar's RRULE that the service keeps (FREQ DAILY, WEEKLY,
// MONTHLY or YEARLY with INTERVAL, BYDAY, BYMONTHDAY, BYMONTH, COUNT, UNTIL and WKST, and BYSETPOS
// for "that day, or the month's last day"), read from and written to its text, and said in words
// for the list and the detail. Dates mean what RFC 5545 says: "on day 31" skips shorter months.
struct RepeatRule {
    enum class Frequency { Daily, Weekly, Monthly, Yearly };

    // One BYDAY entry: a weekday (1 Monday to 7 Sunday) with an ordinal (2 the second, -1 the last,
    // 0 every one).
    struct Weekday {
        int ordinal = 0;
        int day = 1;
        friend bool operator==(const Weekday&, const Weekday&) = default;
    };

    Frequency frequency = Frequency::Daily;
    int interval = 1;
    QList<Weekday> days;
    QList<int> monthDays;    // 1 to 31, -1 the last day
    QList<int> months;       // 1 to 12
    QList<int> setPositions; // BYSETPOS
    std::optional<int> count;
    std::optional<QDate> until;
    QString weekStart; // WKST, "MO" ... "SU"; empty when not given

    // Monthly on `day` of the month; from the 29th on, "that day, or the month's last day when it
    // has fewer" (BYMONTHDAY=28,...,day;BYSETPOS=-1), which every calendar reads alike.
    void setMonthlyOn(int day);
    // The day setMonthlyOn() was given, when the rule is one of its forms.
    std::optional<int> monthlyDay() const;

    // None for a text outside the part above (the service refuses those too).
    static std::optional<RepeatRule> fromText(QStringView text);
    // "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH": the parts in a fixed order, INTERVAL only above 1.
    QString toText() const;
    // "Every 2 weeks on Mon, Thu", "Every month on the last day", "Every day, 5 times".
    QString description() const;

    friend bool operator==(const RepeatRule&, const RepeatRule&) = default;
};

// "MO" for 1 ... "SU" for 7; empty outside.
QString weekdayCode(int day);
