// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screens/account/sign_in_form.h"

// The sign-up form: name (optional), user name, e-mail address and password.
class SignupController : public SignInForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY usernameChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY fieldErrorsChanged)

public:
    using SignInForm::SignInForm;

    QString usernameError() const { return m_usernameError; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }

signals:
    void nameChanged();
    void usernameChanged();
    void emailChanged();
    void passwordChanged();
    // One signal serves the three sentences; it is emitted on each check, even when none of them
    // changed.
    void fieldErrorsChanged();

protected:
    // The user name is measured after trimming, so " ab " counts as 2 characters and fails. The
    // password is measured as typed, so its spaces count towards the 8.
    bool checkFields() override;
    // Trims the address, user name and name but sends the password as typed. The name may be
    // empty, since checkFields() does not look at it.
    QCoro::Task<> call(AuthProvider* auth) override;
    bool signsUp() const override { return true; }

private:
    QString m_name;
    QString m_username;
    QString m_email;
    QString m_password;
    QString m_usernameError;
    QString m_emailError;
    QString m_passwordError;
};
