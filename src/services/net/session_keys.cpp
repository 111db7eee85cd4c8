// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/session_keys.h"

namespace session_keys {

QString serverOf(const QUrl& apiUrl) {
    const QString scheme = apiUrl.scheme().toLower();
    const int port = apiUrl.port(scheme == u"https" ? 443 : 80);
    QString path = apiUrl.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The path goes in last, so a percent sign in it is not taken for a placeholder here.
    return QStringLiteral("%1://%2:%3%4").arg(scheme, apiUrl.host().toLower()).arg(port).arg(path);
}

QString access(const QUrl& apiUrl, qint64 account) {
    return QStringLiteral("brenu_access %1 %2").arg(serverOf(apiUrl)).arg(account);
}

QString refresh(const QUrl& apiUrl, qint64 account) {
    return QStringLiteral("brenu_refresh %1 %2").arg(serverOf(apiUrl)).arg(account);
}

QString currentAccount(const QUrl& apiUrl) {
    return QStringLiteral("brenu_account %1").arg(serverOf(apiUrl));
}

} // namespace session_keys
