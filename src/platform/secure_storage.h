// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// Where the session tokens live between runs: the platform keychain in the app, a map in unit tests.
// Operations never throw: a keychain that cannot be reached is the implementation's problem to
// absorb, so that a missing keychain costs the user a sign-in, never a crash.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // True when no keychain answered and the values live in memory for this run only: the user
    // will have to sign in again at the next start.
    virtual bool keepsInMemoryOnly() const { return false; }
};
