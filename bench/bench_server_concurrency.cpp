// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// brenu-server under many clients at once, each figure beside its baseline in the same run:
//   BM_ListUnderLoad/N   the list of 1,000 tasks with N connections asking at once: requests per
//                        second, p99, and `x_one` (throughput against one connection's)
//   BM_PollOneChange     a poll of the change feed that finds one changed task among 10,000,
//                        against an idle poll (`x_idle`)
//   BM_FullFeed          the whole feed of 10,000 tasks against the plain list (`x_list`)
//   BM_OtherWhileSyncing another account's list while four devices of a 10,000-task account poll
//                        and write: its p99 against when it is alone (`x_alone`)
// On SQLite by default; BRENU_BENCH_DATABASE=URL (a database to create others on) for PostgreSQL.
// Build optimized for meaningful figures:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_server_concurrency && build-rel/bench/bench_server_concurrency
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "api_connection.h"
#include "server_process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Time listUnder lets its clients run before raising the stop flag. Requests in flight still
// finish after it, so rates are worked out from the measured time and not from this figure.
constexpr auto kRunFor = std::chrono::seconds(3);

// The server for the whole run, on SQLite in a folder of its own or on a fresh PostgreSQL database.
class Server {
public:
    Server() {
        // mkdtemp writes the folder's real name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/brenu-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_dataDir = pattern;
        // The 64 workers match the largest connection count that BM_ListUnderLoad asks for.
        std::vector<std::string> args{"--data", m_dataDir, "--workers", "64"};
        if (const char* readers = std::getenv("BRENU_BENCH_READERS"))
            args.insert(args.end(), {"--readers", readers});
        if (const char* admin = std::getenv("BRENU_BENCH_DATABASE")) {
            m_admin = admin;
            m_database = "brenu_bench_" + std::to_string(std::random_device{}());
            pqxx::connection connection(m_admin);
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the
            // nontransaction. The name is lower-case letters, underscores and digits, so it needs
            // no quoting.
            pqxx::nontransaction(connection).exec("CREATE DATABASE " + m_database);
            const auto slash = m_admin.rfind('/');
            args.insert(args.end(), {"--database", m_admin.substr(0, slash + 1) + m_database});
        }
        m_process = std::make_unique<ServerProcess>(args);
    }
    ~Server() {
        // The process has to go before the database and the folder: PostgreSQL will not drop a
        // database that still has sessions connected.
        m_process.reset();
        if (!m_admin.empty()) {
            pqxx::connection connection(m_admin);
            pqxx::nontransaction(connection).exec("DROP DATABASE IF EXISTS " + m_database);
        }
        // The overload taking an error_code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
    int port() const { return m_process->port(); }

private:
    std::string m_dataDir;
    std::string m_admin;
    std::string m_database;
    std::unique_ptr<ServerProcess> m_process;
};

// Started by the first caller and shared by every benchmark until the program exits.
// Initialization of a local static is thread-safe, so the client threads may call this too.
Server& server() {
    static Server instance;
    return instance;
}

// One device of an account on a kept-alive connection of its own.
class Device : public ApiConnection {
public:
    explicit Device(const std::string& token)
        : ApiConnection(server().port(), token) {}
};

// The ids stand in creation order, so a benchmark can pick a task by its index.
struct Account {
    std::string token;
    std::vector<std::int64_t> tasks;
};

// Signs up over a plain client, then creates the tasks one after another with the token it got.
// Any failure throws, so a returned account holds exactly `tasks` ids; the benchmarks that index
// modulo 10000 depend on that.
Account makeAccount(const std::string& name, int tasks) {
    httplib::Client client("127.0.0.1", server().port());
    const json body = {{"email", name + "@example.com"}, {"password", "password1"}};
    auto reply = client.Post("/api/auth/register/", body.dump(), "application/json");
    if (!reply || reply->status != 201)
        throw std::runtime_error("could not sign up");
    Account account{json::parse(reply->body)["access"].get<std::string>(), {}};
    Device device(account.token);
    for (int n = 0; n < tasks; ++n) {
        auto made = device.post("/todos/", {{"title", "Task number " + std::to_string(n)},
                                            {"notes", "Some notes about the task"},
                                            {"priority", 1 + n % 3},
                                            {"due_date", n % 2 ? json("2030-05-17") : json(nullptr)}});
        if (!made || made->status != 201)
            throw std::runtime_error("could not make a task");
        account.tasks.push_back(json::parse(made->body)["id"].get<std::int64_t>());
    }
    return account;
}

// Accounts are kept by size, so later benchmarks reuse the 10,000 tasks instead of creating them
// again. A map keeps its elements in place, so a reference stays valid when another size is added.
// There is no lock: call it from the benchmark's own thread, not from client threads.
Account& accountWith(int tasks) {
    static std::map<int, Account> accounts;
    // Checked first because the arguments of emplace are evaluated even when the key exists, which
    // would sign up the same address twice.
    if (!accounts.count(tasks))
        accounts.emplace(tasks, makeAccount("holder" + std::to_string(tasks), tasks));
    return accounts.at(tasks);
}

// Sorts the caller's vector in place and picks one sample without interpolating: 200 samples at
// 0.5 give index 100, the 101st smallest. The min keeps q = 1 inside the vector, and no samples
// give 0.
double quantile(std::vector<double>& millis, double q) {
    if (millis.empty())
        return 0;
    std::sort(millis.begin(), millis.end());
    return millis[std::min(millis.size() - 1, static_cast<std::size_t>(q * millis.size()))];
}

struct Load {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    int failed = 0;
};

// `connections` clients each asking `path` as fast as answers come, for a few seconds.
Load listUnder(const std::string& token, const std::string& path, int connections) {
    // The threads use these locals by reference, which holds because all of them are joined before
    // the function returns.
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::vector<double> millis;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
    const auto started = Clock::now();
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            Device device(token);
            // Each thread collects its own timings and takes the lock once at the end, so the
            // clients do not wait for each other while measuring.
            std::vector<double> mine;
            while (!stop) {
                const auto asked = Clock::now();
                const auto reply = device.get(path);
                // Failed requests are timed as well, so they count in perSecond and the
                // percentiles; `failed` tells how many there were.
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
                if (!reply || reply->status != 200)
                    ++failed;
            }
            const std::lock_guard lock(mutex);
            millis.insert(millis.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(kRunFor);
    stop = true;
    for (auto& thread : threads)
        thread.join();
    // Taken after the joins, so it covers the last requests too: 3,100 answers in 3.1 s make 1,000
    // per second.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    Load load;
    load.perSecond = static_cast<double>(millis.size()) / seconds;
    load.p50 = quantile(millis, 0.50);
    load.p99 = quantile(millis, 0.99);
    load.failed = failed;
    return load;
}

void BM_ListUnderLoad(benchmark::State& state) {
    // Outlives the call, since the function runs once per argument. Arg(1) is registered first and
    // sets the baseline for 8 and 64; if a filter leaves it out, x_one is not reported.
    static double oneConnection = 0;
    auto& account = accountWith(1000);
    Load load;
    for (auto _ : state)
        load = listUnder(account.token, "/todos/", static_cast<int>(state.range(0)));
    if (state.range(0) == 1)
        oneConnection = load.perSecond;
    state.counters["req_per_s"] = load.perSecond;
    state.counters["p50_ms"] = load.p50;
    state.counters["p99_ms"] = load.p99;
    state.counters["failed"] = load.failed;
    if (oneConnection > 0)
        state.counters["x_one"] = load.perSecond / oneConnection;
    state.counters["cores"] = std::thread::hardware_concurrency();
}
// One iteration is enough because it runs for kRunFor by itself. The counters carry the result;
// the time column only shows that duration.
BENCHMARK(BM_ListUnderLoad)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The median of `rounds` timings of `ask`.
template <typename Ask> double medianMillis(int rounds, Ask ask) {
    std::vector<double> millis;
    for (int i = 0; i < rounds; ++i) {
        const auto started = Clock::now();
        ask(i);
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    return quantile(millis, 0.5);
}

// Without `since` this fetches the whole feed. The answer is parsed here, so a timing around this
// call includes that.
std::string cursorOf(Device& device, const std::string& since = {}) {
    const auto reply = device.get(since.empty() ? "/changes/" : "/changes/?since=" + since);
    return json::parse(reply->body)["cursor"].get<std::string>();
}

void BM_PollOneChange(benchmark::State& state) {
    auto& account = accountWith(10000);
    Device device(account.token);
    Device other(account.token);
    double idle = 0;
    double oneChange = 0;
    for (auto _ : state) {
        std::string cursor = cursorOf(device);
        // Nothing is written meanwhile, so the same cursor serves all 200 polls.
        idle = medianMillis(200, [&](int) { device.get("/changes/?since=" + cursor); });
        std::vector<double> millis;
        // Steps of 37 reach at most 199 * 37 = 7363, so each round changes a different task.
        for (int i = 0; i < 200; ++i) {
            // Another device changes one task; the poll that follows is what is timed.
            other.patch("/todos/" + std::to_string(account.tasks[static_cast<std::size_t>(i) * 37 % 10000]) +
                            "/",
                        {{"notes", "Changed " + std::to_string(i)}});
            const auto started = Clock::now();
            // Moving the cursor on leaves just one change for the next poll; with the old one the
            // answers would grow each round.
            cursor = cursorOf(device, cursor);
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
        oneChange = quantile(millis, 0.5);
    }
    state.counters["idle_ms"] = idle;
    state.counters["one_change_ms"] = oneChange;
    state.counters["x_idle"] = idle > 0 ? oneChange / idle : 0;
}
BENCHMARK(BM_PollOneChange)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FullFeed(benchmark::State& state) {
    auto& account = accountWith(10000);
    Device device(account.token);
    double list = 0;
    double feed = 0;
    for (auto _ : state) {
        // Both requests use the same connection and leave the body unparsed, so the ratio compares
        // fetching alone.
        list = medianMillis(20, [&](int) { device.get("/todos/"); });
        feed = medianMillis(20, [&](int) { device.get("/changes/"); });
    }
    state.counters["list_ms"] = list;
    state.counters["feed_ms"] = feed;
    state.counters["x_list"] = list > 0 ? feed / list : 0;
}
BENCHMARK(BM_FullFeed)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OtherWhileSyncing(benchmark::State& state) {
    auto& big = accountWith(10000);
    auto& small = accountWith(50);
    Load alone;
    Load busy;
    for (auto _ : state) {
        // The baseline has to be taken before the devices start.
        alone = listUnder(small.token, "/todos/", 1);
        std::atomic<bool> stop = false;
        std::vector<std::thread> devices;
        for (int d = 0; d < 4; ++d) {
            // `d` is copied because the loop changes it while the threads run; the rest is shared
            // by reference until the joins below.
            devices.emplace_back([&, d] {
                Device device(big.token);
                std::string cursor = cursorOf(device);
                for (int i = 0; !stop; ++i) {
                    // Every fifth round writes before it polls. As i is then a multiple of 5, the
                    // index modulo 5 equals d (i = 5, d = 2 gives 37), so two devices never patch
                    // the same task.
                    if (i % 5 == 0)
                        device.patch(
                            "/todos/" +
                                std::to_string(big.tasks[static_cast<std::size_t>(i * 7 + d) % 10000]) + "/",
                            {{"notes", "From device " + std::to_string(d)}});
                    cursor = cursorOf(device, cursor);
                }
            });
        }
        busy = listUnder(small.token, "/todos/", 1);
        // Raised only after the measurement, so the devices keep syncing throughout it.
        stop = true;
        for (auto& device : devices)
            device.join();
    }
    state.counters["alone_p99_ms"] = alone.p99;
    state.counters["busy_p99_ms"] = busy.p99;
    state.counters["x_alone"] = alone.p99 > 0 ? busy.p99 / alone.p99 : 0;
}
BENCHMARK(BM_OtherWhileSyncing)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
