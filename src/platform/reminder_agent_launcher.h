// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QString>

// Starts the reminder agent (brenu-agent), the small resident program that shows reminders while the
// app is closed, and keeps its XDG autostart entry, so that it also runs after the next login.
class ReminderAgentLauncher {
public:
    // The D-Bus name the running agent holds; one agent per user session.
    static inline const QString serviceName = QStringLiteral("app.brenu.ReminderAgent");

    // `program` defaults to brenu-agent beside the running executable.
    explicit ReminderAgentLauncher(QString program = defaultProgram(),
                                   QDBusConnection bus = QDBusConnection::sessionBus());

    static QString defaultProgram();
    // $XDG_CONFIG_HOME/autostart/brenu-agent.desktop
    static QString autostartPath();

    bool isRunning() const;
    // Starts the agent unless one holds the name already. A failure is logged; the pending reminders
    // stay in their file for the next agent that starts.
    void ensureRunning() const;
    // The desktop starts the agent at login while this entry exists. Failures are logged.
    void writeAutostartEntry() const;
    void removeAutostartEntry() const;

private:
    QString m_program;
    QDBusConnection m_bus;
};
