// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/app_password.h"
#include "providers/keyed_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppPasswordStore;
class Clipboard;

// "App passwords" in the account settings: the passwords CalDAV clients (a phone's task app, a
// mail client, vdirsyncer) sign in with, so the account password never goes into them. A new
// password is handed out once, through `created`; the list holds only names and dates.
class AppPasswordsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One map per password, the newest first: id, name, detail ("Made Dec 2 · Never used").
    Q_PROPERTY(KeyedListModel* passwords READ passwords CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The address a CalDAV client is pointed at.
    Q_PROPERTY(QString serverAddress READ serverAddress CONSTANT)

public:
    explicit AppPasswordsController(QObject* parent = nullptr);
    // For tests: the client to ask and the clipboard to copy to.
    AppPasswordsController(AppPasswordStore* passwords, Clipboard* clipboard, QObject* parent = nullptr);

    // One row per password, following every change.
    KeyedListModel* passwords() const { return m_rows; }
    QList<AppPassword> records() const { return m_passwords; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString serverAddress() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void create(const QString& name);
    Q_INVOKABLE void revoke(int id);
    // Puts the text (the address, or a new password the user asked to copy) on the clipboard.
    Q_INVOKABLE void copy(const QString& text);

    // The same, for callers that wait.
    QCoro::Task<> loadNow();
    QCoro::Task<> createNow(QString name);
    QCoro::Task<> revokeNow(int id);

signals:
    void changed();
    // The one time a password is shown: the dialog that receives it keeps it nowhere else.
    void created(const QString& name, const QString& password);
    void revoked(const QString& name);

private:
    QVariantList passwordRows() const;
    void finish(const QString& failure);

    AppPasswordStore* m_passwordStore = nullptr;
    Clipboard* m_clipboard = nullptr;
    QList<AppPassword> m_passwords;
    KeyedListModel* m_rows;
    bool m_loading = false;
    bool m_busy = false;
    QString m_error;
};

// "Made Dec 2 · Last used today at 3:04 PM", as seen at `now`.
QString appPasswordDetail(const AppPassword& password, const QDateTime& now);
