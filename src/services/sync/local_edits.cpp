// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/local_edits.h"

#include "models/records/iso_date_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>
#include <algorithm>

namespace {

const QString todoKind = QStringLiteral("todo");

// Any number other than 1 and 3 is Medium, including the 0 that toInt() gives for a value that is
// not a number.
QString priorityLabel(int priority) {
    switch (priority) {
    case 1:
        return QStringLiteral("Low");
    case 3:
        return QStringLiteral("High");
    default:
        return QStringLiteral("Medium");
    }
}

// Moments as UTC milliseconds, sorted: the order and spelling of reminders do not matter.
QList<qint64> moments(const QJsonValue& list) {
    QList<qint64> found;
    for (const QJsonValue& item : list.toArray())
        found.append(parseIsoDateTime(item.toString()).toMSecsSinceEpoch());
    std::sort(found.begin(), found.end());
    return found;
}

QJsonArray remindersFrom(const QJsonValue& times) {
    QJsonArray reminders;
    // Each reminder gets id 0, since an update body names only the moments.
    for (const QJsonValue& time : times.toArray())
        reminders.append(QJsonObject{{QStringLiteral("id"), 0}, {QStringLiteral("remind_at"), time}});
    return reminders;
}

} // namespace

QJsonObject withFieldsApplied(const QString& kind, QJsonObject record, const QJsonObject& fields) {
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QString& field = it.key();
        if (kind == todoKind && field == u"reminder_times") {
            record.insert(QStringLiteral("reminders"), remindersFrom(it.value()));
        } else if (kind == todoKind && field == u"occurrence") {
            continue; // says which occurrence a tick completes; no field of its own
        } else {
            record.insert(field, it.value());
            // The record holds the label beside the number, so both change together: priority 3
            // also writes High.
            if (kind == todoKind && field == u"priority")
                record.insert(QStringLiteral("priority_label"), priorityLabel(it.value().toInt()));
        }
    }
    return record;
}

QJsonValue recordValueOf(const QString& kind, const QJsonObject& record, const QString& field) {
    if (kind == todoKind && field == u"reminder_times") {
        QJsonArray times;
        for (const QJsonValue& reminder : record.value(QStringLiteral("reminders")).toArray())
            times.append(reminder.toObject().value(QStringLiteral("remind_at")));
        return times;
    }
    return record.value(field);
}

bool sameFieldValue(const QString& field, const QJsonValue& a, const QJsonValue& b) {
    if (field == u"reminder_times")
        return moments(a) == moments(b);
    // Only hours and minutes count. When one side is null, the plain comparison at the end
    // decides.
    if (field == u"due_time" && a.isString() && b.isString())
        return a.toString().left(5) == b.toString().left(5);
    // Letter case does not matter: "#FF8800" equals "#ff8800".
    if (field == u"color" && a.isString() && b.isString())
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}
