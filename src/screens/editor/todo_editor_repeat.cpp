// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_editor_repeat.h"

#include "models/text/date_format.h"

#include <algorithm>

namespace {

using Frequency = RepeatRule::Frequency;

// Turns the editor's repeat choices into rules and reads a stored rule back into a form. ruleFor
// builds a rule from a preset or from the custom fields. formFor goes the other way: it builds
// candidate rules with the same helpers and compares them with the given one, so a change in how a
// rule is built also changes which stored rules are recognised. The public functions replace an
// invalid due date with today before calling the helpers, which rely on a valid one.
RepeatRule everyUnit(Frequency frequency) {
    RepeatRule rule;
    rule.frequency = frequency;
    return rule;
}

QList<RepeatRule::Weekday> plainDays(QList<int> days) {
    // Sorting first lets unique drop the repeats, so one set of days gives one list whatever order
    // it was picked in: {3, 1, 3} becomes {1, 3}. The comparisons in formFor depend on that.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QList<RepeatRule::Weekday> entries;
    for (const int day : days)
        entries.append(RepeatRule::Weekday{0, day});
    return entries;
}

std::optional<RepeatRule> presetRule(RepeatChoice choice, QDate due) {
    switch (choice) {
    case RepeatChoice::None:
    case RepeatChoice::Custom:
        return std::nullopt;
    case RepeatChoice::Daily:
        return everyUnit(Frequency::Daily);
    case RepeatChoice::Weekdays: {
        RepeatRule rule = everyUnit(Frequency::Weekly);
        rule.days = plainDays({1, 2, 3, 4, 5});
        return rule;
    }
    case RepeatChoice::Weekly: {
        RepeatRule rule = everyUnit(Frequency::Weekly);
        rule.days = plainDays({due.dayOfWeek()});
        return rule;
    }
    case RepeatChoice::MonthlyOnDay: {
        RepeatRule rule = everyUnit(Frequency::Monthly);
        rule.setMonthlyOn(due.day());
        return rule;
    }
    case RepeatChoice::MonthlyLastDay: {
        RepeatRule rule = everyUnit(Frequency::Monthly);
        // -1 counts back from the month's end: 30 in April, 31 in May.
        rule.monthDays = {-1};
        return rule;
    }
    case RepeatChoice::Yearly:
        return everyUnit(Frequency::Yearly);
    }
    return std::nullopt;
}

RepeatRule customRule(const CustomRepeat& custom, QDate due) {
    RepeatRule rule = everyUnit(custom.unit);
    // An interval of 0 becomes 1 and 1500 becomes 999, so a stored rule with 1500 fails the
    // comparison in formFor.
    rule.interval = std::clamp(custom.interval, 1, 999);
    if (custom.unit == Frequency::Weekly)
        rule.days = plainDays(custom.weekdays.isEmpty() ? QList<int>{due.dayOfWeek()} : custom.weekdays);
    if (custom.unit == Frequency::Monthly)
        rule.setMonthlyOn(due.day());
    if (custom.end == CustomRepeat::End::AfterCount)
        rule.count = std::clamp(custom.count, 1, 1000);
    if (custom.end == CustomRepeat::End::OnDate && custom.until.isValid())
        rule.until = custom.until;
    return rule;
}

} // namespace

QStringList repeatChoiceLabels(QDate due) {
    if (!due.isValid())
        due = QDate::currentDate();
    // The order must stay that of RepeatChoice, since an entry's position stands for its choice.
    return {QStringLiteral("None"),
            QStringLiteral("Every day"),
            QStringLiteral("Every weekday"),
            QStringLiteral("Every week on ") + formatDate(due, u"EEEE"),
            QStringLiteral("Every month on day %1").arg(due.day()),
            QStringLiteral("Every month on the last day"),
            QStringLiteral("Every year"),
            QStringLiteral("Custom")};
}

std::optional<RepeatRule> ruleFor(const RepeatForm& form, QDate due) {
    if (!due.isValid())
        due = QDate::currentDate();
    if (form.choice == RepeatChoice::Custom)
        return customRule(form.custom, due);
    return presetRule(form.choice, due);
}

std::optional<RepeatForm> formFor(const std::optional<RepeatRule>& rule, QDate due) {
    if (!rule)
        return RepeatForm{};
    if (!due.isValid())
        due = QDate::currentDate();
    // Matching depends on the due date: weekly on Tuesday is the Weekly preset for a task due on a
    // Tuesday, but for one due on a Monday it becomes Custom with weekdays {2}.
    for (const RepeatChoice choice :
         {RepeatChoice::Daily, RepeatChoice::Weekdays, RepeatChoice::Weekly, RepeatChoice::MonthlyOnDay,
          RepeatChoice::MonthlyLastDay, RepeatChoice::Yearly}) {
        if (presetRule(choice, due) == rule)
            return RepeatForm{choice, {}};
    }
    RepeatForm form{RepeatChoice::Custom, {}};
    form.custom.unit = rule->frequency;
    form.custom.interval = rule->interval;
    for (const auto& entry : rule->days)
        form.custom.weekdays.append(entry.day);
    // The form holds one kind of end, so the count wins over an end date when a rule has both.
    if (rule->count) {
        form.custom.end = CustomRepeat::End::AfterCount;
        form.custom.count = *rule->count;
    } else if (rule->until) {
        form.custom.end = CustomRepeat::End::OnDate;
        form.custom.until = *rule->until;
    }
    // Only what "Custom" can say comes back the same; the rest is kept as it was written.
    if (ruleFor(form, due) != rule)
        return std::nullopt;
    return form;
}
