// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/auth_provider.h"

#include "platform/log_categories.h"
#include "platform/secure_storage.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/server_discovery.h"
#include "services/sync/local_accounts.h"

#include <QPointer>
#include <algorithm>
#include <exception>

// Holds who is signed in as a status, an optional user and a busy flag, and announces changes
// through changed(). A start goes from bootstrap() to checkAccount(), while login() and
// registerAccount() share _run(); these paths meet in enterSignedIn(). An unanswered check arms
// m_recheck, which calls checkAccount() again later. Sign-out, a refused session and leaving for
// another account all clear the user and set Unauthenticated, which a check still waiting for its
// answer reads as a reason to stop.
AuthProvider::AuthProvider(ApiClient* api, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_service(api) {
    connect(m_api, &ApiClient::sessionRefused, this, &AuthProvider::endSession);
    // Single shot, because a failed check arms the next one itself with a longer delay.
    m_recheck.setSingleShot(true);
    connect(&m_recheck, &QTimer::timeout, this, [this] { checkAccount(); });
}

QCoro::Task<> AuthProvider::bootstrap() {
    co_await m_api->loadTokens();
    if (!m_api->access() || !m_api->refresh()) {
        m_status = AuthStatus::Unauthenticated;
        emit changed();
        co_return;
    }
    // The list this account left shows while the service is asked; a refusal still signs out.
    // Only when the session is known to be that account's: a change made in the moment before
    // the answer must go to the account whose tokens send it.
    const std::optional<User> known = local_accounts::rememberedProfile(m_api->apiUrl());
    // When this shows the remembered user, checkAccount() below finds the status Authenticated
    // already and does not send signingIn a second time.
    if (known && m_api->sessionAccount() == known->id()) {
        m_user = known;
        enterSignedIn();
    }
    co_await checkAccount();
}

QCoro::Task<> AuthProvider::checkAccount() {
    // The provider may be destroyed while the question is out, so `self` has to be tested before
    // any member is read after the wait.
    QPointer<AuthProvider> self(this);
    std::optional<User> user;
    try {
        user = co_await m_service.me();
    } catch (const std::exception& error) {
        qCDebug(lcStore).noquote() << "Session check failed:" << error.what();
    }
    // A sign-out, or the service ending the session, while the question was out decides.
    if (!self || m_status == AuthStatus::Unauthenticated)
        co_return;
    // No answer and no refresh token left means there is no session to keep, so this ends it
    // instead of retrying.
    if (!user && !m_api->refresh()) {
        endSession();
        co_return;
    }
    if (user) {
        m_failedChecks = 0;
        m_user = user;
    } else {
        // Being offline is no reason to sign out: the stored session stays until the service
        // itself refuses it. Asked again after 2, 4, 8 ... seconds, then every minute.
        m_recheck.start(std::min(60000, 2000 << std::min(m_failedChecks++, 5)));
    }
    // The first check signs in even without an answer, leaving the user empty. Later ones announce
    // a change when an account arrived; a failed retry stays silent.
    if (m_status != AuthStatus::Authenticated)
        enterSignedIn();
    else if (user)
        emit changed();
}

QString AuthProvider::server() const {
    return server_discovery::shownAddress(m_api->apiUrl());
}

bool AuthProvider::signedInHereBefore() const {
    return local_accounts::lastServer().has_value();
}

QString AuthProvider::refusalOfServer(const QString& typed) {
    QString refusal;
    server_discovery::readAddress(typed, &refusal);
    return refusal;
}

QCoro::Task<> AuthProvider::useServer(QString typed, bool signingUp) {
    QString refusal;
    const std::optional<server_discovery::ServerAddress> address =
        server_discovery::readAddress(typed, &refusal);
    // Thrown before busy is set, so there is no state to put back.
    if (!address)
        throw ApiException(refusal);
    QPointer<AuthProvider> self(this);
    m_busy = true;
    emit changed();
    // The failure is held rather than thrown on the spot, since busy must be cleared and announced
    // first.
    std::exception_ptr failure;
    server_discovery::ServerDescription description;
    try {
        const server_discovery::ServerAddress asked = *address;
        description = co_await server_discovery::describe(asked);
        if (signingUp && !description.signUpOpen)
            throw ApiException(QStringLiteral("Ask the administrator for an account."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    // Looked at after the wait, because a sign-in may have finished while the server was being
    // asked. A failure from the server itself takes precedence.
    if (!failure && m_status == AuthStatus::Authenticated)
        failure =
            std::make_exception_ptr(ApiException(QStringLiteral("Sign out before choosing another server.")));
    if (failure) {
        emit changed();
        std::rethrow_exception(failure);
    }
    if (description.apiUrl != m_api->apiUrl()) {
        qCDebug(lcStore).noquote() << "Talking to the server at" << description.apiUrl.toString();
        m_api->setService(description.apiUrl);
    }
    emit changed();
}

QCoro::Task<> AuthProvider::switchTo(QUrl apiUrl, qint64 account) {
    QPointer<AuthProvider> self(this);
    // A retry armed for the account before must not fire for the new one, whose waits start again
    // at 2 seconds.
    m_recheck.stop();
    m_failedChecks = 0;
    m_user.reset();
    // Unknown is needed here: after leaveForAnotherAccount() the status is Unauthenticated, and
    // checkAccount() would drop the answer for the new account as if the user had signed out.
    m_status = AuthStatus::Unknown;
    m_api->setService(apiUrl, account);
    local_accounts::rememberSignedIn(apiUrl, account);
    emit changed();
    co_await bootstrap();
    // Also reached when the service gave no answer, since checkAccount() signs in then too. A
    // missing or refused session skips it.
    if (self && m_status == AuthStatus::Authenticated)
        co_await m_api->resumeHereNextTime();
}

void AuthProvider::leaveForAnotherAccount() {
    m_recheck.stop();
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    m_api->setService(m_api->apiUrl());
    emit changed();
}

void AuthProvider::recheckAccount() {
    // The timer runs just between a failed check and the next one. An idle timer therefore means a
    // question is out, the account is known or nobody is signed in.
    if (!m_recheck.isActive())
        return;
    m_recheck.stop();
    checkAccount();
}

void AuthProvider::enterSignedIn() {
    // Listeners run while the status still has its old value; callers that know the user have
    // stored it in m_user by now.
    emit signingIn();
    m_status = AuthStatus::Authenticated;
    emit changed();
}

void AuthProvider::endSession() {
    // Several requests may be refused at once; the first signs out and the rest find nothing to
    // do.
    if (m_status == AuthStatus::Unauthenticated)
        return;
    qCDebug(lcStore) << "The service ended the session: signed out";
    m_recheck.stop();
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    emit changed();
}

QCoro::Task<> AuthProvider::_run(std::function<QCoro::Task<User>()> call) {
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    try {
        // Assigned once the call has succeeded, so an exception leaves the earlier user in place.
        m_user = co_await call();
    } catch (...) {
        failure = std::current_exception();
    }
    m_busy = false;
    if (failure) {
        emit changed();
        std::rethrow_exception(failure);
    }
    m_failedChecks = 0;
    enterSignedIn();
    checkTokenStorage();
}

void AuthProvider::checkTokenStorage() {
    SecureStorage* storage = m_api->secureStorage();
    // A notice already set doubles as the mark that it was said, so later sign-ins do not repeat
    // it.
    if (!m_storageNotice.isEmpty() || !storage || !storage->keepsInMemoryOnly())
        return;
    m_storageNotice =
        QStringLiteral("No keychain is available, so you will need to sign in again next time.");
    emit storageNoticeChanged();
}

// The call handed to _run is a named value: GCC 12 destroys a temporary passed by value into a
// coroutine twice.
QCoro::Task<> AuthProvider::login(QString email, QString password) {
    const std::function<QCoro::Task<User>()> call = [this, email, password] {
        return m_service.login(email, password);
    };
    co_await _run(call);
}

QCoro::Task<> AuthProvider::registerAccount(QString email, QString username, QString name, QString password) {
    const std::function<QCoro::Task<User>()> call = [this, email, username, name, password] {
        // The service takes name and password before username, unlike this method. All four are
        // strings, so the compiler would not notice a swap.
        return m_service.registerAccount(email, name, password, username);
    };
    co_await _run(call);
}

QCoro::Task<> AuthProvider::logout() {
    m_recheck.stop();
    // Hands back the refresh token, if there was one, so that the server can still be told after
    // the screens have changed.
    const std::optional<QString> refresh = co_await m_service.logout();
    emit signingOut();
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    emit changed();
    // After the screen has changed: offline, the server's part may take until its deadline.
    if (refresh)
        co_await m_service.endSessionOnServer(*refresh);
}

QCoro::Task<> AuthProvider::changePassword(QString current, QString fresh) {
    co_await m_service.changePassword(current, fresh);
}

QCoro::Task<> AuthProvider::logoutEverywhere() {
    // Unlike logout(), the service comes first: if it throws, the timer, user and status below are
    // not touched.
    co_await m_service.logoutEverywhere();
    m_recheck.stop();
    emit signingOut();
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    emit changed();
}

QCoro::Task<bool> AuthProvider::requestEmailConfirmation() {
    QPointer<AuthProvider> self(this);
    const bool confirmed = co_await m_service.requestEmailConfirmation();
    if (confirmed && self) {
        User user = co_await m_service.me();
        // Tested again because the second request is another wait during which the provider may go
        // away.
        if (self) {
            m_user = std::move(user);
            emit changed();
        }
    }
    co_return confirmed;
}

void AuthProvider::requestLogout() {
    // The dropped task runs on: a QCoro task starts when called and does not need to be awaited.
    logout();
}

QCoro::Task<> AuthProvider::updateProfile(ProfileChanges changes) {
    m_user = co_await m_service.updateProfile(changes);
    emit changed();
}
