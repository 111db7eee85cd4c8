// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_secure_storage.h"

// Keeps the secrets in a hash in memory. The coroutine calls only wrap the synchronous ones and
// wait on nothing, so a written value is there for the very next read.
std::optional<QString> InMemorySecureStorage::value(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<QString>> InMemorySecureStorage::read(QString key) {
    co_return value(key);
}

QCoro::Task<> InMemorySecureStorage::write(QString key, QString value) {
    setValue(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStorage::remove(QString key) {
    removeValue(key);
    co_return;
}
