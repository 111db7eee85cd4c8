// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A password another app (a CalDAV client) signs in with, as the service lists it. The password
// itself is never listed: it is shown once, when it is made.
class AppPassword {
public:
    AppPassword() = default;

    // Throws ParseException on a field of the wrong type or a missing id, name or time.
    static AppPassword fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    QDateTime createdAt() const { return m_createdAt; }
    // Invalid when it was never used.
    QDateTime lastUsedAt() const { return m_lastUsedAt; }

    friend bool operator==(const AppPassword&, const AppPassword&) = default;

private:
    int m_id = 0;
    QString m_name;
    QDateTime m_createdAt;
    QDateTime m_lastUsedAt;
};
