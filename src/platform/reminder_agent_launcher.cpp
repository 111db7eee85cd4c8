// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/reminder_agent_launcher.h"

#include "platform/log_categories.h"
#include "platform/private_file.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A path as one argument of a desktop entry's Exec key: quoted, with the reserved characters escaped.
QString execArgument(const QString& path) {
    QString escaped;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    // The entry is parsed once more as a string value, which reads backslashes again.
    escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + escaped + u'"';
}

} // namespace

ReminderAgentLauncher::ReminderAgentLauncher(QString program, QDBusConnection bus)
    : m_program(std::move(program))
    , m_bus(std::move(bus)) {}

QString ReminderAgentLauncher::defaultProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brenu-agent");
}

QString ReminderAgentLauncher::autostartPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/brenu-agent.desktop");
}

bool ReminderAgentLauncher::isRunning() const {
    const QDBusConnectionInterface* busInterface = m_bus.isConnected() ? m_bus.interface() : nullptr;
    return busInterface && busInterface->isServiceRegistered(serviceName).value();
}

void ReminderAgentLauncher::ensureRunning() const {
    if (!m_bus.isConnected() || isRunning())
        return;
    if (!QFileInfo(m_program).isExecutable()) {
        // Said once: every scheduled reminder asks again.
        static bool told = false;
        if (!told)
            qCDebug(lcDesktop).noquote()
                << "Could not start the reminder agent:" << m_program << "is missing";
        told = true;
        return;
    }
    // Two apps starting an agent at once is harmless: the second agent finds the name taken and exits.
    if (!QProcess::startDetached(m_program, {}))
        qCDebug(lcDesktop).noquote() << "Could not start the reminder agent:" << m_program << "did not start";
}

void ReminderAgentLauncher::writeAutostartEntry() const {
    const QString path = autostartPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=brenu reminders\n"
                                         "Comment=Shows your task reminders while brenu is closed\n"
                                         "Exec=%1\n"
                                         "NoDisplay=true\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execArgument(m_program));
    // Everything the app keeps in the user's folders is the user's alone.
    QString error;
    if (!writePrivateFile(path, entry.toUtf8(), &error))
        qCDebug(lcDesktop).noquote() << "Could not write the reminder autostart entry:" << error;
}

void ReminderAgentLauncher::removeAutostartEntry() const {
    QFile file(autostartPath());
    if (file.exists() && !file.remove())
        qCDebug(lcDesktop).noquote() << "Could not remove the reminder autostart entry:"
                                     << file.errorString();
}
