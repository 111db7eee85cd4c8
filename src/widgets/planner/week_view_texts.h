// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The words of the planner's bars, banner and undated cards.

// The compact week bar: "Wednesday 5 Mar" for one day, "Mar 3 – 7" within a month,
// "Mar 31 – Apr 4" across two.
QString weekBarTitle(const WeekPlan& plan);

// The wide layout's bar: "Wednesday, Mar 5" for one day, "Mar 3 - Mar 9" for a week.
QString gridBarTitle(const WeekPlan& plan, bool singleDay);

// "1 deadline", "0 deadlines".
QString deadlineCountText(int deadlines);

// The second line of the now banner: "due 10:00 · 25 minutes left", and "   +2 more running".
QString nowBannerLine(const PlacedTask& running, int moreRunning, const QDateTime& now);

// One undated task as its card shows it: todo, todoId, title, completed, subtitle, color.
QVariantMap undatedCard(const Todo& todo);
