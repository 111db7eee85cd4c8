// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop_notification_scheduler.h"

#include <QSet>

// Keeps reminders in two places: future ones in the pending file, and shown ones on the
// notification server, remembered in m_shown. schedule() and cancel() edit the file at once unless
// beginChanges() has opened a batch; then they record into m_changes until commitChanges() replays
// them through apply() or discardChanges() drops them. Account and id together identify a reminder
// throughout.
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

// Reads only the file, so changes recorded in an open batch do not show here before the commit.
QList<NotificationRequest> DesktopNotificationScheduler::pending() {
    return m_file.read();
}

void DesktopNotificationScheduler::schedule(const NotificationRequest& request) {
    if (m_changes) {
        m_changes->scheduled.append(request);
        return;
    }
    apply({{}, {request}});
}

void DesktopNotificationScheduler::show(const NotificationRequest& request) {
    const std::pair<QString, int> key{request.account, request.id};
    // An unknown key yields 0, which asks the server for a new notification; a known one is
    // replaced in place. If notify() throws, the old server id stays recorded.
    m_shown.insert(key, m_notifications.notify(request, m_shown.value(key)));
}

void DesktopNotificationScheduler::cancel(int id, const QString& account) {
    if (m_changes)
        m_changes->cancelled.append({account, id});
    else
        m_file.update([&](QList<NotificationRequest>& requests) {
            requests.removeIf(
                [&](const NotificationRequest& r) { return r.id == id && r.account == account; });
        });
    // Closing is not part of the batch: the notification goes down now, even if the changes are
    // discarded later.
    if (const auto shown = m_shown.constFind({account, id}); shown != m_shown.constEnd()) {
        m_notifications.close(*shown);
        m_shown.erase(shown);
    }
}

void DesktopNotificationScheduler::beginChanges() {
    m_changes = Changes{};
}

void DesktopNotificationScheduler::commitChanges() {
    if (!m_changes)
        return;
    // The batch is taken out and closed before it is applied, so an exception from apply() does
    // not leave later calls recording into it.
    const Changes changes = std::move(*m_changes);
    m_changes.reset();
    apply(changes);
}

void DesktopNotificationScheduler::discardChanges() {
    m_changes.reset();
}

void DesktopNotificationScheduler::apply(const Changes& changes) {
    if (changes.cancelled.isEmpty() && changes.scheduled.isEmpty())
        return;
    using Key = std::pair<QString, int>;
    const auto keyOf = [](const NotificationRequest& request) { return Key{request.account, request.id}; };
    QSet<Key> replaced(changes.cancelled.begin(), changes.cancelled.end());
    // A later request with the same account and id replaces an earlier one, as separate calls would.
    QHash<Key, qsizetype> latest;
    for (qsizetype i = 0; i < changes.scheduled.size(); ++i) {
        replaced.insert(keyOf(changes.scheduled[i]));
        latest.insert(keyOf(changes.scheduled[i]), i);
    }
    m_file.update([&](QList<NotificationRequest>& requests) {
        requests.removeIf([&](const NotificationRequest& r) { return replaced.contains(keyOf(r)); });
        // For one key scheduled at indexes 0 and 2, `latest` holds 2, so only the request at 2 is
        // appended.
        for (qsizetype i = 0; i < changes.scheduled.size(); ++i) {
            if (latest.value(keyOf(changes.scheduled[i])) == i)
                requests.append(changes.scheduled[i]);
        }
    });
    // Runs after the update, so the file already holds the requests when the agent starts.
    // Cancellations alone need no agent.
    if (!changes.scheduled.isEmpty())
        m_launcher.ensureRunning();
}

void DesktopNotificationScheduler::cancelAll() {
    m_file.update([](QList<NotificationRequest>& requests) { requests.clear(); });
    // Reaches only the notifications shown through this object, since m_shown knows no others.
    for (const uint serverId : std::as_const(m_shown))
        m_notifications.close(serverId);
    m_shown.clear();
}
