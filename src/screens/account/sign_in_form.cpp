// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/sign_in_form.h"

#include "providers/auth_provider.h"
#include "services/net/failure_sentence.h"

void SignInForm::setAuth(AuthProvider* auth) {
    if (m_auth == auth)
        return;
    // Cuts every connection from the old store to this form, so its later changes no longer
    // announce busyChanged here.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &SignInForm::busyChanged);
    // Until setServer() is first called, the field takes the server of whichever store is set;
    // after that the typed text survives a change of store.
    if (m_auth && !m_serverTyped) {
        m_server = m_auth->server();
        emit serverChanged();
    }
    emit authChanged();
    emit busyChanged();
}

bool SignInForm::busy() const {
    return m_auth && m_auth->busy();
}

void SignInForm::setServer(const QString& server) {
    // Marked before the comparison, so setting the same text again also stops setAuth() from
    // replacing it.
    m_serverTyped = true;
    if (m_server == server)
        return;
    m_server = server;
    emit serverChanged();
}

void SignInForm::setError(const QString& error) {
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void SignInForm::submit() {
    // A second request while one runs would only race the first (a second sign-up even fails
    // with "already exists" after the first succeeded), so Enter is refused like the button.
    if (!m_auth || busy())
        return;
    const QString refusal = AuthProvider::refusalOfServer(m_server);
    if (m_serverError != refusal) {
        m_serverError = refusal;
        emit serverErrorChanged();
    }
    // Runs even when the server was refused, so a bad server and bad fields show their sentences
    // together.
    const bool fieldsPass = checkFields();
    if (!refusal.isEmpty() || !fieldsPass)
        return;
    setError(QString());
    // The pointers are parameters, not captures: parameters are copied into the coroutine's frame,
    // while captures would be gone with the temporary lambda at the first wait.
    [](QPointer<SignInForm> self, QPointer<AuthProvider> auth) -> QCoro::Task<> {
        QString failure;
        bool failed = true;
        try {
            const QString server = self->m_server;
            co_await auth->useServer(server, self->signsUp());
            if (!self || !auth)
                co_return;
            co_await self->call(auth);
            failed = false;
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"Signing in");
        }
        // The form may have been destroyed during the call.
        if (!self)
            co_return;
        if (failed)
            self->setError(failure);
        else
            emit self->succeeded();
    }(this, m_auth);
}
