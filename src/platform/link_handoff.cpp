/*
 * Passes a link from one process to another over the session bus. sendToRunningApp() calls Open on
 * the holder of the service name, and LinkReceiver holds that name and turns each call into
 * linkReceived(). The destructor withdraws the object and the name only if listen() succeeded, so
 * a receiver that lost the name takes nothing down.
 */
#include "platform/link_handoff.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDebug>

namespace LinkHandoff {

bool sendToRunningApp(const QUrl& link) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName()))
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(), QStringLiteral("Open"));
    call << link.toString(QUrl::FullyEncoded);
    // Holds this thread for at most 5000 ms; a timeout arrives as an error message and gives
    // false.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        qDebug().noquote()
            << QStringLiteral("Could not hand the link to the running app: %1").arg(answer.errorMessage());
        return false;
    }
    return true;
}

} // namespace LinkHandoff

LinkReceiver::LinkReceiver(QObject* parent)
    : QObject(parent) {}

LinkReceiver::~LinkReceiver() {
    if (!m_listening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(LinkHandoff::objectPath());
    bus.unregisterService(LinkHandoff::serviceName());
}

bool LinkReceiver::listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qDebug().noquote() << "Links from the widget unavailable: no session bus";
        return false;
    }
    // The object is exported before the name is claimed: senders look for the name, so Open must
    // be callable by the time they see it.
    if (!bus.registerObject(LinkHandoff::objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        qDebug().noquote()
            << QStringLiteral("Links from the widget unavailable: %1").arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerService(LinkHandoff::serviceName())) {
        bus.unregisterObject(LinkHandoff::objectPath());
        qDebug().noquote()
            << QStringLiteral("Links from the widget unavailable: %1").arg(bus.lastError().message());
        return false;
    }
    m_listening = true;
    return true;
}

// With `this` as context, a queued link is dropped if the receiver is destroyed first.
void LinkReceiver::Open(const QString& link) {
    // Queued, so the caller's bus call returns before the work starts.
    QMetaObject::invokeMethod(
        this, [this, url = QUrl(link)] { emit linkReceived(url); }, Qt::QueuedConnection);
}
