// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"
#include "models/records/calendar_event.h"
#include "models/records/todo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AuthProvider;
class EventStore;
class TodoProvider;

// What every planner surface draws from: the tasks on show, the calendar events, the user's first
// weekday and weekend choice, and the clock. The week view and the immersive timeline each keep
// their own period and their own refresh pace, but both build their plan and read "now" here, so
// they can never disagree about what is planned or what day it is.
class PlanSource : public QObject {
    Q_OBJECT

public:
    // Follows the app's stores: `changed` fires whenever either of them does.
    PlanSource(AuthProvider* auth, TodoProvider* todos, EventStore* events, QObject* parent = nullptr);
    // Nothing planned until setInputs; for tests and benchmarks.
    explicit PlanSource(QObject* parent = nullptr);

    // Fixed inputs in place of the stores.
    void setInputs(QList<Todo> todos, QList<CalendarEvent> events, int weekStartsOn, bool showWeekend);
    // A fixed clock in place of the system's.
    void setClock(std::function<QDateTime()> clock);

    QDateTime now() const;
    int weekStartsOn() const;
    bool showWeekend() const;

    // The first day of the period (one day, or the user's week) that contains `when`.
    QDateTime periodStart(const QDateTime& when, bool singleDay) const;
    // The plan of the period from `start` as it stands at `now`.
    WeekPlan plan(const QDateTime& start, bool singleDay, const QDateTime& now) const;

signals:
    // The tasks, the events or the week settings changed.
    void changed();

private:
    QPointer<AuthProvider> m_auth;
    QPointer<TodoProvider> m_store;
    QPointer<EventStore> m_events;
    struct FixedInputs {
        QList<Todo> todos;
        QList<CalendarEvent> events;
        int weekStartsOn = 1;
        bool showWeekend = false;
    };
    std::optional<FixedInputs> m_fixed;
    std::function<QDateTime()> m_clock;
};
