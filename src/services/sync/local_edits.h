// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QString>

// How a change made here shows before the service has taken it: the fields of an update (as
// the service's update body names them) laid over the record (as the service's records name
// them). The service's answer replaces the result once it comes.
QJsonObject withFieldsApplied(const QString& kind, QJsonObject record, const QJsonObject& fields);

// The value a record holds for a field of an update body: most are the record's own key;
// "reminder_times" are the reminders' moments. Undefined for fields a record does not show.
QJsonValue recordValueOf(const QString& kind, const QJsonObject& record, const QString& field);

// True when the two values of `field` mean the same ("17:00" and "17:00:00", the same moment
// written two ways).
bool sameFieldValue(const QString& field, const QJsonValue& a, const QJsonValue& b);
