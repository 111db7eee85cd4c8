// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screens/account/sign_in_form.h"

// The sign-in form: account name (an address or a user name) and password.
class LoginController : public SignInForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString account MEMBER m_account NOTIFY accountChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
    Q_PROPERTY(QString accountError READ accountError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)

public:
    using SignInForm::SignInForm;

    QString accountError() const { return m_accountError; }
    QString passwordError() const { return m_passwordError; }

signals:
    void accountChanged();
    void passwordChanged();
    void fieldErrorsChanged();

protected:
    // Both sentences are worked out anew on each submit, so a corrected field loses its old one.
    // An account of only spaces fails, while a password of only spaces passes.
    bool checkFields() override;
    QCoro::Task<> call(AuthProvider* auth) override;

private:
    QString m_account;
    QString m_password;
    // An empty sentence means the field passed; checkFields() returns true only when this and
    // m_passwordError are both empty.
    QString m_accountError;
    QString m_passwordError;
};
