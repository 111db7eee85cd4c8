// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/user.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// Where each account's local copy lives on this device, and which account last signed in to a
// service. A start without network cannot ask the service who is signed in, so it opens the copy
// of the account remembered here.
namespace local_accounts {

// One folder per service (host and port), so two services' accounts never share a copy.
QString serviceFolder(const QUrl& apiUrl);
QString accountFolder(const QUrl& apiUrl, qint64 userId);
QString profilePath(const QUrl& apiUrl, qint64 userId);

std::optional<qint64> lastSignedIn(const QUrl& apiUrl);
void rememberSignedIn(const QUrl& apiUrl, qint64 userId);
// The account as the service last described it, kept beside its copy, so that a start can show
// the account's name and list before the service has answered.
void rememberProfile(const QUrl& apiUrl, const User& user);
// The profile of the account that last signed in, when both are still here and agree.
std::optional<User> rememberedProfile(const QUrl& apiUrl);
// Removes the account's copy and the mark: after a sign-out nothing of the account stays on the
// device. False when something could not be removed (it is logged).
bool forget(const QUrl& apiUrl, qint64 userId);

// An account signed in on this device: the service it lives on and its number there.
struct SignedInAccount {
    QUrl apiUrl;
    qint64 id = 0;
    bool operator==(const SignedInAccount& other) const;
};

// Every account signed in here, in the order they were added; the app switches between them.
QList<SignedInAccount> signedInAccounts();
// The account's key where one text names it (its reminders, the account menu's rows).
QString keyOf(const SignedInAccount& account);
// The signed-in account with that key, if it still is.
std::optional<SignedInAccount> signedInByKey(const QString& key);
// The account as the service last described it, kept beside its copy.
std::optional<User> profileOf(const SignedInAccount& account);
void addSignedIn(const SignedInAccount& account);
void removeSignedIn(const SignedInAccount& account);

// The service the last sign-in went to, where a start without a chosen address begins: a user of
// their own server is not sent back to the build's. Empty before the first sign-in.
std::optional<QUrl> lastServer();
void rememberServer(const QUrl& apiUrl);
// For a run given no address (no --api-base, no BRENU_API_BASE): the last server, where there is
// one, instead of the build's.
void resumeLastServer();

} // namespace local_accounts
