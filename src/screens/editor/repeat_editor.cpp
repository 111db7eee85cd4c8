// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "repeat_editor.h"

#include "models/text/date_format.h"

#include <algorithm>

namespace {

// Counts the choices from the last one, so it holds only while Custom ends RepeatChoice. The same
// number serves as the index of the extra row for a kept rule.
constexpr int kChoiceCount = static_cast<int>(RepeatChoice::Custom) + 1;

QVariantMap dateMap(QDate date) {
    return {{QStringLiteral("year"), date.year()},
            {QStringLiteral("month"), date.month()},
            {QStringLiteral("day"), date.day()}};
}

} // namespace

RepeatEditor::RepeatEditor(QObject* parent)
    : QObject(parent) {}

// Rule text that does not parse, or parses to something the form cannot express, goes into m_kept
// untouched while the form stays at its defaults. The read-only flag is not consulted, so a
// view-only task still fills the form.
void RepeatEditor::start(const std::optional<QString>& rule, bool fromCompletion, QDate due) {
    m_due = due;
    m_fromCompletion = fromCompletion;
    m_kept.reset();
    m_form = RepeatForm{};
    if (rule) {
        const auto parsed = RepeatRule::fromText(*rule);
        const auto form = parsed ? formFor(parsed, due) : std::nullopt;
        if (form)
            m_form = *form;
        else
            m_kept = *rule;
    }
    announce();
}

// A rule made from the form is worked out again from the new date by ruleFor(); a kept rule's text
// does not move with it.
void RepeatEditor::setDue(QDate due) {
    if (due == m_due)
        return;
    m_due = due;
    announce();
}

std::optional<QString> RepeatEditor::ruleText() const {
    if (m_kept)
        return m_kept;
    const auto rule = ruleFor(m_form, m_due);
    return rule ? std::optional(rule->toText()) : std::nullopt;
}

QStringList RepeatEditor::choices() const {
    QStringList labels = repeatChoiceLabels(m_due);
    // The kept rule becomes one more row at the end, the one choiceIndex() points at. It goes away
    // once choose() drops the rule.
    if (m_kept)
        labels.append(summary());
    return labels;
}

int RepeatEditor::choiceIndex() const {
    return m_kept ? kChoiceCount : static_cast<int>(m_form.choice);
}

QString RepeatEditor::summary() const {
    if (m_kept) {
        const auto rule = RepeatRule::fromText(*m_kept);
        // Text that cannot be parsed is shown raw rather than left blank.
        return rule ? rule->description() : *m_kept;
    }
    const auto rule = ruleFor(m_form, m_due);
    return rule ? rule->description() : QString();
}

void RepeatEditor::choose(int index) {
    // The kept rule's own row has index kChoiceCount and is refused here, so picking it again
    // leaves the rule as it is.
    if (m_readOnly || index < 0 || index >= kChoiceCount)
        return;
    m_kept.reset();
    m_form.choice = static_cast<RepeatChoice>(index);
    announce();
}

void RepeatEditor::setFromCompletion(bool on) {
    if (m_readOnly || on == m_fromCompletion)
        return;
    m_fromCompletion = on;
    announce();
}

// Applies the change to a copy and compares, so a change without effect announces nothing. The
// read-only check here covers every setter that goes through it.
void RepeatEditor::changeCustom(const std::function<void(CustomRepeat&)>& change) {
    if (m_readOnly)
        return;
    CustomRepeat custom = m_form.custom;
    change(custom);
    if (custom == m_form.custom)
        return;
    m_form.custom = custom;
    announce();
}

void RepeatEditor::setInterval(int interval) {
    // Out-of-range input is pulled in, not refused: 0 becomes 1 and 5000 becomes 999.
    changeCustom([&](CustomRepeat& custom) { custom.interval = std::clamp(interval, 1, 999); });
}

