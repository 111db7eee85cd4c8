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

// What the sign-in and sign-up forms share: the server, the store they call, the banner sentence,
// the busy flag, and turning a failed call into the sentence the banner shows. The server is
// checked, and asked what it is, before the password goes anywhere.
class SignInForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AuthProvider* auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The server as typed; it starts as the one the app talks to now.
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString serverError READ serverError NOTIFY serverErrorChanged)

public:
    using QObject::QObject;

    AuthProvider* auth() const { return m_auth; }
    void setAuth(AuthProvider* auth);
    QString error() const { return m_error; }
    bool busy() const;
    QString server() const { return m_server; }
    void setServer(const QString& server);
    QString serverError() const { return m_serverError; }

    // Runs the field checks and, when they pass, the call; by the main button and Enter.
    Q_INVOKABLE void submit();

signals:
    void authChanged();
    void errorChanged();
    void busyChanged();
    void serverChanged();
    void serverErrorChanged();
    // The call went through; the gate beneath now shows the signed-in screen.
    void succeeded();

protected:
    // Shows each failing field's sentence; true when every field passed.
    virtual bool checkFields() = 0;
    virtual QCoro::Task<> call(AuthProvider* auth) = 0;
    // The sign-up form needs a server that takes new accounts.
    virtual bool signsUp() const { return false; }

private:
    void setError(const QString& error);

    QPointer<AuthProvider> m_auth;
    QString m_error;
    QString m_server;
    bool m_serverTyped = false;
    QString m_serverError;
};
