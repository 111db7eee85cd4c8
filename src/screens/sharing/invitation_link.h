#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TodoProvider;

// "Join with a link" in the account settings: the invitation link someone sent, pasted in, makes
// the invitation this account's, whatever address it was sent to.
class InvitationLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TodoProvider* store MEMBER m_store NOTIFY storeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    // `joined` follows once the invitation is in the store's list, waiting for an answer.
    Q_INVOKABLE void join(const QString& link);

signals:
    void storeChanged();
    void stateChanged();
    void joined();

private:
    void finish(const QString& failure);

    QPointer<TodoProvider> m_store;
    bool m_busy = false;
    QString m_error;
};
