// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/completion_handoff.h"

#include "platform/app_activation.h"
#include "platform/log_categories.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace CompletionHandoff {

// Hands a ticked task from one process to another over the session bus. sendToRunningApp() makes a
// blocking call on the object that CompletionReceiver::listen() exports, and the receiver's slots
// pass the arguments on as signals from the event loop. The arguments must keep the order and
// types of the slots, because D-Bus finds the method by its signature. True means the call was
// answered without an error, not that the task is already completed.
bool sendToRunningApp(int taskId, const QString& occurrence, const QString& account) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(AppActivation::serviceName))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        AppActivation::serviceName, objectPath(), interfaceName(),
        account.isEmpty() ? QStringLiteral("Complete") : QStringLiteral("CompleteOfAccount"));
    if (!account.isEmpty())
        call << account;
    call << taskId << occurrence;
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Could not hand the task to the running app: %1").arg(answer.errorMessage());
        return false;
    }
    return true;
}

} // namespace CompletionHandoff

CompletionReceiver::CompletionReceiver(QObject* parent)
    : QObject(parent) {}

CompletionReceiver::~CompletionReceiver() {
    // Only a receiver that registered itself may unregister the path; otherwise it would remove an
    // object registered there by someone else.
    if (!m_listening)
        return;
    QDBusConnection::sessionBus().unregisterObject(CompletionHandoff::objectPath());
}

bool CompletionReceiver::listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcDesktop).noquote() << "Ticks from the widget unavailable: no session bus";
        return false;
    }
    // Exports just the Q_SCRIPTABLE slots, so the signals stay off the bus. Registration fails
    // when another object already occupies the path on this connection.
    if (!bus.registerObject(CompletionHandoff::objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Ticks from the widget unavailable: %1").arg(bus.lastError().message());
        return false;
    }
    m_listening = true;
    return true;
}

// Queued like Complete(). The lambda copies both strings because the references end with this
// call, and having `this` as context drops the queued call if the receiver is destroyed first.
void CompletionReceiver::CompleteOfAccount(const QString& account, int taskId, const QString& occurrence) {
    QMetaObject::invokeMethod(
        this,
        [this, account, taskId, occurrence] { emit accountCompletionRequested(account, taskId, occurrence); },
        Qt::QueuedConnection);
}

void CompletionReceiver::Complete(int taskId, const QString& occurrence) {
    // Queued, so the caller's bus call returns before the work starts.
    QMetaObject::invokeMethod(
        this, [this, taskId, occurrence] { emit completionRequested(taskId, occurrence); },
        Qt::QueuedConnection);
}
