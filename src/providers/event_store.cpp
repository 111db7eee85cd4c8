// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/event_store.h"

#include "models/records/optional_variant.h"
#include "models/records/parse_exception.h"
#include "services/sync/sync_engine.h"

#include <algorithm>

// Keeps the events that touch the range asked for last and reads them anew from the copy.
// loadEvents sets the range and always announces; showCopy repeats the reading for the same range
// and announces only a difference. The coroutine finishes without waiting for anything.
QCoro::Task<> EventStore::loadEvents(QDateTime from, QDateTime to) {
    m_from = std::move(from);
    m_to = std::move(to);
    // Asked for, they are announced even when they are the same.
    m_events = eventsOfTheDays();
    emit eventsChanged();
    co_return;
}

void EventStore::showCopy() {
    QList<CalendarEvent> events = eventsOfTheDays();
    if (events == m_events)
        return;
    m_events = std::move(events);
    emit eventsChanged();
}

QList<CalendarEvent> EventStore::eventsOfTheDays() const {
    QList<CalendarEvent> events;
    // Until a range has been asked for, or without an engine, the list is empty.
    if (sync() && m_from.isValid()) {
        for (const QJsonObject& json : sync()->store()->records(QStringLiteral("event"))) {
            try {
                const CalendarEvent event = CalendarEvent::fromJson(json);
                // Overlap is enough: for Monday 00:00 to Tuesday 00:00, an event from Sunday 23:00
                // to Monday 01:00 is kept, and one starting Tuesday 00:00 is not.
                if (event.endsAt() >= m_from && event.startsAt() < m_to)
                    events.append(event);
            } catch (const ParseException&) {
            }
        }
    }
    std::sort(events.begin(), events.end(),
              [](const CalendarEvent& a, const CalendarEvent& b) { return a.startsAt() < b.startsAt(); });
    return events;
}

QVariantList EventStore::eventList() const {
    return variantList(m_events);
}
