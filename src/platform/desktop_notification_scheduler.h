// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/desktop_notifications.h"
#include "platform/notification_scheduler.h"
#include "platform/pending_reminder_file.h"
#include "platform/reminder_agent_launcher.h"

#include <QHash>
#include <optional>

// The desktop's scheduler, made of our own parts because the desktop has none that fires for a
// closed app: scheduled requests go to the pending file, which the reminder agent watches and
// delivers from; requests to show at once go straight to the notification server.
class DesktopNotificationScheduler : public NotificationScheduler {
public:
    DesktopNotificationScheduler(PendingReminderFile file = PendingReminderFile(),
                                 ReminderAgentLauncher launcher = ReminderAgentLauncher(),
                                 DesktopNotifications notifications = DesktopNotifications());

    void initialize() override;
    QList<NotificationRequest> pending() override;
    void schedule(const NotificationRequest& request) override;
    void show(const NotificationRequest& request) override;
    void cancel(int id, const QString& account = QString()) override;
    void cancelAll() override;
    // A resync reads and writes the pending file once, however many reminders change: rewriting
    // it per reminder made a sync of a few thousand of them take minutes.
    void beginChanges() override;
    void commitChanges() override;
    void discardChanges() override;

private:
    // Changes recorded since beginChanges(), replayed (cancellations first) onto the file as it is
    // at commit time, so what the agent delivered meanwhile is not written back.
    struct Changes {
        QList<std::pair<QString, int>> cancelled;
        QList<NotificationRequest> scheduled;
    };
    void apply(const Changes& changes);

    std::optional<Changes> m_changes;
    PendingReminderFile m_file;
    ReminderAgentLauncher m_launcher;
    DesktopNotifications m_notifications;
    // Our id of each notification this process showed, to the server's id of it.
    // The desktop's number of each notification shown, by account and id.
    QHash<std::pair<QString, int>, uint> m_shown;
};
