// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/text/palette_ranking.h"
#include "models/text/task_search.h"

#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Tasks with varied titles and a paragraph of notes each; one in a hundred mentions the passport.
QList<Todo> manyTasks(int count) {
    static const QStringList verbs = {"Call", "Write", "Review", "Plan", "Buy", "Fix", "Book", "Send"};
    static const QStringList things = {"the report", "groceries",     "the dentist", "a present",
                                       "the bike",   "train tickets", "the budget",  "the garden"};
    QList<Todo> todos;
    todos.reserve(count);
    for (int id = 1; id <= count; ++id) {
        const QString title = verbs.at(id % verbs.size()) + QLatin1Char(' ') +
                              things.at((id / 8) % things.size()) + QStringLiteral(" #%1").arg(id);
        QString notes = QStringLiteral("Remember to check the details with everyone involved before Friday, "
                                       "and write down what was agreed so nobody has to ask twice. ");
        if (id % 100 == 0)
            notes += QStringLiteral("Bring the passport.");
        todos.append(Todo::fromJson(QJsonObject{
            {"id", id}, {"title", title}, {"notes", notes}, {"priority", 2}, {"completed", id % 5 == 0}}));
    }
    return todos;
}

// One keystroke of search: every word of the query against every title and note.
void BM_SearchTitlesAndNotes(benchmark::State& state) {
    TaskSearchIndex index;
    index.rebuild(manyTasks(int(state.range(0))));
    const QStringList queries = {"p", "pa", "pas", "passport", "train tick", "nothing like this"};
    int next = 0;
    for (auto _ : state) {
        const auto hits = index.search(queries.at(next++ % queries.size()), 100);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SearchTitlesAndNotes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What a store change costs search: the index is built again before the next search.
void BM_RebuildSearchIndex(benchmark::State& state) {
    const QList<Todo> todos = manyTasks(int(state.range(0)));
    for (auto _ : state) {
        TaskSearchIndex index;
        index.rebuild(todos);
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_RebuildSearchIndex)->Arg(10000)->Unit(benchmark::kMillisecond);

// One keystroke of the palette over as many task titles.
void BM_RankPalette(benchmark::State& state) {
    QList<PaletteItem> items;
    for (const Todo& todo : manyTasks(int(state.range(0))))
        items.append({PaletteItem::Kind::Task, QStringLiteral("task:%1").arg(todo.id()), todo.title()});
    for (auto _ : state) {
        const auto ranked = rankPaletteItems(QStringLiteral("rvw bdg"), items, {}, 50);
        benchmark::DoNotOptimize(ranked);
    }
}
BENCHMARK(BM_RankPalette)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
