// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/user.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

// The fields of a profile change; only those that are set are sent.
struct ProfileChanges {
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<bool> showWeekend;
    std::optional<QString> username;
    std::optional<int> weekStartsOn; // 1 (Monday) to 7 (Sunday)
};

// The account endpoints. Stateless: the tokens live in the ApiClient.
class AuthService {
public:
    explicit AuthService(ApiClient* api)
        : m_api(api) {}

    // `email` is whatever the user typed as account name: an address or a user name.
    QCoro::Task<User> login(QString email, QString password);
    QCoro::Task<User> registerAccount(QString email, QString name, QString password, QString username);
    QCoro::Task<User> me();
    QCoro::Task<User> updateProfile(ProfileChanges changes);
    // Forgets the tokens on this device; the service is not told.
    // Forgets the session on this device at once; returns the refresh token it held, for
    // endSessionOnServer.
    QCoro::Task<std::optional<QString>> logout();
    // Revokes `refresh` on the service, so a copy of it is worth nothing. A failure (offline, say)
    // is logged and never thrown: the session has ended here either way.
    QCoro::Task<> endSessionOnServer(QString refresh);
    // Changes the password; every other session of the account ends, and this one goes on with the
    // new tokens the service answers with. Throws ApiException with the service's sentence.
    QCoro::Task<> changePassword(QString current, QString fresh);
    // Ends every session of the account on the service, then this one here. Throws when the
    // service could not be told: signed in elsewhere, the user must not believe otherwise.
    QCoro::Task<> logoutEverywhere();
    // Has the service mail a new confirmation link to the account's address. True when the address
    // turns out to be confirmed already (no mail then).
    QCoro::Task<bool> requestEmailConfirmation();

private:
    QCoro::Task<User> storeSession(QJsonValue answer);
    // Keeps the "access" and "refresh" tokens of an answer; throws ParseException naming `answerKind`
    // when it carries none.
    QCoro::Task<> keepTokensOf(QJsonValue answer, QString answerKind);

    ApiClient* m_api;
};
