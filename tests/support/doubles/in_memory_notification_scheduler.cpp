// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_notification_scheduler.h"

// Each operation tests its failure switch before it touches a list, so a call that throws leaves
// requests, shown and cancelled as they were; initialize counts the call even when it throws.
// Pending requests are matched by id and account together.
void InMemoryNotificationScheduler::initialize() {
    ++initializeCalls;
    if (failInitialize)
        throw NotificationSchedulerException(QStringLiteral("scheduler unavailable"));
}

QList<NotificationRequest> InMemoryNotificationScheduler::pending() {
    if (failPending)
        throw NotificationSchedulerException(QStringLiteral("pending list unreadable"));
    return requests;
}

void InMemoryNotificationScheduler::schedule(const NotificationRequest& request) {
    if (failingIds.contains(request.id))
        throw NotificationSchedulerException(QStringLiteral("refused id %1").arg(request.id));
    // Dropping the match first means that scheduling id 7 twice for one account leaves only the
    // later request, now last in the list, while id 7 of another account stays.
    requests.removeIf(
        [&](const NotificationRequest& r) { return r.id == request.id && r.account == request.account; });
    requests.append(request);
}

void InMemoryNotificationScheduler::show(const NotificationRequest& request) {
    if (failingIds.contains(request.id))
        throw NotificationSchedulerException(QStringLiteral("refused id %1").arg(request.id));
    shown.append(request);
}

void InMemoryNotificationScheduler::cancel(int id, const QString& account) {
    if (failCancel)
        throw NotificationSchedulerException(QStringLiteral("cannot cancel %1").arg(id));
    // The id is recorded even when no pending request matches it.
    cancelled.append(id);
    requests.removeIf([&](const NotificationRequest& r) { return r.id == id && r.account == account; });
}

void InMemoryNotificationScheduler::cancelAll() {
    if (failCancel)
        throw NotificationSchedulerException(QStringLiteral("cannot cancel"));
    requests.clear();
    shown.clear();
}
