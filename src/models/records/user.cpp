// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/user.h"
#include "models/text/visible_text.h"

#include "models/records/json_reader.h"

// Translates an account between the service's JSON object and a User, and derives the texts that
// name the account on screen. fromJson and toJson mirror each other field by field, so a key or
// shift changed in one must change in the other. Only the id is mandatory; the other fields have
// fallbacks.
User User::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "user");
    User user;
    user.m_id = reader.requiredInt("id");
    user.m_email = withoutHiddenControls(reader.textOr("email", QString()));
    user.m_username = withoutHiddenControls(reader.textOr("username", QString()));
    user.m_name = withoutHiddenControls(reader.textOr("name", QString()));
    // 0 (Monday) becomes 1 and 6 (Sunday) becomes 7; toJson takes the same 1 off again.
    user.m_weekStartsOn = reader.intOr("week_starts_on", 0) + 1;
    user.m_showWeekend = reader.boolOr("show_weekend", false);
    user.m_emailConfirmed = reader.boolOr("email_confirmed", true);
    return user;
}

QJsonObject User::toJson() const {
    return QJsonObject{{QStringLiteral("id"), m_id},
                       {QStringLiteral("email"), m_email},
                       {QStringLiteral("username"), m_username},
                       {QStringLiteral("name"), m_name},
                       {QStringLiteral("week_starts_on"), m_weekStartsOn - 1},
                       {QStringLiteral("show_weekend"), m_showWeekend},
                       {QStringLiteral("email_confirmed"), m_emailConfirmed}};
}

QString User::displayName() const {
    if (!m_name.isEmpty())
        return m_name;
    if (!m_username.isEmpty())
        return m_username;
    return m_email;
}

QString User::initials() const {
    // Trimming comes before the cut, so " Ana Lima" gives "AN", not a space and one letter.
    return displayName().trimmed().left(2).toUpper();
}
