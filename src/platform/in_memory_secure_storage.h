// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/secure_storage.h"

#include <QHash>

// A keychain that forgets everything when destroyed. Tests share one instance between two clients
// to play a restart of the app.
class InMemorySecureStorage : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Synchronous views for tests and the keychain fallback.
    bool contains(const QString& key) const { return m_values.contains(key); }
    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value) { m_values.insert(key, value); }
    void removeValue(const QString& key) { m_values.remove(key); }
    QHash<QString, QString> values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};
