#include "platform/desktop_notification_scheduler.h"

DesktopNotificationScheduler::DesktopNotificationScheduler(PendingReminderFile file,
                                                           ReminderAgentLauncher launcher,
                                                           DesktopNotifications notifications)
    : m_file(std::move(file))
    , m_launcher(std::move(launcher))
    , m_notifications(std::move(notifications)) {}

void DesktopNotificationScheduler::initialize() {
    if (!QDBusConnection::sessionBus().isConnected())
        throw NotificationSchedulerException(QStringLiteral("no D-Bus session bus"));
}

QList<NotificationRequest> DesktopNotificationScheduler::pending() {
    return m_file.read();
}

void DesktopNotificationScheduler::schedule(const NotificationRequest& request) {
    m_file.update([&](QList<NotificationRequest>& requests) {
        requests.removeIf([&](const NotificationRequest& r) { return r.id == request.id; });
        requests.append(request);
    });
    m_launcher.ensureRunning();
}

void DesktopNotificationScheduler::show(const NotificationRequest& request) {
    m_shown.insert(request.id, m_notifications.notify(request, m_shown.value(request.id)));
}

void DesktopNotificationScheduler::cancel(int id) {
    m_file.update([&](QList<NotificationRequest>& requests) {
        requests.removeIf([&](const NotificationRequest& r) { return r.id == id; });
    });
    if (const auto shown = m_shown.constFind(id); shown != m_shown.constEnd()) {
        m_notifications.close(*shown);
        m_shown.erase(shown);
    }
}

void DesktopNotificationScheduler::cancelAll() {
    m_file.update([](QList<NotificationRequest>& requests) { requests.clear(); });
    for (const uint serverId : std::as_const(m_shown))
        m_notifications.close(serverId);
    m_shown.clear();
}
