// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notification_scheduler.h"

#include <QList>
#include <QString>
#include <functional>

// The reminders waiting to be shown, in one small JSON file under the user's data folder. The app
// writes it and the reminder agent, a second process, reads it and removes what it delivered. Every
// change is a read-modify-write under a lock file, and the file is replaced atomically, so a reader
// never sees half a list and neither side loses the other's change.
class PendingReminderFile {
public:
    explicit PendingReminderFile(QString path = defaultPath());

    // $XDG_DATA_HOME/brenu/pending-reminders.json
    static QString defaultPath();
    QString path() const { return m_path; }

    // An absent file is an empty list. Throws NotificationSchedulerException when the file cannot be
    // read or is damaged.
    QList<NotificationRequest> read() const;
    // Applies `change` to the current list under the lock and writes the result when it differs.
    // Throws NotificationSchedulerException when the lock, the read or the write fails.
    void update(const std::function<void(QList<NotificationRequest>&)>& change) const;

private:
    QList<NotificationRequest> readUnlocked() const;
    void writeUnlocked(const QList<NotificationRequest>& requests) const;

    QString m_path;
};
