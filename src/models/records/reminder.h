// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// One reminder of a task: the moment at which the user wants to be reminded, in local time.
class Reminder {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QDateTime remindAt READ remindAt CONSTANT)

public:
    Reminder() = default;

    // Throws ParseException when "id" is not an integer or "remind_at" is not a date-time text.
    static Reminder fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QDateTime remindAt() const { return m_remindAt; }

    // The name of the reminder at `index` (from 0) among `count` reminders of one task: "1st
    // reminder", "2nd reminder", ..., and "Final reminder" for the last one.
    Q_INVOKABLE static QString labelFor(int index, int count);

    friend bool operator==(const Reminder&, const Reminder&) = default;

private:
    int m_id = 0;
    QDateTime m_remindAt;
};

Q_DECLARE_METATYPE(Reminder)
