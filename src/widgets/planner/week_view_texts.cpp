// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "week_view_texts.h"

#include "models/planning/schedule_duration.h"
#include "models/text/date_format.h"

#include <QColor>

namespace {

// Words the planner's bars, banner and undated cards from a plan or a task handed in, and keeps no
// state between calls. The two bar titles give an empty text for a plan without days, before its
// first or last day is read. The banner line and the cards take records that the caller has
// already picked out.
const QString enDash = QStringLiteral(" \u2013 ");

} // namespace

QString weekBarTitle(const WeekPlan& plan) {
    if (plan.days().isEmpty())
        return {};
    const QDateTime first = plan.first();
    const QDateTime last = plan.end();
    if (plan.days().size() == 1)
        return formatDate(first, u"EEEE d MMM");
    // The comparison is made on local dates, since a moment near midnight can fall in another
    // month in another time zone. The year counts too, so March of one year and March of the next
    // are not shortened to one month.
    const QDate a = first.toLocalTime().date();
    const QDate b = last.toLocalTime().date();
    if (a.year() == b.year() && a.month() == b.month())
        return formatDate(first, u"MMM d") + enDash + formatDate(last, u"d");
    return formatDate(first, u"MMM d") + enDash + formatDate(last, u"MMM d");
}

QString gridBarTitle(const WeekPlan& plan, bool singleDay) {
    if (plan.days().isEmpty())
        return {};
    if (singleDay)
        return formatDate(plan.first(), u"EEEE, MMM d");
    // The end is printed as it stands, so it has to fall on the last day shown and not on the
    // midnight after it.
    return formatDate(plan.first(), u"MMM d") + QStringLiteral(" - ") + formatDate(plan.end(), u"MMM d");
}

QString deadlineCountText(int deadlines) {
    return QStringLiteral("%1 deadline%2")
        .arg(deadlines)
        .arg(deadlines == 1 ? QString() : QStringLiteral("s"));
}

QString nowBannerLine(const PlacedTask& running, int moreRunning, const QDateTime& now) {
    // Both values go into one arg() call, which fills the two places in a single pass and never
    // searches the inserted text for further markers.
    QString line = QStringLiteral("due %1 · %2 left")
                       .arg(formatDate(running.window().end(), u"HH:mm"),
                            spokenDuration(running.window().minutesLeft(now)));
    if (moreRunning >= 1)
        line += QStringLiteral("   +%1 more running").arg(moreRunning);
    return line;
}

QVariantMap undatedCard(const Todo& todo) {
    QString subtitle = todo.priorityLabel();
    // A missing or empty group leaves the priority label alone, without a trailing dot.
    if (const std::optional<QString> group = todo.categoryName(); group && !group->isEmpty())
        subtitle += QStringLiteral(" · ") + *group;
    return {
        {QStringLiteral("todo"), QVariant::fromValue(todo)},
        {QStringLiteral("todoId"), todo.id()},
        {QStringLiteral("title"), todo.title()},
        {QStringLiteral("completed"), todo.completed()},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("color"), QColor::fromRgba(todo.categoryColorValue())},
    };
}
