// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/login_controller.h"

#include "providers/auth_provider.h"

bool LoginController::checkFields() {
    m_accountError =
        m_account.trimmed().isEmpty() ? QStringLiteral("Enter your email or username") : QString();
    m_passwordError = m_password.isEmpty() ? QStringLiteral("Enter your password") : QString();
    emit fieldErrorsChanged();
    return m_accountError.isEmpty() && m_passwordError.isEmpty();
}

QCoro::Task<> LoginController::call(AuthProvider* auth) {
    // The password goes out exactly as typed: spaces can be part of it.
    // Named values only: GCC 12 destroys a temporary passed into a coroutine twice.
    const QString account = m_account.trimmed();
    const QString password = m_password;
    co_await auth->login(account, password);
}
