// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/app_password.h"

#include <QCoroTask>
#include <QList>

class ApiClient;

// The app password endpoints: the account's passwords for CalDAV clients, making one (answered
// once with its secret) and revoking one. Stateless besides the client; it catches nothing.
class AppPasswordService {
public:
    explicit AppPasswordService(ApiClient* api)
        : m_api(api) {}

    struct Made {
        AppPassword record;
        QString password;
    };

    QCoro::Task<QList<AppPassword>> fetchAppPasswords();
    QCoro::Task<Made> createAppPassword(QString name);
    QCoro::Task<> revokeAppPassword(int id);

private:
    ApiClient* m_api;
};
