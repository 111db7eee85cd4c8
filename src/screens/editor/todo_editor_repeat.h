// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/repeat_rule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The task editor's "Repeat" choices and the rule each one stands for. The presets follow the due
// date ("Every week on Monday" for a task due on a Monday), so a preset's rule is worked out again
// when the date changes.

enum class RepeatChoice { None, Daily, Weekdays, Weekly, MonthlyOnDay, MonthlyLastDay, Yearly, Custom };

// The fields of "Custom": every `interval` units, on the chosen weekdays for weeks, ending never,
// after a number of times or on a date.
struct CustomRepeat {
    enum class End { Never, AfterCount, OnDate };
    int interval = 1;
    RepeatRule::Frequency unit = RepeatRule::Frequency::Weekly;
    QList<int> weekdays; // 1 Monday to 7 Sunday; the due date's weekday when empty
    End end = End::Never;
    int count = 10;
    QDate until;
    friend bool operator==(const CustomRepeat&, const CustomRepeat&) = default;
};

struct RepeatForm {
    RepeatChoice choice = RepeatChoice::None;
    CustomRepeat custom;
};

// The menu's entries in RepeatChoice order, for a task due on `due` (today when it has no date):
// "None", "Every day", "Every weekday", "Every week on Monday", "Every month on day 14", ...
QStringList repeatChoiceLabels(QDate due);

// The rule the form stands for; none for "None".
std::optional<RepeatRule> ruleFor(const RepeatForm& form, QDate due);

// The form that gives `rule` back for a task due on `due`: a preset when one matches, else
// "Custom"; none when the editor's choices cannot say the rule (it is then kept as it is).
std::optional<RepeatForm> formFor(const std::optional<RepeatRule>& rule, QDate due);
