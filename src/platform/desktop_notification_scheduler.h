#pragma once

#include "platform/desktop_notifications.h"
#include "platform/notification_scheduler.h"
#include "platform/pending_reminder_file.h"
#include "platform/reminder_agent_launcher.h"

#include <QHash>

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
    void cancel(int id) override;
    void cancelAll() override;

private:
    PendingReminderFile m_file;
    ReminderAgentLauncher m_launcher;
    DesktopNotifications m_notifications;
    // Our id of each notification this process showed, to the server's id of it.
    QHash<int, uint> m_shown;
};
