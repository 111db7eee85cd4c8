// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthProvider;

// The "Edit account" dialog: the three fields, the saving flag and the sentence of a failed save.
class AccountEditController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider* auth MEMBER m_auth NOTIFY authChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    using QObject::QObject;

    bool saving() const { return m_saving; }
    QString error() const { return m_error; }

    // Fills the fields from the signed-in account and clears the error.
    Q_INVOKABLE void prepare();
    // Sends the three fields without surrounding white space; `saved` follows on success.
    Q_INVOKABLE void save();

    // The sentence for a failed save, from the failure's text.
    Q_INVOKABLE static QString _readable(const QString& failure);

signals:
    void authChanged();
    void fieldsChanged();
    void stateChanged();
    void saved();

private:
    QPointer<AuthProvider> m_auth;
    QString m_name;
    QString m_username;
    QString m_email;
    bool m_saving = false;
    QString m_error;
};
