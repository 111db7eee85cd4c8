// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/auth_service.h"

#include "models/records/parse_exception.h"
#include "platform/log_categories.h"
#include "services/net/api_client.h"
#include "services/net/json_body.h"

#include <QJsonObject>

namespace {

// Signs accounts in and out and edits them, by building JSON bodies, posting them through the
// ApiClient and handing the tokens of the answers back to it. login() and registerAccount() both
// end in storeSession(), which starts a new session under the account's id, while changePassword()
// goes through keepTokensOf(), which replaces the tokens of the running one. logout() ends the
// session on this device and returns the refresh token that endSessionOnServer() needs afterwards.
User userFrom(const QJsonValue& value) {
    if (!value.isObject())
        throw ParseException(QStringLiteral("Expected a user object"));
    return User::fromJson(value.toObject());
}

} // namespace

// Arguments of awaited calls are named values: GCC 12 destroys temporaries passed by value into a
// coroutine twice.
QCoro::Task<> AuthService::keepTokensOf(QJsonValue answer, QString answerKind) {
    // Indexing a QJsonValue that is no object, or lacks the key, gives Undefined, so such an
    // answer fails the isString() test. Both tokens are checked before either is saved.
    const QJsonValue access = answer[QLatin1String("access")];
    const QJsonValue refresh = answer[QLatin1String("refresh")];
    if (!access.isString() || !refresh.isString())
        throw ParseException(QStringLiteral("The %1 answer carries no tokens").arg(answerKind));
    const QString accessToken = access.toString();
    const std::optional<QString> refreshToken = refresh.toString();
    co_await m_api->saveTokens(accessToken, refreshToken);
}

QCoro::Task<User> AuthService::storeSession(QJsonValue answer) {
    const QJsonValue access = answer[QLatin1String("access")];
    const QJsonValue refresh = answer[QLatin1String("refresh")];
    if (!access.isString() || !refresh.isString())
        throw ParseException(QStringLiteral("The sign-in answer carries no tokens"));
    const QString accessToken = access.toString();
    const QString refreshToken = refresh.toString();
    // The session is kept under its account's name: with "user" unreadable, the service is asked
    // whose it is before anything is stored.
    std::optional<User> user;
    // A missing "user" is Undefined, which userFrom() refuses with a ParseException; that one
    // failure is absorbed here and leaves `user` unset.
    try {
        user = userFrom(answer[QLatin1String("user")]);
    } catch (const ParseException&) {
    }
    // The question to the service stands after the try block because C++ allows no co_await inside
    // a catch handler.
    if (!user) {
        // me() is an authenticated request, so the client must hold the new access token before it
        // is sent.
        m_api->holdTokens(accessToken, refreshToken);
        user = co_await me();
    }
    co_await m_api->startSession(accessToken, refreshToken, user->id());
    co_return *user;
}

QCoro::Task<User> AuthService::login(QString email, QString password) {
    const QByteArray body =
        JsonBody().add(QStringLiteral("email"), email).add(QStringLiteral("password"), password).toJson();
    const QString path = QStringLiteral("/auth/token/");
    const std::optional<QByteArray> payload = body;
    // `false` sends the request without a bearer token: the credentials in the body stand for
    // themselves.
    const QJsonValue answer = co_await m_api->post(path, payload, false);
    co_return co_await storeSession(answer);
}

QCoro::Task<User> AuthService::registerAccount(QString email, QString name, QString password,
                                               QString username) {
    const QByteArray body = JsonBody()
                                .add(QStringLiteral("email"), email)
                                .add(QStringLiteral("username"), username)
                                .add(QStringLiteral("name"), name)
                                .add(QStringLiteral("password"), password)
                                .toJson();
    const QString path = QStringLiteral("/auth/register/");
    const std::optional<QByteArray> payload = body;
    // Sent without a bearer token, like login(); the answer must carry tokens too, so a new
    // account is signed in at once.
    const QJsonValue answer = co_await m_api->post(path, payload, false);
    co_return co_await storeSession(answer);
}

QCoro::Task<User> AuthService::me() {
    const QString path = QStringLiteral("/auth/me/");
    const QJsonValue answer = co_await m_api->get(path);
    co_return userFrom(answer);
}

QCoro::Task<User> AuthService::updateProfile(ProfileChanges changes) {
    JsonBody body;
    // Each test asks whether the field is set, not what it holds: a showWeekend of false is still
    // sent.
    if (changes.name)
        body.add(QStringLiteral("name"), *changes.name);
    if (changes.username)
        body.add(QStringLiteral("username"), *changes.username);
    if (changes.email)
        body.add(QStringLiteral("email"), *changes.email);
    // The service counts from 0: Monday goes from 1 to 0, Sunday from 7 to 6.
    if (changes.weekStartsOn)
        body.add(QStringLiteral("week_starts_on"), *changes.weekStartsOn - 1);
    if (changes.showWeekend)
        body.add(QStringLiteral("show_weekend"), *changes.showWeekend);
    const QString path = QStringLiteral("/auth/me/");
    const QByteArray json = body.toJson();
    const QJsonValue answer = co_await m_api->patch(path, json);
    co_return userFrom(answer);
}

QCoro::Task<std::optional<QString>> AuthService::logout() {
    // Read before clearTokens(), which makes the client forget it. Empty when no session was held.
    const std::optional<QString> refresh = m_api->refresh();
    co_await m_api->clearTokens();
    co_return refresh;
}

QCoro::Task<> AuthService::endSessionOnServer(QString refresh) {
    const QByteArray body = JsonBody().add(QStringLiteral("refresh"), refresh).toJson();
    const QString path = QStringLiteral("/auth/logout/");
    const std::optional<QByteArray> payload = body;
    try {
        // Sent without a bearer token, since logout() has already dropped the access token; the
        // refresh token in the body names the session to end.
        co_await m_api->post(path, payload, false);
    } catch (const std::exception& error) {
        qCDebug(lcNet).noquote() << "Could not end the session on the server:" << error.what();
    }
}

QCoro::Task<> AuthService::changePassword(QString current, QString fresh) {
    const QByteArray body = JsonBody()
                                .add(QStringLiteral("current_password"), current)
                                .add(QStringLiteral("new_password"), fresh)
                                .toJson();
    const QString path = QStringLiteral("/auth/password/");
    const std::optional<QByteArray> payload = body;
    // Sent with the current access token. If the service refuses, the exception leaves before
    // keepTokensOf(), and the tokens held so far stay in use.
    const QJsonValue answer = co_await m_api->post(path, payload);
    const QString kind = QStringLiteral("password");
    co_await keepTokensOf(answer, kind);
}

QCoro::Task<bool> AuthService::requestEmailConfirmation() {
    const QString path = QStringLiteral("/auth/confirm-email/");
    const QJsonValue answer = co_await m_api->post(path);
    // toBool() gives false when the key is missing or is not a boolean, so an unclear answer
    // counts as not confirmed.
    co_return answer[QLatin1String("email_confirmed")].toBool();
}

QCoro::Task<> AuthService::logoutEverywhere() {
    const QString path = QStringLiteral("/auth/logout-all/");
    // The order matters: the request needs the access token that clearTokens() drops, and when it
    // throws, the session here is kept.
    co_await m_api->post(path);
    co_await m_api->clearTokens();
}
