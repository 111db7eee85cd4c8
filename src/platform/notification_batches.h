// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notification_scheduler.h"

#include <QList>
#include <QString>

// Notifications in numbers reach the desktop folded: reminders that fall in the same minute are one
// notification (thirty shared tasks with fifty reminders each at 9:00 are one "1500 reminders at
// 9:00", not 1,500 toasts), and the reminder agent shows at most a handful a minute.

// The most notifications the reminder agent shows in one minute; the rest become one summary.
constexpr int notificationsPerMinute = 5;

// How many task titles a batched notification lists before "+N more".
constexpr int titlesPerBatch = 3;

// `requests` with every minute that holds more than one of them folded into a single request: the
// smallest id among them (ids stay unique), the earliest moment, "N tasks due at 9:00" when all are
// due notices and "N reminders at 9:00" otherwise, the first distinct titles one per line, silent only when
// all were, and the task a click opens only when all are about the same task. A minute with one
// request keeps it as it is; the order of first appearance is kept.
QList<NotificationRequest> batchedByMinute(const QList<NotificationRequest>& requests);

// The body of a notification that stands for several: the first titles, one per line, and
// "+N more" for the rest.
QString titleDigest(const QStringList& titles);
