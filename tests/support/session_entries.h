// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/in_memory_secure_storage.h"
#include "services/net/session_keys.h"

#include <QCoroTask>
#include <QUrl>
#include <algorithm>

// The keychain entries of a session as the app keeps them, for tests that plant a session or
// check what became of one.
namespace test {

struct SessionEntries {
    QString access;
    QString refresh;
    QString currentAccount;
};

inline SessionEntries sessionEntries(const QUrl& apiUrl, qint64 account) {
    return {session_keys::access(apiUrl, account), session_keys::refresh(apiUrl, account),
            session_keys::currentAccount(apiUrl)};
}

// The entries of the session the service's next start resumes (none stored: account 0's).
inline SessionEntries resumedEntries(const InMemorySecureStorage& storage, const QUrl& apiUrl) {
    const QString account = storage.value(session_keys::currentAccount(apiUrl)).value_or(QStringLiteral("0"));
    return sessionEntries(apiUrl, account.toLongLong());
}

// A stored session that the service's next start resumes.
inline void plantSession(InMemorySecureStorage& storage, const QUrl& apiUrl, qint64 account,
                         const QString& access, const std::optional<QString>& refresh) {
    const SessionEntries entries = sessionEntries(apiUrl, account);
    storage.setValue(entries.access, access);
    if (refresh)
        storage.setValue(entries.refresh, *refresh);
    storage.setValue(entries.currentAccount, QString::number(account));
}

// A session kept in a real keychain, as a sign-in there keeps it. The arguments are references
// (awaited within the caller's full expression): GCC 12 destroys a temporary passed by value into a
// coroutine twice.
inline QCoro::Task<> keepSession(SecureStorage& storage, const QUrl& apiUrl, qint64 account,
                                 const QString& access, const QString& refresh) {
    const SessionEntries entries = sessionEntries(apiUrl, account);
    co_await storage.write(entries.access, access);
    co_await storage.write(entries.refresh, refresh);
    co_await storage.write(entries.currentAccount, QString::number(account));
}

// Removes the session the service's next start would resume from a real keychain.
inline QCoro::Task<> forgetResumedSession(SecureStorage& storage, const QUrl& apiUrl) {
    const QString pointer = session_keys::currentAccount(apiUrl);
    const std::optional<QString> account = co_await storage.read(pointer);
    if (!account)
        co_return;
    const SessionEntries entries = sessionEntries(apiUrl, account->toLongLong());
    co_await storage.remove(entries.access);
    co_await storage.remove(entries.refresh);
    co_await storage.remove(pointer);
}

// Whether any token of any session is left in `storage`.
inline bool holdsAnyToken(const InMemorySecureStorage& storage) {
    const QList<QString> keys = storage.values().keys();
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) {
        return key.startsWith(QLatin1String("brenu_access")) ||
               key.startsWith(QLatin1String("brenu_refresh"));
    });
}

} // namespace test
