// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plan_source.h"

#include "models/planning/schedule_deadlines.h"
#include "models/planning/schedule_week.h"
#include "models/records/local_time.h"
#include "providers/auth_provider.h"
#include "providers/event_store.h"
#include "providers/todo_provider.h"

// Gathers the inputs of a week or day plan and passes them to buildWeek. Each getter looks at the
// fixed inputs first, then at the stores, and falls back to a default when there is neither. A
// change in a store is passed on as `changed`, and callers then ask again, since no plan is kept
// here.
PlanSource::PlanSource(AuthProvider* auth, TodoProvider* todos, EventStore* events, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_store(todos)
    , m_events(events) {
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &PlanSource::changed);
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, &PlanSource::changed);
    if (m_events)
        connect(m_events, &EventStore::eventsChanged, this, &PlanSource::changed);
}

// With no stores there is nothing to connect, and plans are built from empty lists.
PlanSource::PlanSource(QObject* parent)
    : PlanSource(nullptr, nullptr, nullptr, parent) {}

void PlanSource::setInputs(QList<Todo> todos, QList<CalendarEvent> events, int weekStartsOn,
                           bool showWeekend) {
    // Once set, these win over the stores for the rest of the object's life.
    m_fixed = FixedInputs{std::move(todos), std::move(events), weekStartsOn, showWeekend};
    emit changed();
}

void PlanSource::setClock(std::function<QDateTime()> clock) {
    // Sends no `changed`: the new clock counts from the next call of now().
    m_clock = std::move(clock);
}

QDateTime PlanSource::now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

int PlanSource::weekStartsOn() const {
    if (m_fixed)
        return m_fixed->weekStartsOn;
    const std::optional<User> user = m_auth ? m_auth->user() : std::nullopt;
    // Without a user the week starts on day 1.
    return user ? user->weekStartsOn() : 1;
}

bool PlanSource::showWeekend() const {
    if (m_fixed)
        return m_fixed->showWeekend;
    const std::optional<User> user = m_auth ? m_auth->user() : std::nullopt;
    return user ? user->showWeekend() : false;
}

QDateTime PlanSource::periodStart(const QDateTime& when, bool singleDay) const {
    // Local time comes before the date: 23:30 UTC is 01:30 the next day at UTC+2, so the period is
    // that next day.
    if (singleDay)
        return localMidnight(when.toLocalTime().date());
    return weekStartFor(when, weekStartsOn());
}

WeekPlan PlanSource::plan(const QDateTime& start, bool singleDay, const QDateTime& now) const {
    const QList<Todo> todos = m_fixed ? m_fixed->todos : (m_store ? m_store->visibleTodos() : QList<Todo>());
    const QList<CalendarEvent> events =
        m_fixed ? m_fixed->events : (m_events ? m_events->events() : QList<CalendarEvent>());
    return buildWeek(todos, start, events, now, singleDay ? 1 : 7, showWeekend());
}
