// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/desktop/settings_choices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AuthProvider;

// The settings page's logic: the signed-in account as the page shows it, the week settings saved on
// the service, the texts that follow the widget choices, the update check and the test reminder.
// The device-local choices themselves are read and set on SettingsProvider directly.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthProvider* auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY accountChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY accountChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY accountChanged)
    Q_PROPERTY(QString email READ email NOTIFY accountChanged)
    Q_PROPERTY(bool emailConfirmed READ emailConfirmed NOTIFY accountChanged)
    Q_PROPERTY(QString usernameLine READ usernameLine NOTIFY accountChanged)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn NOTIFY accountChanged)
    Q_PROPERTY(bool showWeekend READ showWeekend NOTIFY accountChanged)
    Q_PROPERTY(QString weekendSubtitle READ weekendSubtitle NOTIFY accountChanged)
    Q_PROPERTY(bool weekSaving READ weekSaving NOTIFY weekStateChanged)
    Q_PROPERTY(QString weekError READ weekError NOTIFY weekStateChanged)
    // Each choice as {value, label} (views also with description), in the order the page lists them.
    Q_PROPERTY(QVariantList themeChoices READ themeChoices CONSTANT)
    Q_PROPERTY(QVariantList viewChoices READ viewChoices CONSTANT)
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)

public:
    using QObject::QObject;

    AuthProvider* auth() const { return m_auth; }
    void setAuth(AuthProvider* auth);

    bool signedIn() const;
    QString initials() const;
    QString displayName() const;
    QString email() const;
    bool emailConfirmed() const;
    // "@name", or empty for an account without a user name.
    QString usernameLine() const;
    // 1 (Monday) when nobody is signed in.
    int weekStartsOn() const;
    bool showWeekend() const;
    QString weekendSubtitle() const;
    bool weekSaving() const { return m_weekSaving; }
    QString weekError() const { return m_weekError; }

    static QVariantList themeChoices();
    static QVariantList viewChoices();
    static QVariantList sortChoices();

    Q_INVOKABLE static QString opacityHint(int opacity);
    Q_INVOKABLE static QString sortExplanation(Choices::WidgetSort sort);

    // Week settings: only the value given is sent. Ignored while a save runs.
    Q_INVOKABLE void saveWeekStart(int weekday);
    Q_INVOKABLE void saveWeekend(bool weekend);
    // Shows "You're on the latest build." unless an update was found.
    Q_INVOKABLE void checkForUpdates();
    // Posts the test notification; a failure shows "Could not post a notification.".
    Q_INVOKABLE void sendTestReminder();

signals:
    void authChanged();
    void accountChanged();
    void weekStateChanged();
    void toastRequested(const QString& message);

private:
    void _save(std::optional<int> weekday, std::optional<bool> weekend);

    QPointer<AuthProvider> m_auth;
    bool m_weekSaving = false;
    QString m_weekError;
};
