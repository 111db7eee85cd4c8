// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ini_key_value_store.h"

#include <QFile>
#include <QStandardPaths>

// Keeps the shared values in a QSettings INI file and turns the status QSettings records into
// exceptions. A read syncs first, to see what another process wrote; a write changes the copy in
// memory and, when writes are immediate, goes on to flush(), which syncs, checks the status and
// then narrows the file's permissions.
IniKeyValueStore::IniKeyValueStore(const QString& path, Writes writes)
    : m_settings(path, QSettings::IniFormat)
    , m_writes(writes) {}

QString IniKeyValueStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brenu/shared.ini");
}

void IniKeyValueStore::throwOnError(const char* action) {
    switch (m_settings.status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw KeyValueStoreException(
            QStringLiteral("cannot %1 %2").arg(QLatin1String(action), m_settings.fileName()));
    case QSettings::FormatError:
        throw KeyValueStoreException(QStringLiteral("%1 is damaged").arg(m_settings.fileName()));
    }
}

std::optional<QVariant> IniKeyValueStore::value(const QString& key) {
    // sync() works both ways: it also stores pending changes, so under Writes::OnFlush a read can
    // bring them to the file before flush() does.
    m_settings.sync();
    throwOnError("read");
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key);
}

void IniKeyValueStore::setValue(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    if (m_writes == Writes::Immediate)
        flush();
}

void IniKeyValueStore::flush() {
    m_settings.sync();
    // sync() returns nothing, so a failed write shows only in the status.
    throwOnError("write");
    keepPrivate();
}

void IniKeyValueStore::keepPrivate() {
    // The file holds the titles of the user's open tasks (the widget feed): for the user's eyes
    // only. Each later write replaces the file keeping these permissions.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString path = m_settings.fileName();
    // A file at 0644 has read bits for group and others and is set to 0600; one already at 0600 is
    // left alone.
    if (QFile::exists(path) && (QFile::permissions(path) & others))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
