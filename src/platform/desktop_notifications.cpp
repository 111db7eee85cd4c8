// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

// Talks to the notification server through plain D-Bus method calls. notify() first asks
// serverRendersMarkup() how to send the body, then returns the server's id, which the caller keeps
// to replace the notification or to pass to close(). Both calls made by notify() block, while
// close() does not wait for an answer.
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
    // The list holds pairs of action key and label. Without a positive task id there is nothing to
    // open, so no action is offered.
    const QStringList actions =
        request.taskId > 0 ? QStringList{defaultAction, QStringLiteral("Open")} : QStringList{};
    const QString body = serverRendersMarkup() ? request.body.toHtmlEscaped() : request.body;
    // Notify fixes this order and these types. A replacesId of 0 means a new notification, and -1
    // at the end leaves the display time to the server.
    call << QStringLiteral("brenu") << replacesId << QStringLiteral("brenu") << request.title << body
         << actions << hints << int(-1);
    const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, 10000);
    // A D-Bus error may carry no text; its name then stands in.
    if (!reply.isValid())
        throw NotificationSchedulerException(reply.error().message().isEmpty() ? reply.error().name()
                                                                               : reply.error().message());
    return reply.value();
}

bool DesktopNotifications::serverRendersMarkup() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    call.setAutoStartService(false);
    // This wait of up to 5 seconds comes before the 10 of Notify, so notify() can block for about
    // 15.
    const QDBusReply<QStringList> reply = m_bus.call(call, QDBus::Block, 5000);
    // A server that does not say is taken to render markup: escaped text at worst shows an entity.
    return !reply.isValid() || reply.value().contains(QStringLiteral("body-markup"));
}

void DesktopNotifications::close(uint serverId) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call.setAutoStartService(false);
    call << serverId;
    m_bus.call(call, QDBus::NoBlock);
}
