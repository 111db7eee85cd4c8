// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notification_scheduler.h"

#include <QSet>

// The scheduler for unit tests: keeps the pending requests in a list and records what was shown
// and cancelled. The `fail*` switches make the matching operations throw.
class InMemoryNotificationScheduler : public NotificationScheduler {
public:
    void initialize() override;
    QList<NotificationRequest> pending() override;
    void schedule(const NotificationRequest& request) override;
    void show(const NotificationRequest& request) override;
    void cancel(int id, const QString& account = QString()) override;
    void cancelAll() override;

    QList<NotificationRequest> requests;
    QList<NotificationRequest> shown;
    QList<int> cancelled;
    int initializeCalls = 0;

    bool failInitialize = false;
    bool failPending = false;
    bool failCancel = false;
    // Ids whose scheduling or showing fails.
    QSet<int> failingIds;
};
