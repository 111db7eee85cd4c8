// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/app_activation.h"

#include "platform/log_categories.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

AppActivation::AppActivation(QObject* parent)
    : QObject(parent) {}

AppActivation& AppActivation::instance() {
    // Never torn down: the name goes with the process's bus connection when the process ends. Torn
    // down among the statics, it would call a bus that may be gone already: an app that Qt ends
    // with exit() (as when the display goes away) crashed or hung there, and a hung one kept the
    // name from the next start.
    static AppActivation* const activation = new AppActivation;
    return *activation;
}

AppActivation::~AppActivation() {
    // An instance that outlives the application object finds the bus closed already.
    if (!m_bus || !QCoreApplication::instance())
        return;
    m_bus->unregisterObject(objectPath);
    m_bus->unregisterService(serviceName);
}

bool AppActivation::registerOnBus(QDBusConnection bus) {
    // The object goes up before the name is claimed, so a caller that finds the name also finds
    // something to call.
    if (!bus.isConnected() || !bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(serviceName)) {
        bus.unregisterObject(objectPath);
        return false;
    }
    m_bus = bus;
    return true;
}

bool AppActivation::forwardToRunningApp(int taskId, QDBusConnection bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("OpenTask"));
    call.setAutoStartService(false);
    call << taskId;
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

bool AppActivation::forwardToRunningApp(const QString& account, int taskId, QDBusConnection bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                       QStringLiteral("OpenAccountTask"));
    call.setAutoStartService(false);
    call << account << taskId;
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void AppActivation::OpenAccountTask(const QString& account, int taskId) {
    if (taskId <= 0)
        return;
    // The account is shown (its list emptied until its copy is read) before the task is asked
    // for, so the number is only ever looked up in that account's list; an account no longer
    // signed in opens nothing.
    if (!account.isEmpty() && (!m_chooseAccount || !m_chooseAccount(account))) {
        qCDebug(lcDesktop) << "A clicked reminder names an account that is not signed in here";
        return;
    }
    OpenTask(taskId);
}

void AppActivation::OpenTask(int taskId) {
    if (taskId <= 0)
        return;
    // Stored before the signal, so a handler that reads pendingTask sees the new number.
    m_pendingTask = taskId;
    emit openTaskRequested(taskId);
}