// The units and ends run in the same order as the rule's frequencies and the form's ends.
static_assert(int(RepeatEditor::Unit::Years) == int(RepeatRule::Frequency::Yearly));
static_assert(int(RepeatEditor::End::OnDate) == int(CustomRepeat::End::OnDate));

void RepeatEditor::setUnit(Unit unit) {
    // QML hands over any number.
    if (int(unit) < int(Unit::Days) || int(unit) > int(Unit::Years))
        return;
    changeCustom([&](CustomRepeat& custom) { custom.unit = static_cast<RepeatRule::Frequency>(unit); });
}

QStringList RepeatEditor::unitLabels() const {
    if (m_form.custom.interval == 1)
        return {QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                QStringLiteral("year")};
    return {QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"),
            QStringLiteral("years")};
}

QVariantList RepeatEditor::weekdays() const {
    const QDate due = m_due.isValid() ? m_due : QDate::currentDate();
    const QList<int>& chosen = m_form.custom.weekdays;
    QVariantList rows;
    for (int day = 1; day <= 7; ++day) {
        // An empty list stands for the due date's own weekday: due on a Wednesday, only day 3
        // reads as chosen.
        const bool on = chosen.isEmpty() ? day == due.dayOfWeek() : chosen.contains(day);
        // 1 January 2024 was a Monday, so days 1 to 7 of that month give the names from Monday to
        // Sunday.
        rows.append(QVariantMap{{QStringLiteral("day"), day},
                                {QStringLiteral("label"), formatDate(QDate(2024, 1, day), u"EEE")},
                                {QStringLiteral("name"), formatDate(QDate(2024, 1, day), u"EEEE")},
                                {QStringLiteral("chosen"), on}});
    }
    return rows;
}

void RepeatEditor::toggleWeekday(int day) {
    if (day < 1 || day > 7)
        return;
    const QDate due = m_due.isValid() ? m_due : QDate::currentDate();
    changeCustom([&](CustomRepeat& custom) {
        // The implied day is written out first so that a tap adds to it: due on Wednesday, tapping
        // Friday gives {3, 5}, not {5}.
        if (custom.weekdays.isEmpty())
            custom.weekdays = {due.dayOfWeek()};
        if (custom.weekdays.contains(day)) {
            // The last chosen day stays: a weekly rule needs one.
            if (custom.weekdays.size() > 1)
                custom.weekdays.removeAll(day);
        } else {
            custom.weekdays.append(day);
            std::sort(custom.weekdays.begin(), custom.weekdays.end());
        }
    });
}

void RepeatEditor::setEnd(End end) {
    if (int(end) < int(End::Never) || int(end) > int(End::OnDate))
        return;
    changeCustom([&](CustomRepeat& custom) {
        custom.end = static_cast<CustomRepeat::End>(end);
        // Filled in only when no end date was chosen before, so switching to another end and back
        // keeps the user's date. untilDialogStart() uses the same three months.
        if (custom.end == CustomRepeat::End::OnDate && !custom.until.isValid())
            custom.until = (m_due.isValid() ? m_due : QDate::currentDate()).addMonths(3);
    });
}

void RepeatEditor::setCount(int count) {
    changeCustom([&](CustomRepeat& custom) { custom.count = std::clamp(count, 1, 1000); });
}

QString RepeatEditor::untilLabel() const {
    return m_form.custom.until.isValid() ? formatDate(m_form.custom.until, u"EEE, MMM d, yyyy") : QString();
}

void RepeatEditor::setUntil(int year, int month, int day) {
    const QDate date(year, month, day);
    // An impossible date, such as 31 February, leaves the earlier end as it was.
    if (!date.isValid())
        return;
    changeCustom([&](CustomRepeat& custom) { custom.until = date; });
}

QVariantMap RepeatEditor::untilDialogStart() const {
    if (m_form.custom.until.isValid())
        return dateMap(m_form.custom.until);
    return dateMap((m_due.isValid() ? m_due : QDate::currentDate()).addMonths(3));
}
