// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole app against a real brenu-server on loopback: launch to a settled task list (and to the
// list shown from the local copy, against a bare window's first frame), resident
// memory, CPU while idle with polls answered "not modified", and memory over many view and group
// switches. Run the optimized build (build-run or a RelWithDebInfo folder) for figures that mean
// something:
//   build-run/bench/bench_app --benchmark_counters_tabular=true
#include "../tests/client/tst_todo_service_fixture.h"
#include "app_under_test.h"
#include "platform/keychain_secure_storage.h"
#include "providers/todo_list_model.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_choices.h"
#include "services/net/todo_service.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <sys/resource.h>

namespace {

constexpr int groupCount = 6;

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs what the app's event loop would run. The benchmark drives the app from outside any event
// loop, where Qt never delivers deleteLater() called at that level: without the explicit delivery,
// every view the Loader replaced stayed in memory, 0.75 MB a switch, which the app never sees.
void runEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        runEvents();
    }
    return true;
}

// A server with one account holding `count` tasks spread over a few groups, made once per size.
struct SeededAccount {
    explicit SeededAccount(int count)
        : account(server, QStringLiteral("bench%1").arg(count)) {
        TodoService service(&account.api);
        for (int g = 0; g < groupCount; ++g)
            groupIds.append(resultOf(service.createCategory(QStringLiteral("Group %1").arg(g),
                                                            QStringLiteral("#14b8a6"), std::nullopt))
                                .id());
        // Many requests in flight at once; the network layer spreads them over its connections.
        constexpr int batch = 64;
        for (int start = 0; start < count; start += batch) {
            std::vector<QCoro::Task<Todo>> pending;
            for (int i = start; i < std::min(count, start + batch); ++i) {
                NewTodo todo;
                todo.title = QStringLiteral("Task number %1").arg(i);
                todo.notes = QStringLiteral("Some notes for the task");
                todo.categoryId = groupIds[i % groupCount];
                todo.priority = i % 3 + 1;
                todo.dueDate = QDate::currentDate().addDays(i % 30 - 10);
                if (i % 2)
                    todo.dueTime = QStringLiteral("17:30");
                todo.estimatedMinutes = 30;
                pending.push_back(TodoService(&account.api).createTodo(todo));
            }
            for (auto& task : pending)
                resultOf(std::move(task));
        }
    }

    TestServer server;
    SignedInClient account;
    QList<int> groupIds;
};

SeededAccount& seeded(int count) {
    static std::map<int, std::unique_ptr<SeededAccount>> accounts;
    auto& slot = accounts[count];
    if (!slot)
        slot = std::make_unique<SeededAccount>(count);
    return *slot;
}

// The app started on the account's keychain until its list shows every task and nothing loads.
struct SettledApp {
    // The list view is chosen in the saved settings, as a user who prefers it would have; the
    // automatic choice would show the week planner for a thousand dated tasks.
    SettledApp(SeededAccount& seed, int count)
        : app(seed.server.apiUrl(), &seed.account.storage, QSize(1100, 720),
              {{QStringLiteral("default_view"), QStringLiteral("list")}}) {
        settled = waitUntil([&] {
            TodoListController* controller = app.controller();
            return controller && !app.root->todoProvider()->loading() &&
                   controller->visibleTodos()->rowCount() == count && app.find(QStringLiteral("wideList"));
        });
        if (settled) {
            // The list is on screen once a frame with it has been drawn.
            bool drawn = false;
            QObject::connect(app.window, &QQuickWindow::frameSwapped, app.window, [&] { drawn = true; });
            app.window->requestUpdate();
            settled = waitUntil([&] { return drawn; });
        }
    }
    AppUnderTest app;
    bool settled = false;
};

void BM_LaunchToSettledList(benchmark::State& state) {
    const int count = int(state.range(0));
    SeededAccount& seed = seeded(count);
    qint64 memory = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto started = std::make_unique<SettledApp>(seed, count);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!started->settled) {
            state.SkipWithError("the list did not settle");
            return;
        }
        state.SetIterationTime(seconds);
        memory = residentKb();
        started.reset();
        runEvents();
    }
    state.counters["rss_MB"] = double(memory) / 1024.0;
}
BENCHMARK(BM_LaunchToSettledList)
    ->Arg(3)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A bare Qt Quick window of the same size to its first frame: the floor a start is measured against.
