// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A day's work made offline reaching the server: 1,000 changes waiting in the local store (new
// tasks, edits of them, ticks) drained by one sync round against a local brenu-server. The goal
// is under 10 s. Also: opening a store of 1,000 tasks and reading them back, which a signed-in
// start does before its first frame.
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-rel --target bench_sync_drain && build-rel/bench/bench_sync_drain
#include <benchmark/benchmark.h>

#include "platform/in_memory_secure_storage.h"
#include "services/net/api_client.h"
#include "services/net/auth_service.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

constexpr int kChanges = 1000;

QJsonObject titled(int n) {
    return {{QStringLiteral("title"), QStringLiteral("Task %1").arg(n)}};
}

// Fills the outbox with `count` changes: every third an edit and every fifth a tick of a task
// made just before, the rest new tasks.
void queueChanges(SyncEngine& engine, int count) {
    qint64 last = 0;
    for (int n = 0; n < count; ++n) {
        if (last != 0 && n % 5 == 0)
            engine.update(QStringLiteral("todo"), last, {{QStringLiteral("completed"), true}});
        else if (last != 0 && n % 3 == 0)
            engine.update(QStringLiteral("todo"), last,
                          {{QStringLiteral("notes"), QStringLiteral("Edited")}});
        else
            last = engine.create(QStringLiteral("todo"), titled(n), titled(n));
    }
}

void BM_DrainOutbox(benchmark::State& state) {
    TestServer server;
    InMemorySecureStorage tokens;
    ApiClient api(QUrl(server.apiUrl()), &tokens);
    QCoro::waitFor(AuthService(&api).registerAccount(
        QStringLiteral("bench@example.com"), QStringLiteral("Bench"),
        QStringLiteral("correct horse battery 7"), QStringLiteral("bench")));
    QTemporaryDir folder;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LocalStore store(folder.filePath(QStringLiteral("store-%1.sqlite3").arg(round++)));
        SyncEngine engine(&api, &store);
        queueChanges(engine, kChanges);
        state.ResumeTiming();
        QCoro::waitFor(engine.syncNow());
        if (engine.waitingCount() != 0)
            state.SkipWithError("changes were left waiting");
    }
    state.counters["changes"] = kChanges;
}
BENCHMARK(BM_DrainOutbox)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReadStoredTasks(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("store.sqlite3"));
    {
        LocalStore store(path);
        QList<PulledChange> changes;
        for (int n = 1; n <= kChanges; ++n) {
            QJsonObject record = titled(n);
            record.insert(QStringLiteral("id"), n);
            changes.append({QStringLiteral("todo"), n, record});
        }
        store.applyPulled(changes, QStringLiteral("1"), true);
    }
    for (auto _ : state) {
        LocalStore store(path);
        benchmark::DoNotOptimize(store.records(QStringLiteral("todo")).size());
    }
}
BENCHMARK(BM_ReadStoredTasks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
