// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/calendar_event.h"
#include "models/records/todo.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariant>
#include <optional>

// The records of a planned week: the stretch of time each task or event occupies, and the days
// with their placed items. All moments are local.

// The stretch of time a task or event occupies. For a task it ends at the deadline and is as long
// as the estimate.
class TaskWindow {
    Q_GADGET
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)
    Q_PROPERTY(int minutes READ minutes CONSTANT)
    Q_PROPERTY(bool allDay READ allDay CONSTANT)
    Q_PROPERTY(bool assumedLength READ assumedLength CONSTANT)

public:
    TaskWindow() = default;
    TaskWindow(const QDateTime& start, const QDateTime& end, int minutes, bool allDay, bool assumedLength);
    // From the two instants in milliseconds since the epoch.
    TaskWindow(qint64 startMs, qint64 endMs, int minutes, bool allDay, bool assumedLength)
        : m_startMs(startMs)
        , m_endMs(endMs)
        , m_minutes(minutes)
        , m_allDay(allDay)
        , m_assumedLength(assumedLength) {}

    // Local time. Made on each call from the stored instant: a plan holds thousands of windows and
    // only the few on screen are ever read this way.
    QDateTime start() const;
    QDateTime end() const;
    int minutes() const { return m_minutes; }
    // The task has no due time: its window ends at 17:00 and it belongs to the day's all-day row.
    bool allDay() const { return m_allDay; }
    // The task has no estimate and got the default length; screens mark it as approximate.
    bool assumedLength() const { return m_assumedLength; }
    // The same instants in milliseconds since the epoch. Ordering and overlap use these: comparing
    // local QDateTimes asks the C library for the zone rules on every comparison.
    qint64 startMs() const { return m_startMs; }
    qint64 endMs() const { return m_endMs; }

    // start <= moment < end
    Q_INVOKABLE bool contains(const QDateTime& moment) const;
    // Whole minutes from now to the end, cut toward zero; 0 once the end has passed.
    Q_INVOKABLE int minutesLeft(const QDateTime& now) const;

private:
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    int m_minutes = 0;
    bool m_allDay = false;
    bool m_assumedLength = false;
};

// One item of a plan: a task or a calendar event, with its window and its side-by-side lane.
class PlacedTask {
    Q_GADGET
    Q_PROPERTY(QVariant todo READ todoOrNull CONSTANT)
    Q_PROPERTY(QVariant event READ eventOrNull CONSTANT)
    Q_PROPERTY(TaskWindow window READ window CONSTANT)
    Q_PROPERTY(int lane READ lane CONSTANT)
    Q_PROPERTY(int lanes READ lanes CONSTANT)

public:
    PlacedTask() = default;
    PlacedTask(Todo todo, TaskWindow window)
        : m_todo(std::move(todo))
        , m_window(std::move(window)) {}
    PlacedTask(CalendarEvent event, TaskWindow window)
        : m_event(std::move(event))
        , m_window(std::move(window)) {}

    // Exactly one of todo and event is set.
    const std::optional<Todo>& todo() const { return m_todo; }
    const std::optional<CalendarEvent>& event() const { return m_event; }
    const TaskWindow& window() const { return m_window; }
    // Zero-based column within the overlap cluster, and the cluster's number of columns.
    int lane() const { return m_lane; }
    int lanes() const { return m_lanes; }

    // Only lane packing changes an item after it is built.
    void setLane(int lane) { m_lane = lane; }
    void setLanes(int lanes) { m_lanes = lanes; }

private:
    QVariant todoOrNull() const;
    QVariant eventOrNull() const;

    std::optional<Todo> m_todo;
    std::optional<CalendarEvent> m_event;
    TaskWindow m_window;
    int m_lane = 0;
    int m_lanes = 1;
};

// One day of a plan.
class DayPlan {
    Q_GADGET
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(QVariantList timed READ timedList CONSTANT)
    Q_PROPERTY(QVariantList allDay READ allDayList CONSTANT)
    Q_PROPERTY(bool isWeekend READ isWeekend CONSTANT)

public:
    DayPlan() = default;
    DayPlan(QDateTime date, QList<PlacedTask> timed, QList<PlacedTask> allDay)
        : m_date(std::move(date))
        , m_timed(std::move(timed))
        , m_allDay(std::move(allDay)) {}

    // The local midnight that begins the day.
    QDateTime date() const { return m_date; }
    // Tasks with a due time and calendar events, sorted by start and packed into lanes.
    const QList<PlacedTask>& timed() const { return m_timed; }
    // Tasks due that day without a due time, open ones first.
    const QList<PlacedTask>& allDay() const { return m_allDay; }
    bool isWeekend() const;

private:
    QVariantList timedList() const;
    QVariantList allDayList() const;

    QDateTime m_date;
    QList<PlacedTask> m_timed;
    QList<PlacedTask> m_allDay;
};

// The result of buildWeek.
class WeekPlan {
    Q_GADGET
    Q_PROPERTY(QVariantList days READ dayList CONSTANT)
    Q_PROPERTY(QVariantList undated READ undatedList CONSTANT)
    Q_PROPERTY(int deadlines READ deadlines CONSTANT)
    Q_PROPERTY(QVariant running READ runningOrNull CONSTANT)
    Q_PROPERTY(int moreRunning READ moreRunning CONSTANT)
    Q_PROPERTY(QDateTime first READ first CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)

public:
    WeekPlan() = default;
    WeekPlan(QList<DayPlan> days, QList<Todo> undated, int deadlines, std::optional<PlacedTask> running,
             int moreRunning)
        : m_days(std::move(days))
        , m_undated(std::move(undated))
        , m_deadlines(deadlines)
        , m_running(std::move(running))
        , m_moreRunning(moreRunning) {}

    // The days on show, in date order; never empty for a built plan.
    const QList<DayPlan>& days() const { return m_days; }
    // Open tasks without a due date, in input order.
    const QList<Todo>& undated() const { return m_undated; }
    // Open tasks due within the plan's range of days, hidden days included.
    int deadlines() const { return m_deadlines; }
    // Of the items whose window contains the moment of building, the one that ends soonest.
    const std::optional<PlacedTask>& running() const { return m_running; }
    int moreRunning() const { return m_moreRunning; }

    // The first day on show, and the last day on show (not the day after it).
    QDateTime first() const;
    QDateTime end() const;

private:
    QVariantList dayList() const;
    QVariantList undatedList() const;
    QVariant runningOrNull() const;

    QList<DayPlan> m_days;
    QList<Todo> m_undated;
    int m_deadlines = 0;
    std::optional<PlacedTask> m_running;
    int m_moreRunning = 0;
};

Q_DECLARE_METATYPE(TaskWindow)
Q_DECLARE_METATYPE(PlacedTask)
Q_DECLARE_METATYPE(DayPlan)
Q_DECLARE_METATYPE(WeekPlan)
