// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/desktop_widget_bridge.h"

#include "platform/widget_channel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The group names a folder; a name that could step out of the config folder is refused.
bool isPlainFolderName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

bool writeStamp(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Everything the app keeps in the user's folders is the user's alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    return file.commit();
}

// A feed is well over a hundred keys: the file is written once, when the widget is asked to redraw,
// not once per key.
std::unique_ptr<IniKeyValueStore> makeStore(const QString& groupId) {
    return std::make_unique<IniKeyValueStore>(WidgetChannel::sharedStorePath(groupId),
                                              IniKeyValueStore::Writes::OnFlush);
}

} // namespace

DesktopWidgetBridge::DesktopWidgetBridge()
    : m_groupId(WidgetChannel::appGroupId())
    , m_store(makeStore(m_groupId)) {}

void DesktopWidgetBridge::setAppGroupId(const QString& groupId) {
    if (groupId == m_groupId)
        return;
    if (!isPlainFolderName(groupId))
        throw KeyValueStoreException(QStringLiteral("%1 is not an app group").arg(groupId));
    m_store = makeStore(groupId);
    m_groupId = groupId;
}

void DesktopWidgetBridge::updateWidget(const QString& widgetName) {
    // The widget must find the whole feed in the file when it reads.
    m_store->flush();
    bool sent = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage signal = QDBusMessage::createSignal(
            WidgetChannel::dbusPath(), WidgetChannel::dbusInterface(), WidgetChannel::dbusRedrawSignal());
        signal << widgetName;
        sent = bus.send(signal);
    }
    // The stamp is rewritten even when the signal went out: a widget started without a bus still
    // follows the file.
    const bool stamped = writeStamp(WidgetChannel::redrawStampPath(m_groupId));
    if (!sent && !stamped)
        throw WidgetBridgeException(QStringLiteral("neither the session bus nor %1 could be reached")
                                        .arg(WidgetChannel::redrawStampPath(m_groupId)));
}
