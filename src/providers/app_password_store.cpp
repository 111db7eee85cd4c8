// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/app_password_store.h"

#include "services/net/api_client.h"
#include "services/net/app_password_service.h"

// Passes each request to an AppPasswordService made for that one call, over the shared ApiClient,
// and keeps neither the list nor a new password itself. The CalDAV address is worked out from the
// API address alone, without a request.
QCoro::Task<QList<AppPassword>> AppPasswordStore::fetch() {
    co_return co_await AppPasswordService(m_api).fetchAppPasswords();
}

QCoro::Task<AppPasswordStore::Made> AppPasswordStore::create(QString name) {
    AppPasswordService::Made made = co_await AppPasswordService(m_api).createAppPassword(std::move(name));
    co_return Made{std::move(made.record), std::move(made.password)};
}

QCoro::Task<> AppPasswordStore::revoke(int id) {
    co_await AppPasswordService(m_api).revokeAppPassword(id);
}

// The path "/tasks/api/" loses its slash, then "/api", and becomes "/tasks/dav/"; a path without
// "/api" at its end just gets "/dav/" added.
QString AppPasswordStore::calendarAddress() const {
    QUrl url = m_api->apiUrl();
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String("/api")))
        path.chop(4);
    url.setPath(path + QStringLiteral("/dav/"));
    url.setQuery(QString());
    return url.toString();
}
