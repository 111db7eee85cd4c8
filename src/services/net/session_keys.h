// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// The names of a session's entries in the keychain. Each server's sessions are kept apart, and
// each account's on one server too, so a token only ever goes back to the server that issued it:
//   "brenu_access <server> <account>", "brenu_refresh <server> <account>" — the tokens;
//   "brenu_account <server>" — the account whose session that server's start resumes.
// The single entries of earlier versions ("brenu_access", "brenu_refresh", "brenu_account") belong
// to the build's default server and move to its names when read.
namespace session_keys {

// The service's base address as a key: scheme, host and port in lower case, the path kept
// (one host may serve two services under different paths), no trailing slash.
QString serverOf(const QUrl& apiUrl);

QString access(const QUrl& apiUrl, qint64 account);
QString refresh(const QUrl& apiUrl, qint64 account);
QString currentAccount(const QUrl& apiUrl);

inline const QString legacyAccess = QStringLiteral("brenu_access");
inline const QString legacyRefresh = QStringLiteral("brenu_refresh");
inline const QString legacyAccount = QStringLiteral("brenu_account");

} // namespace session_keys
