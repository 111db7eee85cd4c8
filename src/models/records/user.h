// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// The signed-in account as the service describes it. Immutable; replaced by the next answer.
class User {
    Q_GADGET
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn CONSTANT)
    Q_PROPERTY(bool showWeekend READ showWeekend CONSTANT)
    Q_PROPERTY(bool emailConfirmed READ emailConfirmed CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString initials READ initials CONSTANT)

public:
    User() = default;

    // Throws ParseException when "id" is not an integer or a field has the wrong JSON type.
    static User fromJson(const QJsonObject& json);
    // The service's shape again, which fromJson reads back to an equal User.
    QJsonObject toJson() const;

    // The service's number for the account: which local copy is its own.
    int id() const { return m_id; }
    QString email() const { return m_email; }
    QString username() const { return m_username; }
    QString name() const { return m_name; }
    // 1 (Monday) to 7 (Sunday); the service counts from 0, so its number is shifted by one.
    int weekStartsOn() const { return m_weekStartsOn; }
    bool showWeekend() const { return m_showWeekend; }
    // The owner has followed the confirmation link (or the administrator confirmed the address):
    // only then do shares waiting for the address reach the account. True when the service does
    // not say.
    bool emailConfirmed() const { return m_emailConfirmed; }

    // The name when set, else the user name, else the e-mail address.
    QString displayName() const;
    // The first two characters of the display name once surrounding spaces are removed, upper-cased.
    QString initials() const;

    friend bool operator==(const User&, const User&) = default;

private:
    int m_id = 0;
    QString m_email;
    QString m_username;
    QString m_name;
    int m_weekStartsOn = 1;
    bool m_showWeekend = false;
    bool m_emailConfirmed = true;
};

Q_DECLARE_METATYPE(User)
