// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QString>

// A change made here met a record that another device changed meanwhile (the service said 412).
// Field by field, against the record the change was made on (`base`):
//  - a field only this device changed is sent again (`resend`);
//  - a field only the other device changed is kept, as it is not sent;
//  - a field both changed, to different values, keeps the service's value, and the user's value
//    goes to `mine`, for the "Changed on another device" notice that offers it back.
// A field both changed to the same value is settled and sent no more.
struct FieldMerge {
    QJsonObject resend;
    QJsonObject mine;
};
FieldMerge mergeFields(const QString& kind, const QJsonObject& base, const QJsonObject& theirs,
                       const QJsonObject& changed);
