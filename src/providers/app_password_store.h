// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/app_password.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ApiClient;

// The account's app passwords for CalDAV clients, kept by the service alone: listing them, making
// one (its secret is said once) and revoking one. Failures reach the caller.
class AppPasswordStore {
public:
    explicit AppPasswordStore(ApiClient* api)
        : m_api(api) {}

    struct Made {
        AppPassword record;
        QString password;
    };

    QCoro::Task<QList<AppPassword>> fetch();
    QCoro::Task<Made> create(QString name);
    QCoro::Task<> revoke(int id);
    // Where a CalDAV client finds the account: the service's /dav/ beside its /api/.
    QString calendarAddress() const;

private:
    ApiClient* m_api;
};
