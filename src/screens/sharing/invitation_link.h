// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class InvitationStore;

// "Join with a link" in the account settings: the invitation link someone sent, pasted in, makes
// the invitation this account's, whatever address it was sent to.
class InvitationLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    explicit InvitationLink(QObject* parent = nullptr);
    // For tests: the store the invitation joins.
    explicit InvitationLink(InvitationStore* store, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    // `joined` follows once the invitation is in the store's list, waiting for an answer.
    Q_INVOKABLE void join(const QString& link);

signals:
    void stateChanged();
    void joined();

private:
    void finish(const QString& failure);

    QPointer<InvitationStore> m_store;
    bool m_busy = false;
    QString m_error;
};
