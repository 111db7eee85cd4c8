// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_week.h"
#include "widgets/planner/week_grid_state.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

// The week grid's block model under a heavy week: 1,000 tasks and 2,000 calendar events, all in
// the week on show, most tasks with a time and an estimate.
namespace {

// The dates are fixed, not taken from today, so the same week is laid out whenever the benchmark
// runs: it starts on a Monday, and now, derived from weekStart and so defined after it, is
// Wednesday at 10:00.
const QDate weekStart(2025, 3, 3);
const QDateTime now(weekStart.addDays(2), QTime(10, 0));

// The fixed seed repeats the same tasks on every run of a build. Each draw advances the one
// generator, so adding, dropping or moving a draw changes the tasks that follow, and new timings
// no longer compare with old ones.
QList<Todo> makeTasks(int count) {
    QRandomGenerator random(7);
    QList<Todo> todos;
    for (int i = 0; i < count; ++i) {
        QJsonObject json{{"id", i + 1}, {"title", QStringLiteral("Task %1").arg(i + 1)}};
        // The upper bound is exclusive: offsets run from 0 to 6, so no task falls outside 3 to 9
        // March.
        json.insert("due_date", weekStart.addDays(random.bounded(0, 7)).toString(Qt::ISODate));
        // About four tasks in five get a time, on a quarter hour from 06:00 to 21:45; the estimate
        // below is drawn separately, so a task can have either one without the other.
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
    for (int i = 0; i < count; ++i) {
        // Starts fall on full hours up to 22:00 and lengths reach 179 minutes, so a late event can
        // cross midnight: 22:00 plus 179 minutes ends at 00:59 the next day.
        const QDateTime start(weekStart.addDays(random.bounded(0, 7)), QTime(random.bounded(0, 23), 0));
        const QDateTime end = start.addSecs(60 * random.bounded(15, 180));
        events.append(
            CalendarEvent::fromJson(QJsonObject{{"id", i + 1},
                                                {"summary", QStringLiteral("Meeting %1").arg(i % 40)},
                                                {"starts_at", start.toString(Qt::ISODate)},
                                                {"ends_at", end.toString(Qt::ISODate)}}));
    }
    return events;
}

// The lists are made once with the object, and build() only reads them, so repeated calls work
// from equal input.
struct HeavyWeek {
    QList<Todo> todos = makeTasks(1000);
    QList<CalendarEvent> events = makeEvents(2000);
    WeekPlan build() const {
        return buildWeek(todos, QDateTime(weekStart, QTime(0, 0)), events, now, 7, true);
    }
};

void BM_gridBlockModelBuild(benchmark::State& state) {
    const HeavyWeek week;
    const WeekPlan plan = week.build();
    int blocks = 0;
    for (auto _ : state) {
        // A new grid for each pass makes show() fill an empty model; a grid kept from the pass
        // before would already hold these blocks.
        WeekGridState grid;
        grid.setColumnWidth(140);
        grid.show(plan, now);
        blocks = grid.blocks()->count();
    }
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_gridBlockModelBuild)->Unit(benchmark::kMillisecond);

void BM_gridZoomStep(benchmark::State& state) {
    const HeavyWeek week;
    WeekGridState grid;
    grid.setColumnWidth(140);
    grid.setViewportHeight(600);
    grid.show(week.build(), now);
    double offset = 400;
    bool taller = true;
    for (auto _ : state) {
        // The factors alternate between the step and its inverse, so they cancel over two passes
        // instead of piling up. The returned offset feeds the next call, as in a continued zoom.
        offset = grid.zoom(taller ? WeekGridState::zoomStep : 1 / WeekGridState::zoomStep, 100, offset);
        taller = !taller;
    }
    state.counters["blocks"] = grid.blocks()->count();
}
BENCHMARK(BM_gridZoomStep)->Unit(benchmark::kMillisecond);

// The 30-second refresh: the plan is built again from the same tasks and events and handed over.
void BM_gridRefreshUnchanged(benchmark::State& state) {
    const HeavyWeek week;
    WeekGridState grid;
    grid.setColumnWidth(140);
    grid.show(week.build(), now);
    int touched = 0;
    // Connected after the first show(), so the filling of the model is not counted. The counter
    // adds up these three signals over all passes; a model reset would not show in it.
    QObject::connect(grid.blocks(), &QAbstractItemModel::dataChanged, [&touched] { ++touched; });
    QObject::connect(grid.blocks(), &QAbstractItemModel::rowsInserted, [&touched] { ++touched; });
    QObject::connect(grid.blocks(), &QAbstractItemModel::rowsRemoved, [&touched] { ++touched; });
    for (auto _ : state)
        grid.show(week.build(), now);
    state.counters["signals"] = touched;
}
BENCHMARK(BM_gridRefreshUnchanged)->Unit(benchmark::kMillisecond);

// The hand-over alone, without building the plan.
void BM_gridShowUnchangedPlan(benchmark::State& state) {
    const HeavyWeek week;
    const WeekPlan plan = week.build();
    WeekGridState grid;
    grid.setColumnWidth(140);
    // Fills the grid before timing starts, so each timed call hands over a plan it already shows.
    grid.show(plan, now);
    for (auto _ : state)
        grid.show(plan, now);
}
BENCHMARK(BM_gridShowUnchangedPlan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before the benchmarks run and outlive them, which is why
    // main is written out here.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
