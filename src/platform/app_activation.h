// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// How the desktop reaches a running app: a click on a reminder, shown by the reminder agent, asks the
// app over D-Bus to open that task. The first app of the session holds the name; a later start with
// --open-task hands its task to that one and ends.
class AppActivation : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.brenu.Brenu")
    Q_PROPERTY(int pendingTask READ pendingTask NOTIFY openTaskRequested)

public:
    static inline const QString serviceName = QStringLiteral("app.brenu.Brenu");
    static inline const QString objectPath = QStringLiteral("/app/brenu/Brenu");

    explicit AppActivation(QObject* parent = nullptr);
    // Gives the name back, so the next app of the session can take it.
    ~AppActivation() override;

    // The one object of the app; QML reads it as a singleton.
    static AppActivation& instance();

    // Listens on the session bus under the app's name, which only this object claims; the
    // widget's tick receiver lives under it too. False when another app holds the name already.
    bool registerOnBus(QDBusConnection bus = QDBusConnection::sessionBus());
    // Asks the app that holds the name to open `taskId`. False when none answers.
    static bool forwardToRunningApp(int taskId, QDBusConnection bus = QDBusConnection::sessionBus());
    // The same for a task of the signed-in account `account` (its local_accounts key), which the
    // app shows first.
    static bool forwardToRunningApp(const QString& account, int taskId,
                                    QDBusConnection bus = QDBusConnection::sessionBus());

    // The task a click asked for that no screen has opened yet; 0 when none.
    int pendingTask() const { return m_pendingTask; }
    // The screen that opened the task clears it.
    Q_INVOKABLE void taskOpened() { m_pendingTask = 0; }

public slots:
    // Called over D-Bus by the reminder agent, and at start for --open-task.
    Q_SCRIPTABLE void OpenTask(int taskId);
    // A clicked reminder of one of several signed-in accounts: that account is shown, then its
    // task opens. A task number alone could name another account's task.
    Q_SCRIPTABLE void OpenAccountTask(const QString& account, int taskId);

public:
    // Shows the signed-in account `account` names; false when no such account is signed in here,
    // and then its task is not opened. Set by the root while it lives.
    void setAccountChooser(std::function<bool(const QString& account)> choose) {
        m_chooseAccount = std::move(choose);
    }

signals:
    void openTaskRequested(int taskId);

private:
    int m_pendingTask = 0;
    std::function<bool(const QString&)> m_chooseAccount;
    std::optional<QDBusConnection> m_bus;
};
