// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/reminder_agent.h"

#include "platform/app_activation.h"
#include "platform/log_categories.h"
#include "platform/notification_batches.h"
#include "platform/reminder_agent_launcher.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

// Shows the reminders of the pending file when their moment comes. check() is the centre: run at
// start, by m_wakeUp and, after a change to the file, by m_fileChanged, it reads the file, gives
// what is due to deliver(), removes what was shown and sets the timer again. deliver() keeps to
// the limit per minute and notes in m_taskOfNotification which task a server id stands for;
// actionInvoked() looks it up to open the task, and notificationClosed() forgets it. start() comes
// first, as it takes the bus name and connects the server's signals.
ReminderAgent::ReminderAgent(PendingReminderFile file, QString appProgram, QDBusConnection bus,
                             QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_appProgram(std::move(appProgram))
    , m_bus(bus)
    , m_notifications(bus) {
    m_wakeUp.setSingleShot(true);
    // A coarse timer could wake up to 5 % late; a reminder should show on its second.
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeUp, &QTimer::timeout, this, &ReminderAgent::check);
    m_fileChanged.setSingleShot(true);
    m_fileChanged.setInterval(200);
    connect(&m_fileChanged, &QTimer::timeout, this, &ReminderAgent::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_fileChanged, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_fileChanged, qOverload<>(&QTimer::start));
}

bool ReminderAgent::start() {
    if (!m_bus.isConnected()) {
        qCDebug(lcDesktop) << "Reminder agent unavailable: no D-Bus session bus";
        return false;
    }
    // Fails when another process holds the name, so a second agent stops here instead of showing
    // the same reminders twice.
    if (!m_bus.registerService(ReminderAgentLauncher::serviceName))
        return false;
    // Connected before the first check(), which may already show notifications that can be
    // clicked.
    m_bus.connect(DesktopNotifications::service, DesktopNotifications::path, DesktopNotifications::interface,
                  QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(DesktopNotifications::service, DesktopNotifications::path, DesktopNotifications::interface,
                  QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
    check();
    return true;
}

void ReminderAgent::watchFile() {
    // The app replaces the file instead of writing into it, so the folder is watched for the new
    // file and the file itself is added again after every replacement.
    const QString folder = QFileInfo(m_file.path()).absolutePath();
    QDir().mkpath(folder);
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_file.path()) && !m_watcher.files().contains(m_file.path()))
        m_watcher.addPath(m_file.path());
}

void ReminderAgent::check() {
    if (!m_bus.isConnected()) {
        // The session has ended; nobody is left to see a reminder.
        QCoreApplication::quit();
        return;
    }
    // Watching comes before reading: a replacement that lands after the read then raises an event
    // and brings another check.
    watchFile();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<NotificationRequest> waiting;
    try {
        // When this throws, `waiting` stays empty: nothing is shown or removed, and the timer is
        // still set below for another try.
        waiting = m_file.read();
    } catch (const NotificationSchedulerException& error) {
        qCDebug(lcDesktop).noquote() << "Could not read reminders:" << error.what();
    }

    QList<NotificationRequest> due;
    for (const NotificationRequest& request : std::as_const(waiting)) {
        if (request.moment <= now)
            due.append(request);
    }
    const QList<NotificationRequest> delivered = deliver(due, now);
    if (!delivered.isEmpty()) {
        try {
            // Only what was shown is removed: the app may have rescheduled the same id meanwhile.
            m_file.update([&](QList<NotificationRequest>& requests) {
                // Equality covers every field, so a request moved from 9:00 to 10:00 under the
                // same id does not match and stays in the file.
                requests.removeIf([&](const NotificationRequest& r) { return delivered.contains(r); });
            });
        } catch (const NotificationSchedulerException& error) {
            qCDebug(lcDesktop).noquote() << "Could not remove shown reminders:" << error.what();
        }
    }

    qint64 sleepMs = longestSleepMs;
    int stillWaiting = 0;
    for (const NotificationRequest& request : std::as_const(waiting)) {
        if (delivered.contains(request))
            continue;
        ++stillWaiting;
        // A request that was due but could not be shown does not shorten the sleep: its time left
        // is zero or negative and would make check() run again at once, over and over.
        if (request.moment > now)
            sleepMs = std::min(sleepMs, now.msecsTo(request.moment));
    }
    m_wakeUp.start(int(std::max<qint64>(sleepMs, 0)));
    emit checked(stillWaiting);
}

