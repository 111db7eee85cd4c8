// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app_password.h"

#include "iso_date_time.h"
#include "json_reader.h"

// Builds the record from one JSON object, with id, name and creation time required and the last
// use optional.
AppPassword AppPassword::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "app password");
    AppPassword password;
    password.m_id = reader.requiredInt("id");
    password.m_name = reader.requiredText("name");
    password.m_createdAt = parseIsoDateTime(reader.requiredText("created_at"));
    if (!password.m_createdAt.isValid())
        reader.fail("created_at", "a date-time");
    // An absent text leaves the default invalid QDateTime, which is how callers recognise a
    // password that was never used.
    if (const auto used = reader.optionalText("last_used_at"))
        password.m_lastUsedAt = parseIsoDateTime(*used);
    return password;
}
