// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace QCoro {
template <typename T> class Task;
}

class AuthProvider;

// "Change password", "Sign out everywhere" and "Send confirmation link" of the account settings:
// one request at a time, and the sentence of a failed one.
class AccountSecurity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider* auth MEMBER m_auth NOTIFY authChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    // Checks the new password here first (the same rule as the service's); `passwordChanged`
    // follows on success.
    Q_INVOKABLE void changePassword(const QString& current, const QString& fresh);
    Q_INVOKABLE void signOutEverywhere();
    // `confirmationLinkSent` follows when a link went out (not when the address was confirmed).
    Q_INVOKABLE void sendConfirmationLink();
    Q_INVOKABLE void clearError();

signals:
    void authChanged();
    void stateChanged();
    void passwordChanged();
    void confirmationLinkSent();

private:
    // Runs `call` as the one request under way; `succeeded` follows when it did.
    void start(const std::function<QCoro::Task<>()>& call, const std::function<void()>& succeeded);
    void finish(const QString& failure);

    QPointer<AuthProvider> m_auth;
    bool m_busy = false;
    QString m_error;
};
