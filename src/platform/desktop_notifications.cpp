#include "platform/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

DesktopNotifications::DesktopNotifications(QDBusConnection bus)
    : m_bus(std::move(bus)) {}

uint DesktopNotifications::notify(const NotificationRequest& request, uint replacesId) {
    if (!m_bus.isConnected())
        throw NotificationSchedulerException(QStringLiteral("no D-Bus session bus"));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    call.setAutoStartService(false);
    QVariantMap hints{
        {QStringLiteral("desktop-entry"), QStringLiteral("brenu")},
        {QStringLiteral("category"), QStringLiteral("x-brenu.reminder")},
    };
    if (request.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    const QStringList actions =
        request.taskId > 0 ? QStringList{defaultAction, QStringLiteral("Open")} : QStringList{};
    call << QStringLiteral("brenu") << replacesId << QStringLiteral("brenu") << request.title << request.body
         << actions << hints << int(-1);
    const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, 10000);
    if (!reply.isValid())
        throw NotificationSchedulerException(reply.error().message().isEmpty() ? reply.error().name()
                                                                               : reply.error().message());
    return reply.value();
}

void DesktopNotifications::close(uint serverId) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call.setAutoStartService(false);
    call << serverId;
    m_bus.call(call, QDBus::NoBlock);
}
