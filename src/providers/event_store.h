// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/calendar_event.h"
#include "providers/copy_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QVariantList>

// The calendar events the planner shows, as the local copy has them: the change feed brings
// every event, and the planner asks for the days it shows. Read only.
class EventStore : public CopyStore {
    Q_OBJECT
    Q_PROPERTY(QVariantList events READ eventList NOTIFY eventsChanged)

public:
    using CopyStore::CopyStore;

    // The events of the days asked for last, by start.
    QList<CalendarEvent> events() const { return m_events; }
    // Events of the whole local days from `from` to `to`; also those the copy gets later.
    QCoro::Task<> loadEvents(QDateTime from, QDateTime to);

signals:
    void eventsChanged();

protected:
    void showCopy() override;

private:
    QVariantList eventList() const;
    QList<CalendarEvent> eventsOfTheDays() const;

    QDateTime m_from;
    QDateTime m_to;
    QList<CalendarEvent> m_events;
};