void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 1100; height: 720; visible: true }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        bool drawn = false;
        if (window)
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
        if (!window || !waitUntil([&] { return drawn; })) {
            state.SkipWithError("the window never drew");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A signed-in start to the list drawn from the account's local copy, with every stored task in
// it; the sync round behind it is not waited for. The copy is filled by a first start, not timed.
void BM_LaunchToStoredList(benchmark::State& state) {
    const int count = int(state.range(0));
    SeededAccount& seed = seeded(count);
    if (!SettledApp(seed, count).settled) {
        state.SkipWithError("the first start did not settle");
        return;
    }
    runEvents();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto started = std::make_unique<AppUnderTest>(
            seed.server.apiUrl(), &seed.account.storage, QSize(1100, 720),
            QHash<QString, QVariant>{{QStringLiteral("default_view"), QStringLiteral("list")}});
        AppUnderTest& app = *started;
        bool shown = waitUntil([&] {
            TodoListController* controller = app.controller();
            return controller && controller->visibleTodos()->rowCount() == count &&
                   app.find(QStringLiteral("wideList"));
        });
        bool drawn = false;
        if (shown) {
            QObject::connect(app.window, &QQuickWindow::frameSwapped, app.window, [&] { drawn = true; });
            app.window->requestUpdate();
            shown = waitUntil([&] { return drawn; });
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!shown) {
            state.SkipWithError("the stored list did not show");
            return;
        }
        state.SetIterationTime(seconds);
        // The round behind it ends before the app goes, as a user's would.
        waitUntil([&] { return !app.root->todoProvider()->loading(); });
        started.reset();
        runEvents();
    }
}
BENCHMARK(BM_LaunchToStoredList)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Whole-process starts, as a user meets them: from starting the program to its first frame with
// what it shows, the loading of libraries, fonts and QML included. Each start is a child process of
// this program, run with one of these flags; it prints this line once its frame is drawn.
const QString childFlag = QStringLiteral("--start-child=");
constexpr char childShown[] = "shown";

// The child's side: a bare window, or the app on the account handed over in the environment
// (service address, keychain, how many tasks its list must show). In a session with the desktop's
// keychain (dbus-run-session and scripts/with-keyring) the app reads its session from there, as it
// does for a user; elsewhere from entries handed over in memory. The bus registration of the real
// program is not counted.
int runStartChild(const QString& mode) {
    std::unique_ptr<QQmlApplicationEngine> bare;
    std::unique_ptr<SecureStorage> keychain;
    std::unique_ptr<AppUnderTest> app;
    QQuickWindow* window = nullptr;
    std::function<bool()> ready = [] { return true; };
    if (mode == QLatin1String("bare")) {
        bare = std::make_unique<QQmlApplicationEngine>();
        bare->loadData("import QtQuick\nWindow { width: 1100; height: 720; visible: true }");
        window = qobject_cast<QQuickWindow*>(bare->rootObjects().value(0));
    } else if (mode == QLatin1String("floor")) {
        bare = std::make_unique<QQmlApplicationEngine>();
        bare->load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/BenchFloor/ListScreenFloor.qml")));
        window = qobject_cast<QQuickWindow*>(bare->rootObjects().value(0));
    } else {
        if (const QString service = qEnvironmentVariable("BRENU_BENCH_KEYCHAIN_SERVICE");
            !service.isEmpty()) {
            keychain = std::make_unique<KeychainSecureStorage>(service);
        } else {
            auto inMemory = std::make_unique<InMemorySecureStorage>();
            const QJsonObject entries = QJsonDocument::fromJson(qgetenv("BRENU_BENCH_KEYCHAIN")).object();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                inMemory->setValue(it.key(), it.value().toString());
            keychain = std::move(inMemory);
        }
        const int count = qEnvironmentVariableIntValue("BRENU_BENCH_COUNT");
        app = std::make_unique<AppUnderTest>(
            qEnvironmentVariable("BRENU_BENCH_API"), keychain.get(), QSize(1100, 720),
            QHash<QString, QVariant>{{QStringLiteral("default_view"), QStringLiteral("list")}});
        window = app->window;
        ready = [&app, count] {
            TodoListController* controller = app->controller();
            return controller && controller->visibleTodos()->rowCount() == count &&
                   app->find(QStringLiteral("wideList"));
        };
    }
    if (!window || !waitUntil(ready, 60000))
        return 1;
    bool drawn = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
    window->requestUpdate();
    if (!waitUntil([&] { return drawn; }, 60000))
        return 1;
    QTextStream(stdout) << childShown << Qt::endl;
    return 0;
}

// The parent's side: the time from starting the child to its line, read as it comes.
std::optional<double> timeChildStart(const QString& mode, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {childFlag + mode});
    // Blocked in the wait rather than running events, so that this process leaves the child both
    // cores, as a user's desktop would.
    QDeadlineTimer deadline(120000);
    while (!child.canReadLine() && child.state() != QProcess::NotRunning && !deadline.hasExpired())
        child.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    const bool shown = child.canReadLine();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const bool said = shown && child.readLine().trimmed() == childShown;
    // The child's own ending (and the server's answers to what it left open) is not timed.
    waitUntil([&] { return child.state() == QProcess::NotRunning; });
    if (!said)
        return std::nullopt;
    return seconds;
}

