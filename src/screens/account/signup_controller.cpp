// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/signup_controller.h"

#include "providers/auth_provider.h"

bool SignupController::checkFields() {
    m_usernameError =
        m_username.trimmed().size() < 3 ? QStringLiteral("Pick a username (min 3 characters)") : QString();
    // Only the "@" is checked here; the service judges the rest and its sentence shows in the banner.
    m_emailError = m_email.contains(QLatin1Char('@')) ? QString() : QStringLiteral("Enter a valid email");
    m_passwordError = m_password.size() < 8 ? QStringLiteral("Use at least 8 characters") : QString();
    emit fieldErrorsChanged();
    return m_usernameError.isEmpty() && m_emailError.isEmpty() && m_passwordError.isEmpty();
}

QCoro::Task<> SignupController::call(AuthProvider* auth) {
    // Named values only: GCC 12 destroys a temporary passed into a coroutine twice.
    const QString email = m_email.trimmed();
    const QString username = m_username.trimmed();
    const QString name = m_name.trimmed();
    const QString password = m_password;
    co_await auth->registerAccount(email, username, name, password);
}
