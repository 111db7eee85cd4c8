// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

class SecureStorage;
class WidgetService;

// The periodic refresh of the widget feed and the reminders while the app is closed: a client of
// its own on the stored tokens fetches the tasks, rewrites the feed and re-syncs the reminders.

// One run of the refresh. Without stored tokens nothing is asked of the service. While the app's
// local copy of the account holds changes the service has not had, the copy is what is shown. A failure (no
// connection, a sign-in that expired) changes nothing and is swallowed: the next period retries.
// Always reports success, so a scheduler never repeats a run at once.
QCoro::Task<bool> runBackgroundRefresh(QUrl apiUrl, SecureStorage* storage, WidgetService* widget);

// What the scheduler calls each period.
using BackgroundTaskHandler = std::function<QCoro::Task<bool>()>;

// The entry point handed to the scheduler: a handler that runs the refresh on the app's widget
// feed. The task's name and input are not looked at.
BackgroundTaskHandler callbackDispatcher(QUrl apiUrl, SecureStorage* storage);

// The scheduler this desktop lacks, for the resident agent: runs a handler every period (15
// minutes), never two runs at once.
class PeriodicBackgroundTask : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes defaultPeriod{15};

    explicit PeriodicBackgroundTask(BackgroundTaskHandler handler,
                                    std::chrono::milliseconds period = defaultPeriod,
                                    QObject* parent = nullptr);

    // Runs once at once, then every period.
    void start();
    bool isRunning() const { return m_running; }

signals:
    void runFinished();

private:
    QCoro::Task<> runOnce();

    BackgroundTaskHandler m_handler;
    QTimer m_timer;
    bool m_running = false;
};
