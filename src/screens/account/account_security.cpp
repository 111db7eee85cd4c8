// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/account_security.h"

#include "platform/log_categories.h"
#include "providers/auth_provider.h"
#include "screens/common/reported_request.h"

#include <QCoroTask>
#include <functional>
#include <memory>

void AccountSecurity::changePassword(const QString& current, const QString& fresh) {
    if (!m_auth || m_busy)
        return;
    if (current.isEmpty()) {
        finish(QStringLiteral("Enter your current password."));
        return;
    }
    // The length is counted in UTF-16 units without trimming, so 7 are refused here without a
    // request and 8 go on to the store.
    if (fresh.size() < 8) {
        finish(QStringLiteral("Use at least 8 characters for the password."));
        return;
    }
    const QPointer<AuthProvider> auth = m_auth;
    const std::function<QCoro::Task<>()> call = [auth, current, fresh]() -> QCoro::Task<> {
        co_await auth->changePassword(current, fresh);
    };
    start(call, [this] { emit passwordChanged(); });
}

void AccountSecurity::signOutEverywhere() {
    if (!m_auth || m_busy)
        return;
    const QPointer<AuthProvider> auth = m_auth;
    const std::function<QCoro::Task<>()> call = [auth]() -> QCoro::Task<> {
        co_await auth->logoutEverywhere();
    };
    start(call, {});
}

void AccountSecurity::sendConfirmationLink() {
    if (!m_auth || m_busy)
        return;
    const QPointer<AuthProvider> auth = m_auth;
    // The coroutine writes this flag and the success callback reads it after this method has
    // returned, so both share it on the heap instead of referring to a local.
    const auto alreadyConfirmed = std::make_shared<bool>(false);
    const std::function<QCoro::Task<>()> call = [auth, alreadyConfirmed]() -> QCoro::Task<> {
        *alreadyConfirmed = co_await auth->requestEmailConfirmation();
    };
    start(call, [this, alreadyConfirmed] {
        if (!*alreadyConfirmed)
            emit confirmationLinkSent();
    });
}

void AccountSecurity::start(const std::function<QCoro::Task<>()>& call,
                            const std::function<void()>& succeeded) {
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    // Named values only: GCC 12 mishandles temporaries passed into a coroutine.
    const QPointer<QObject> self(this);
    const std::function<void(const QString&)> done = [this, succeeded](const QString& failure) {
        finish(failure);
        if (failure.isEmpty() && succeeded)
            succeeded();
    };
    const QString attempt = QStringLiteral("Changing the account");
    runReporting(self, attempt, call, done);
}

void AccountSecurity::clearError() {
    m_error.clear();
    emit stateChanged();
}

void AccountSecurity::finish(const QString& failure) {
    if (!failure.isEmpty())
        qCDebug(lcApp).noquote() << "Account security request failed:" << failure;
    m_busy = false;
    m_error = failure;
    emit stateChanged();
}
