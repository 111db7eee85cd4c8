// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/account_edit_controller.h"

#include "providers/auth_provider.h"
#include "services/net/failure_sentence.h"

void AccountEditController::prepare() {
    const std::optional<User> user = m_auth ? m_auth->user() : std::nullopt;
    m_name = user ? user->name() : QString();
    m_username = user ? user->username() : QString();
    m_email = user ? user->email() : QString();
    m_saving = false;
    m_error.clear();
    emit fieldsChanged();
    emit stateChanged();
}

QString AccountEditController::_readable(const QString& failure) {
    // The match is case-sensitive and tests "email" first, so a text with both words gets the
    // email sentence. A text with neither gets the connection sentence.
    if (failure.contains(QStringLiteral("email")))
        return QStringLiteral("That email is already in use.");
    if (failure.contains(QStringLiteral("username")))
        return QStringLiteral("That username is taken.");
    return QStringLiteral("Could not save your changes. Check your connection.");
}

void AccountEditController::save() {
    if (!m_auth || m_saving)
        return;
    m_saving = true;
    m_error.clear();
    emit stateChanged();
    ProfileChanges changes;
    changes.name = m_name.trimmed();
    changes.username = m_username.trimmed();
    changes.email = m_email.trimmed();
    [](QPointer<AccountEditController> self, QPointer<AuthProvider> auth,
       ProfileChanges changes) -> QCoro::Task<> {
        QString failure;
        bool failed = true;
        try {
            co_await auth->updateProfile(changes);
            failed = false;
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"Saving the profile");
        }
        if (!self)
            co_return;
        if (failed) {
            self->m_saving = false;
            self->m_error = _readable(failure);
            emit self->stateChanged();
            co_return;
        }
        emit self->saved();
    }(this, m_auth, changes);
}
