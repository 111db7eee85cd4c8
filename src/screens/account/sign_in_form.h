// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <QCoroTask>

class AuthProvider;

// What the sign-in and sign-up forms share: the store they call, the banner sentence, the busy
// flag, and turning a failed call into the sentence the banner shows.
class SignInForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AuthProvider* auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    AuthProvider* auth() const { return m_auth; }
    void setAuth(AuthProvider* auth);
    QString error() const { return m_error; }
    bool busy() const;

    // Runs the field checks and, when they pass, the call; by the main button and Enter.
    Q_INVOKABLE void submit();

signals:
    void authChanged();
    void errorChanged();
    void busyChanged();
    // The call went through; the gate beneath now shows the signed-in screen.
    void succeeded();

protected:
    // Shows each failing field's sentence; true when every field passed.
    virtual bool checkFields() = 0;
    virtual QCoro::Task<> call(AuthProvider* auth) = 0;

private:
    void setError(const QString& error);

    QPointer<AuthProvider> m_auth;
    QString m_error;
};
