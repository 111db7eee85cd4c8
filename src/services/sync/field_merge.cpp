// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/field_merge.h"

#include "services/sync/local_edits.h"

// Sorts each changed field by comparing three values: the one the change was made on, the
// service's current one and the user's. Fields that already agree with the service drop out, and
// the rest go to exactly one of the two result objects. Qualifiers are held back until the end,
// because they have to follow their field to whichever side it went.
FieldMerge mergeFields(const QString& kind, const QJsonObject& base, const QJsonObject& theirs,
                       const QJsonObject& changed) {
    FieldMerge merge;
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        const QString& field = it.key();
        if (field == u"occurrence" || field == u"time_zone")
            continue; // they go with the field they qualify, below
        const QJsonValue before = recordValueOf(kind, base, field);
        const QJsonValue now = recordValueOf(kind, theirs, field);
        // Tested first: with base A and both sides now B, the next test would see a change by the
        // other device and report a conflict.
        if (sameFieldValue(field, now, it.value()))
            continue;
        // With base A and the user's B, a service value still at A means resend; a service value
        // of C puts B in `mine`.
        if (sameFieldValue(field, before, now))
            merge.resend.insert(field, it.value());
        else
            merge.mine.insert(field, it.value());
    }
    // A tick names the occurrence it completes; a repeat rule its zone.
    const auto carry = [&](const QString& qualifier, const QString& field) {
        // A qualifier whose field was settled or not changed matches neither test and is left out.
        if (changed.contains(qualifier) && merge.resend.contains(field))
            merge.resend.insert(qualifier, changed.value(qualifier));
        if (changed.contains(qualifier) && merge.mine.contains(field))
            merge.mine.insert(qualifier, changed.value(qualifier));
    };
    carry(QStringLiteral("occurrence"), QStringLiteral("completed"));
    carry(QStringLiteral("time_zone"), QStringLiteral("recurrence"));
    return merge;
}
