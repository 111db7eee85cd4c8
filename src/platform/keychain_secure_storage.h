// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/in_memory_secure_storage.h"
#include "platform/secure_storage.h"

#include <QString>

// The platform keychain through qtkeychain (Secret Service on Linux, Keychain on macOS).
// When no keychain answers, the values are kept in memory for the rest of the run instead: the user
// signs in again next time, and nothing secret ever lands in a plain file.
class KeychainSecureStorage : public SecureStorage {
public:
    explicit KeychainSecureStorage(QString service = QStringLiteral("brenu"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // True once the keychain has failed and the values live in memory. The next start tries the
    // keychain again.
    bool isInMemoryFallback() const { return m_fallback; }
    bool keepsInMemoryOnly() const override { return m_fallback; }

private:
    void fallBackToMemory(const QString& error);

    QString m_service;
    bool m_fallback = false;
    InMemorySecureStorage m_memory;
};
