// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/desktop_notifications.h"
#include "platform/pending_reminder_file.h"

#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

// The heart of brenu-agent: shows each pending reminder at its moment through the desktop's
// notification server and removes it from the pending file. It holds the agent's D-Bus name, so
// only one runs per session; it re-reads the file whenever the app changes it; and it never sleeps
// longer than a minute, so a reminder whose moment passed while the machine was suspended, or
// before the clock was set forward, is shown once on the next look instead of being lost.
class ReminderAgent : public QObject {
    Q_OBJECT
public:
    // `appProgram` is started with --open-task when a reminder is clicked and the app is not running.
    ReminderAgent(PendingReminderFile file, QString appProgram,
                  QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // The longest the agent waits before it looks at the clock again.
    static constexpr int longestSleepMs = 60 * 1000;
    // Takes the agent's name and starts watching. False when another agent holds the name already.
    bool start();

signals:
    // After each look at the pending file, with how many reminders are still waiting.
    void checked(int waiting);

private slots:
    void actionInvoked(uint serverId, const QString& action);
    void notificationClosed(uint serverId, uint reason);

private:
    // Shows whatever is due, then sleeps until the next moment or a minute, whichever is first.
    void check();
    // Shows `due`, at most notificationsPerMinute in any minute: past that, the rest are one
    // "N more reminders". Returns the requests that reached the server.
    QList<NotificationRequest> deliver(QList<NotificationRequest> due, const QDateTime& now);
    void watchFile();
    void openTask(int taskId, const QString& account);

    PendingReminderFile m_file;
    QString m_appProgram;
    QDBusConnection m_bus;
    DesktopNotifications m_notifications;
    QFileSystemWatcher m_watcher;
    QTimer m_wakeUp;
    // Coalesces the bursts of changes the app makes while it reschedules.
    QTimer m_fileChanged;
    // The server's id of each shown reminder to the task its click opens.
    // The task (and its account) each shown notification opens when clicked.
    QHash<uint, std::pair<int, QString>> m_taskOfNotification;
    // When each notification of the last minute was shown.
    QList<QDateTime> m_recentShows;
};
