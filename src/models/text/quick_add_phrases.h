// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/repeat_rule.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <optional>

// The date and time words of a quick-add line, read from a run of lower-case words that must belong
// to them entirely: "tomorrow", "on friday at 9am", "at 5pm next tue", "15 apr 2027 14:30",
// "in 3 days", "4/15", "every monday 9am", "every 2 weeks". Each phrase may follow "on", "at" or "by".

struct WhenRun {
    // Each found phrase, with the words it took (its connector included) as [first, last).
    struct Part {
        int first = 0;
        int last = 0;
    };
    std::optional<QDate> date;
    std::optional<QTime> time;
    // "every monday": the rule, and the date it first falls on (the task's date unless one is named).
    std::optional<RepeatRule> repeat;
    QDate repeatStart;
    // The rule names its day of the month: a date named beside it does not move it.
    bool repeatDayNamed = false;
    Part dateWords;
    Part timeWords;
    Part repeatWords;
};

// `words` as one run, or nothing when a word belongs to no phrase, a phrase comes twice or the run
// is empty. `today` places relative dates; `locale` orders numeric day and month and starts weeks.
std::optional<WhenRun> readWhenRun(const QStringList& words, QDate today, const QLocale& locale);
