// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_now.h"
#include "models/planning/schedule_week.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

// A realistic load: tasks due over three weeks around the planned week (most with a time and an
// estimate, some undated or done) and calendar events over the same weeks.
namespace {

// Fixed dates keep the load independent of the day it is run. 3 March 2025 is a Monday, which puts
// `now` at Wednesday 10:00. `now` is computed from weekStart during static initialization, so it
// has to stay below it.
const QDate weekStart(2025, 3, 3);
const QDateTime now(weekStart.addDays(2), QTime(10, 0));

// The fixed seed repeats the same load on each run of a build, and the smaller list is the
// beginning of the larger one. Adding, removing or reordering a draw changes the tasks that
// follow, so times from before and after such an edit are not comparable.
QList<Todo> makeTasks(int count) {
    QRandomGenerator random(7);
    QList<Todo> todos;
    todos.reserve(count);
    for (int i = 0; i < count; ++i) {
        QJsonObject json{{"id", i + 1}, {"title", QStringLiteral("Task %1").arg(i + 1)}};
        // Nine in ten get a date. The upper bound is exclusive: offsets -7 to 13 cover 24 February
        // to 16 March.
        if (random.bounded(10) > 0)
            json.insert("due_date", weekStart.addDays(random.bounded(-7, 14)).toString(Qt::ISODate));
        // Drawn separately from the date, so some tasks have a time but no date. Times fall on
        // quarter hours from 06:00 to 21:45.
        if (random.bounded(5) > 0)
            json.insert("due_time", QTime(random.bounded(6, 22), random.bounded(4) * 15).toString(u"HH:mm"));
        if (random.bounded(3) > 0)
            json.insert("estimated_minutes", random.bounded(15, 240));
        json.insert("completed", random.bounded(8) == 0);
        todos.append(Todo::fromJson(json));
    }
    return todos;
}

QList<CalendarEvent> makeEvents(int count) {
    QRandomGenerator random(11);
    QList<CalendarEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDateTime start(weekStart.addDays(random.bounded(-7, 14)), QTime(random.bounded(0, 23), 0));
        // Lengths run from 15 to 179 minutes, so a meeting starting at 22:00 can end at 00:59 the
        // next day.
        const QDateTime end = start.addSecs(60 * random.bounded(15, 180));
        events.append(CalendarEvent::fromJson(QJsonObject{{"id", i + 1},
                                                          {"summary", "Meeting"},
                                                          {"starts_at", start.toString(Qt::ISODate)},
                                                          {"ends_at", end.toString(Qt::ISODate)}}));
    }
    return events;
}

void BM_buildWeek(benchmark::State& state) {
    const QList<Todo> todos = makeTasks(int(state.range(0)));
    // The number of events stays the same for both sizes, so the fitted complexity describes
    // growth in tasks only.
    const QList<CalendarEvent> events = makeEvents(2000);
    for (auto _ : state) {
        WeekPlan plan = buildWeek(todos, QDateTime(weekStart, QTime(0, 0)), events, now, 7, true);
        benchmark::DoNotOptimize(plan);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_buildWeek)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_nowSlices(benchmark::State& state) {
    const QList<Todo> todos = makeTasks(int(state.range(0)));
    for (auto _ : state) {
        QList<NowSlice> slices = nowSlices(todos, now);
        benchmark::DoNotOptimize(slices);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_nowSlices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The worst case for lane packing: every item of a day overlaps every other.
void BM_packDayAllOverlapping(benchmark::State& state) {
    QList<PlacedTask> items;
    const QDate day = weekStart.addDays(2);
    for (int i = 0; i < state.range(0); ++i) {
        // One due time with 300 different lengths, from 600 to 899 minutes, repeating from the
        // 301st item.
        const Todo todo = Todo::fromJson(QJsonObject{{"id", i},
                                                     {"title", "t"},
                                                     {"due_date", day.toString(Qt::ISODate)},
                                                     {"due_time", "23:00"},
                                                     {"estimated_minutes", 600 + i % 300}});
        // The result of windowFor is dereferenced unchecked, so any change to these tasks must
        // still leave each one with a window.
        items.append(PlacedTask(todo, *windowFor(todo)));
    }
    for (auto _ : state) {
        // A new copy for each pass, so packing never starts from an already packed list. QList
        // shares its data until the first write, so a deep copy made then is counted in the time.
        QList<PlacedTask> day = items;
        packDay(day);
        benchmark::DoNotOptimize(day);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_packDayAllOverlapping)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
