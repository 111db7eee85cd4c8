// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notification_scheduler.h"

#include <QDBusConnection>
#include <QString>

// The desktop's notification server (org.freedesktop.Notifications) on the session bus.
class DesktopNotifications {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
    // The action a click on the notification's body invokes.
    static inline const QString defaultAction = QStringLiteral("default");

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    // Shows `request` now and returns the server's id for it. The title and body are other people's
    // text as much as ours, so they always read literally: the body is escaped for a server that
    // announces "body-markup" (where a title could otherwise bring links and remote images) and
    // sent as it is to one that shows plain text. The server is never started on demand, so a
    // desktop without one answers at once. Throws NotificationSchedulerException.
    uint notify(const NotificationRequest& request, uint replacesId = 0);
    // Takes a shown notification down; failures are ignored (it may be gone already).
    void close(uint serverId);

private:
    // Whether the server renders markup in bodies; asked every time, as the server may be replaced
    // while we run.
    bool serverRendersMarkup();

    QDBusConnection m_bus;
};