void BM_ProcessBareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<double> seconds =
            timeChildStart(QStringLiteral("bare"), QProcessEnvironment::systemEnvironment());
        if (!seconds) {
            state.SkipWithError("the bare window never drew");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_ProcessBareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Starts of `mode`, each right after a bare start. The counter `x_bare` is the ratio of their
// medians: the speed of a shared machine drifts by a third within minutes, and the pairs share its
// moment.
void timePairedWithBare(benchmark::State& state, const QString& mode,
                        const QProcessEnvironment& environment) {
    std::vector<double> bare;
    std::vector<double> started;
    for (auto _ : state) {
        const std::optional<double> bareSeconds =
            timeChildStart(QStringLiteral("bare"), QProcessEnvironment::systemEnvironment());
        const std::optional<double> seconds = timeChildStart(mode, environment);
        if (!bareSeconds || !seconds) {
            state.SkipWithError("a start did not show");
            return;
        }
        state.SetIterationTime(*seconds);
        bare.push_back(*bareSeconds);
        started.push_back(*seconds);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["bare_ms"] = median(bare) * 1000.0;
    state.counters["x_bare"] = median(started) / median(bare);
}

// The goal for a start from the local copy: within twice the bare window's process start above.
void BM_ProcessStartToStoredList(benchmark::State& state) {
    const int count = int(state.range(0));
    SeededAccount& seed = seeded(count);
    {
        // The first start fills the copy; it is not timed.
        SettledApp first(seed, count);
        if (!first.settled) {
            state.SkipWithError("the first start did not settle");
            return;
        }
    }
    runEvents();
    QJsonObject entries;
    const QHash<QString, QString> values = seed.account.storage.values();
    for (auto it = values.begin(); it != values.end(); ++it)
        entries.insert(it.key(), it.value());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRENU_BENCH_API"), seed.server.apiUrl());
    environment.insert(QStringLiteral("BRENU_BENCH_KEYCHAIN"),
                       QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)));
    // The session goes into the desktop's keychain when there is one, under a name of this run's.
    const QString keychainService = QStringLiteral("brenu-bench-%1").arg(QCoreApplication::applicationPid());
    KeychainSecureStorage desktopKeychain(keychainService);
    const bool desktop = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    if (desktop) {
        for (auto it = values.begin(); it != values.end(); ++it)
            resultOf(desktopKeychain.write(it.key(), it.value()));
    }
    const bool fromDesktop = desktop && !desktopKeychain.isInMemoryFallback();
    if (fromDesktop)
        environment.insert(QStringLiteral("BRENU_BENCH_KEYCHAIN_SERVICE"), keychainService);
    state.counters["desktop_keychain"] = fromDesktop ? 1 : 0;
    environment.insert(QStringLiteral("BRENU_BENCH_COUNT"), QString::number(count));
    timePairedWithBare(state, QStringLiteral("stored"), environment);
    if (desktop) {
        for (auto it = values.begin(); it != values.end(); ++it)
            resultOf(desktopKeychain.remove(it.key()));
    }
}
BENCHMARK(BM_ProcessStartToStoredList)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// The least a start of the list can cost on this toolkit: the wide list screen's shape in Qt Quick
// Controls (side panel, header, pills, a field, rows of 1,000 with a tick box and four facts, a
// stats line), compiled ahead, with no store, data, font or file of the app. Its `x_bare` is what
// the stored list's start is up against.
void BM_ProcessListScreenFloor(benchmark::State& state) {
    timePairedWithBare(state, QStringLiteral("floor"), QProcessEnvironment::systemEnvironment());
}
BENCHMARK(BM_ProcessListScreenFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// CPU of the app per poll that finds nothing changed, and what that costs at the 15-second poll.
void BM_IdlePoll(benchmark::State& state) {
    const int count = int(state.range(0));
    SeededAccount& seed = seeded(count);
    SettledApp started(seed, count);
    if (!started.settled) {
        state.SkipWithError("the list did not settle");
        return;
    }
    TodoListController* controller = started.app.controller();
    TodoProvider* store = started.app.root->todoProvider();
    int polls = 0;
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        // One poll as the timer would run it, then wait for its load to end. Over the local copy a
        // poll is one question to the change feed.
        const int pollsBefore = started.app.sent(QStringLiteral("/changes/"));
        controller->reload();
        waitUntil(
            [&] { return started.app.sent(QStringLiteral("/changes/")) > pollsBefore && !store->loading(); });
        ++polls;
    }
    const double cpuPerPoll = (cpuSeconds() - cpuBefore) / std::max(1, polls);
    state.counters["cpu_ms_per_poll"] = cpuPerPoll * 1000.0;
    // Polled every 15 seconds: the share of one core the app takes while nothing changes.
    state.counters["idle_core_pct"] = cpuPerPoll / 15.0 * 100.0;
}
BENCHMARK(BM_IdlePoll)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory after 100 switches between views and groups, against the first switch and
// against the end of the first round, once every view has been shown with every group (the first
// showing of a view loads its components and caches once). Each reading follows a garbage
// collection, so that script objects the collector has not yet come to do not count as kept.
void BM_MemoryOverSwitches(benchmark::State& state) {
    const int count = int(state.range(0));
    SeededAccount& seed = seeded(count);
    SettledApp started(seed, count);
    if (!started.settled) {
        state.SkipWithError("the list did not settle");
        return;
    }
    TodoListController* controller = started.app.controller();
    TodoProvider* store = started.app.root->todoProvider();
    const QList<ViewChoice> views{ViewChoice::List, ViewChoice::Week, ViewChoice::Day};
    const auto switchOnce = [&](int i) {
        controller->chooseView(views[i % views.size()]);
        const QVariant group =
            i % (groupCount + 1) == groupCount ? QVariant() : QVariant(seed.groupIds[i % groupCount]);
        controller->chooseGroup(group);
        waitUntil([&] { return !store->loading(); });
        runEvents();
    };
    const auto settledMemory = [&] {
        started.app.engine->collectGarbage();
        runEvents();
        return residentKb();
    };
    const int firstRound = int(views.size()) * (groupCount + 1);
    qint64 first = 0;
    qint64 warm = 0;
    qint64 last = 0;
    for (auto _ : state) {
        switchOnce(0);
        first = settledMemory();
        for (int i = 1; i < 100; ++i) {
            switchOnce(i);
            if (i == firstRound - 1)
                warm = settledMemory();
        }
        last = settledMemory();
    }
    state.counters["rss_first_MB"] = double(first) / 1024.0;
    state.counters["rss_first_round_MB"] = double(warm) / 1024.0;
    state.counters["rss_after_100_MB"] = double(last) / 1024.0;
    state.counters["growth_MB"] = double(last - first) / 1024.0;
    state.counters["growth_after_round_MB"] = double(last - warm) / 1024.0;
}
BENCHMARK(BM_MemoryOverSwitches)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resident memory of the week view with `count` tasks all due in the current week, at 15-minute
// steps through the working hours of its five working days: 500 give two or three blocks a step,
// 5,000 crowd every step with twenty-five. Memory does not go back to the system within one process, so each
// size runs in a process of its own:
//   build-run/bench/bench_app --benchmark_filter='BM_WeekMemory/500$'
//   build-run/bench/bench_app --benchmark_filter='BM_WeekMemory/5000$'
// The second should stay within 1.5 times the first.
void BM_WeekMemory(benchmark::State& state) {
    const int count = int(state.range(0));
    TestServer server;
    SignedInClient account(server, QStringLiteral("week%1").arg(count));
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    constexpr int batch = 64;
    for (int start = 0; start < count; start += batch) {
        std::vector<QCoro::Task<Todo>> pending;
        for (int i = start; i < std::min(count, start + batch); ++i) {
            NewTodo todo;
            todo.title = QStringLiteral("Deadline number %1").arg(i);
            todo.dueDate = monday.addDays(i % 5);
            todo.dueTime = QTime(8, 0).addSecs(15 * 60 * ((i / 5) % 40)).toString(QStringLiteral("HH:mm"));
            todo.estimatedMinutes = 30;
            pending.push_back(TodoService(&account.api).createTodo(todo));
        }
        for (auto& task : pending)
            resultOf(std::move(task));
    }
    qint64 memory = 0;
    int blocks = 0;
    for (auto _ : state) {
        AppUnderTest app(server.apiUrl(), &account.storage, QSize(1400, 900),
                         {{QStringLiteral("default_view"), QStringLiteral("week")}});
        const bool settled = waitUntil([&] {
            return !app.root->todoProvider()->loading() &&
                   app.root->todoProvider()->todos().size() == count &&
                   app.find(QStringLiteral("blockLayer"));
        });
        if (!settled) {
            state.SkipWithError("the week did not settle");
            return;
        }
        for (int i = 0; i < 20; ++i)
            runEvents();
        app.engine->collectGarbage();
        runEvents();
        memory = residentKb();
        blocks = int(app.find(QStringLiteral("blockLayer"))->childItems().size());
    }
    state.counters["rss_MB"] = double(memory) / 1024.0;
    state.counters["items_in_grid"] = blocks;
}
BENCHMARK(BM_WeekMemory)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    const QString child = QCoreApplication::arguments().value(1);
    if (child.startsWith(childFlag)) {
        // The bare window and the floor take nothing of the app.
        if (child != childFlag + QLatin1String("bare") && child != childFlag + QLatin1String("floor"))
            registerBrenuQml();
        return runStartChild(child.mid(childFlag.size()));
    }
    registerBrenuQml();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