// Sorts its own copy of `due`, so the longest overdue come first and get the single notifications.
// Returns the requests that were shown, alone or within the summary; check() leaves the others in
// the file.
QList<NotificationRequest> ReminderAgent::deliver(QList<NotificationRequest> due, const QDateTime& now) {
    std::stable_sort(due.begin(), due.end(), [](const NotificationRequest& a, const NotificationRequest& b) {
        return a.moment < b.moment;
    });
    const QDateTime minuteAgo = now.addSecs(-60);
    m_recentShows.removeIf([&](const QDateTime& shown) { return shown <= minuteAgo; });
    // One place is always left for the summary, however full the minute is.
    const qsizetype room = std::max<qsizetype>(1, notificationsPerMinute - m_recentShows.size());
    // With a limit of 5 and nothing shown lately, 5 due are all shown alone, while 8 give 4 alone
    // and a summary of the other 4. With 4 already shown, the room is 1 and 3 due all go into the
    // summary.
    const qsizetype alone = due.size() <= room ? due.size() : room - 1;

    QList<NotificationRequest> delivered;
    // `standsFor` holds the requests this one notification answers for, so a summary that fails
    // leaves all of its requests undelivered. A failed attempt takes no place in the minute, as
    // m_recentShows grows only after notify() has succeeded.
    const auto show = [&](const NotificationRequest& request, const QList<NotificationRequest>& standsFor) {
        try {
            const uint serverId = m_notifications.notify(request);
            if (request.taskId > 0)
                m_taskOfNotification.insert(serverId, {request.taskId, request.account});
            m_recentShows.append(now);
            delivered.append(standsFor);
        } catch (const NotificationSchedulerException& error) {
            // Kept in the file: the next look, at most a minute away, tries again.
            qCDebug(lcDesktop).noquote() << "Could not show reminder" << request.id << ":" << error.what();
        }
    };
    for (qsizetype i = 0; i < alone; ++i)
        show(due[i], {due[i]});
    const QList<NotificationRequest> rest = due.mid(alone);
    if (!rest.isEmpty()) {
        QStringList titles;
        bool silent = true;
        for (const NotificationRequest& request : rest) {
            titles.append(request.body);
            silent = silent && request.silent;
        }
        // Task 0 keeps the summary out of m_taskOfNotification, so a click on it opens nothing.
        show({0, now, QStringLiteral("%1 more reminders").arg(rest.size()), titleDigest(titles), silent, 0,
              QString()},
             rest);
    }
    return delivered;
}

void ReminderAgent::actionInvoked(uint serverId, const QString& action) {
    const auto task = m_taskOfNotification.constFind(serverId);
    if (task == m_taskOfNotification.constEnd() || action != DesktopNotifications::defaultAction)
        return;
    openTask(task->first, task->second);
}

void ReminderAgent::notificationClosed(uint serverId, uint reason) {
    Q_UNUSED(reason);
    // Keeps the map from growing for as long as the agent runs, and a server id used again from
    // opening an old task.
    m_taskOfNotification.remove(serverId);
}

void ReminderAgent::openTask(int taskId, const QString& account) {
    const QDBusConnectionInterface* busInterface = m_bus.interface();
    // A running app opens the clicked task itself.
    if (busInterface && busInterface->isServiceRegistered(AppActivation::serviceName).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            AppActivation::serviceName, AppActivation::objectPath, AppActivation::serviceName,
            account.isEmpty() ? QStringLiteral("OpenTask") : QStringLiteral("OpenAccountTask"));
        // The arguments follow the method chosen above: the account and then the task id for
        // OpenAccountTask, the id alone for OpenTask.
        if (!account.isEmpty())
            call << account;
        call << taskId;
        // Sent without waiting for an answer, so a busy app cannot hold up the agent's timers.
        m_bus.call(call, QDBus::NoBlock);
        return;
    }
    // Task 42 without an account starts the app with "--open-task 42". It is started detached, so
    // it lives on when the agent quits.
    QStringList arguments{QStringLiteral("--open-task"), QString::number(taskId)};
    if (!account.isEmpty())
        arguments << QStringLiteral("--account") << account;
    if (!QProcess::startDetached(m_appProgram, arguments))
        qCDebug(lcDesktop).noquote() << "Could not open the app:" << m_appProgram << "did not start";
}
