// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

// A busy block from one of the user's calendar feeds, shown beside the tasks in the planner.
class CalendarEvent {
    Q_GADGET
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QDateTime startsAt READ startsAt CONSTANT)
    Q_PROPERTY(QDateTime endsAt READ endsAt CONSTANT)
    Q_PROPERTY(QString colourHex READ colourHex CONSTANT)
    Q_PROPERTY(QString colour READ colourName CONSTANT)
    Q_PROPERTY(bool allDay READ allDay CONSTANT)

public:
    CalendarEvent() = default;

    // Throws ParseException on a field of the wrong JSON type, and when "starts_at" or "ends_at"
    // is missing or not a date-time.
    static CalendarEvent fromJson(const QJsonObject& json);

    // "Busy" when the feed gave no summary or only white space.
    QString summary() const { return m_summary; }
    // Both keep the zone their text names: UTC for a text with "Z" or an offset, local time for a
    // text without. The planner turns them into local time itself.
    QDateTime startsAt() const { return m_startsAt; }
    QDateTime endsAt() const { return m_endsAt; }
    QString colourHex() const { return m_colourHex; }
    // A whole-day entry of the feed ("all_day"): it runs from one midnight to another and the
    // planner shows it in the all-day row of each day it covers instead of as a block of hours.
    bool allDay() const { return m_allDay; }
    // 0xAARRGGBB; violet 0xFF8B5CF6 when `colourHex` is not a hexadecimal number.
    quint32 colour() const;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;

private:
    QString colourName() const;

    QString m_summary = QStringLiteral("Busy");
    QDateTime m_startsAt;
    QDateTime m_endsAt;
    QString m_colourHex = QStringLiteral("#8b5cf6");
    bool m_allDay = false;
};

Q_DECLARE_METATYPE(CalendarEvent)
