// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/todo_list_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Tasks as a poll brings them: every call builds new records from JSON, so equal tasks are equal
// by value and not the very same objects.
QList<Todo> pollAnswer(int count, int changedId = -1) {
    QList<Todo> todos;
    todos.reserve(count);
    for (int id = 1; id <= count; ++id) {
        todos.append(Todo::fromJson(QJsonObject{
            {"id", id},
            {"title", QStringLiteral("Task number %1").arg(id)},
            {"notes", QStringLiteral("Some notes for the task")},
            {"category", id % 7},
            {"category_name", QStringLiteral("Group")},
            {"category_color", "#14b8a6"},
            {"priority", id % 3 + 1},
            {"due_date", "2026-03-09"},
            {"due_time", "17:30"},
            {"completed", id == changedId},
            {"estimated_minutes", 30},
            {"reminders", QJsonArray{QJsonObject{{"id", id}, {"remind_at", "2026-03-09T16:00:00.000Z"}}}},
        }));
    }
    return todos;
}

// The 15-second poll that changes nothing: the model must find that out without touching a row.
void BM_ApplyUnchangedPoll(benchmark::State& state) {
    const int count = int(state.range(0));
    TodoListModel model;
    model.setTodos(pollAnswer(count));
    const QList<Todo> poll = pollAnswer(count);
    for (auto _ : state) {
        model.setTodos(poll);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplyUnchangedPoll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A poll in which one task was ticked elsewhere: one row change, alternating so each run changes.
void BM_ApplyPollWithOneChange(benchmark::State& state) {
    const int count = int(state.range(0));
    TodoListModel model;
    const QList<Todo> before = pollAnswer(count);
    const QList<Todo> after = pollAnswer(count, count / 2);
    model.setTodos(before);
    bool flip = false;
    for (auto _ : state) {
        model.setTodos(flip ? before : after);
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplyPollWithOneChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
