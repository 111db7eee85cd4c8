// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

// A scheduler that cannot do what it was asked (no session bus, an unwritable pending file, a
// notification server that refused).
class NotificationSchedulerException : public std::runtime_error {
public:
    explicit NotificationSchedulerException(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

// One notification to show at `moment`. `id` is the caller's identifier, unique among the pending
// ones of its `account`: scheduling an id of an account again replaces the earlier request.
// `account` names the signed-in account the reminder belongs to (empty for notices of none);
// `taskId` names the task of that account a click on the notification opens, 0 when it opens none.
struct NotificationRequest {
    int id = 0;
    QDateTime moment;
    QString title;
    QString body;
    bool silent = false;
    int taskId = 0;
    QString account;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// The device's local notification scheduler: requests handed to it are shown at their moment even
// when the app is no longer running. Every operation throws NotificationSchedulerException on failure.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;

    // Prepares the scheduler; called once before any other operation.
    virtual void initialize() = 0;
    // The requests not yet shown.
    virtual QList<NotificationRequest> pending() = 0;
    // Adds `request`, replacing a pending one with the same account and id.
    virtual void schedule(const NotificationRequest& request) = 0;
    // Shows `request` at once; its moment is ignored.
    virtual void show(const NotificationRequest& request) = 0;
    // Forgets the pending request of `account` with `id` and takes down a shown one; an unknown one
    // is no error.
    virtual void cancel(int id, const QString& account = QString()) = 0;
    // Forgets every pending request and takes down every shown one.
    virtual void cancelAll() = 0;

    // Between these, schedule() and cancel() may only be recorded, and are stored together by
    // commitChanges() (which may throw) or dropped by discardChanges(). Schedulers that keep their
    // requests in memory have nothing to group.
    virtual void beginChanges() {}
    virtual void commitChanges() {}
    virtual void discardChanges() {}
};
