#include "platform/app_activation.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

AppActivation::AppActivation(QObject* parent)
    : QObject(parent) {}

AppActivation& AppActivation::instance() {
    static AppActivation activation;
    return activation;
}

bool AppActivation::registerOnBus(QDBusConnection bus) {
    if (!bus.isConnected() || !bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // The app's name is shared with the link receiver: whichever registers first takes it.
    if (bus.interface()->serviceOwner(serviceName).value() == bus.baseService())
        return true;
    if (bus.registerService(serviceName))
        return true;
    bus.unregisterObject(objectPath);
    return false;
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

void AppActivation::OpenTask(int taskId) {
    if (taskId <= 0)
        return;
    m_pendingTask = taskId;
    emit openTaskRequested(taskId);
}
