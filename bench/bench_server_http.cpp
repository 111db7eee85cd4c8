// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// brenu-server over HTTP on kept-alive loopback connections, as the app uses it: create, tick,
// the task list with 1,000 and 10,000 tasks, the 304 answer to an unchanged poll, the change feed
// when nothing changed, and the list while 300 slow clients trickle their headers a byte at a time.
// Reports the median and the 99th percentile of single requests (p50_ms, p99_ms). Build the
// server optimized for meaningful figures:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-rel --target bench_server_http && build-rel/bench/bench_server_http
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "api_connection.h"
#include "server_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// One brenu-server on a free loopback port over a fresh data folder, for the whole run.
class Server {
public:
    Server() {
        char pattern[] = "/tmp/brenu-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_dataDir = pattern;
        m_process = std::make_unique<ServerProcess>(std::vector<std::string>{"--data", m_dataDir});
    }
    ~Server() {
        m_process.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
    int port() const { return m_process->port(); }

    // CPU time the server process has used so far (user and system), in milliseconds. On a busy
    // machine this is the steadier measure: waiting for a core does not count.
    double cpuMillis() const {
        std::ifstream stat("/proc/" + std::to_string(m_process->pid()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the command name, which is in parentheses: state is field 3, utime 14, stime 15.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index >= 14)
                ticks += std::stod(field);
        }
        return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    std::string m_dataDir;
    std::unique_ptr<ServerProcess> m_process;
};

Server& server() {
    static Server instance;
    return instance;
}

// A signed-in account with its own kept-alive connection.
class Session : public ApiConnection {
public:
    explicit Session(const std::string& name)
        : ApiConnection(server().port()) {
        const json body = {{"email", name + "@example.com"}, {"password", "password1"}};
        auto reply = post("/auth/register/", body);
        if (!reply || reply->status != 201)
            throw std::runtime_error("could not sign up");
        useToken(json::parse(reply->body)["access"].get<std::string>());
    }

    std::int64_t createTask(int n) {
        auto reply = post("/todos/", {{"title", "Task number " + std::to_string(n)},
                                      {"notes", "Some notes about the task"},
                                      {"priority", 1 + n % 3},
                                      {"due_date", n % 2 ? json("2030-05-17") : json(nullptr)},
                                      {"due_time", n % 4 == 1 ? json("09:30") : json(nullptr)},
                                      {"reminder_times", json::array()}});
        if (!reply || reply->status != 201)
            throw std::runtime_error("could not create a task");
        return json::parse(reply->body)["id"].get<std::int64_t>();
    }
};

// An account holding `count` tasks, made once per size.
Session& accountWith(int count) {
    static std::map<int, std::unique_ptr<Session>> accounts;
    auto& account = accounts[count];
    if (!account) {
        account = std::make_unique<Session>("holder" + std::to_string(count));
        for (int n = 0; n < count; ++n)
            account->createTask(n);
    }
    return *account;
}

void expectStatus(const httplib::Result& reply, int status, benchmark::State& state) {
    if (!reply || reply->status != status)
        state.SkipWithError(("unexpected answer " + std::to_string(reply ? reply->status : 0)).c_str());
}

// Times each iteration of `request` and reports the median and the 99th percentile.
template <typename Request> void measure(benchmark::State& state, Request request) {
    std::vector<double> millis;
    millis.reserve(4096);
    const double cpuBefore = server().cpuMillis();
    for (auto _ : state) {
        const auto started = Clock::now();
        request();
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) {
        return millis[std::min(millis.size() - 1, static_cast<std::size_t>(q * millis.size()))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["server_cpu_ms"] = (server().cpuMillis() - cpuBefore) / static_cast<double>(millis.size());
}

void BM_CreateTask(benchmark::State& state) {
    Session session("creator");
    int n = 0;
    measure(state, [&] { session.createTask(n++); });
}
BENCHMARK(BM_CreateTask)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_TickTask(benchmark::State& state) {
    Session session("ticker");
    const auto id = session.createTask(0);
    bool done = false;
    measure(state, [&] {
        done = !done;
        expectStatus(session.patch("/todos/" + std::to_string(id) + "/", {{"completed", done}}), 200, state);
    });
}
BENCHMARK(BM_TickTask)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_ListTasks(benchmark::State& state) {
    auto& session = accountWith(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    measure(state, [&] {
        auto reply = session.get("/todos/");
        expectStatus(reply, 200, state);
        bytes = reply ? reply->body.size() : 0;
    });
    state.counters["answer_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ListTasks)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTasks)->Arg(10000)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_ListUnchanged304(benchmark::State& state) {
    auto& session = accountWith(static_cast<int>(state.range(0)));
    const auto tag = session.get("/todos/")->get_header_value("ETag");
    measure(state, [&] { expectStatus(session.get("/todos/", {{"If-None-Match", tag}}), 304, state); });
}
BENCHMARK(BM_ListUnchanged304)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMillisecond);

// A client with a copy of its own asking for changes when there are none: meant to cost about
// what the 304 above costs.
void BM_IdleSync(benchmark::State& state) {
    auto& session = accountWith(static_cast<int>(state.range(0)));
    const auto cursor = json::parse(session.get("/changes/")->body)["cursor"].get<std::string>();
    measure(state, [&] { expectStatus(session.get("/changes/?since=" + cursor), 200, state); });
}
BENCHMARK(BM_IdleSync)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMillisecond);

// 300 connections that each send a header a byte at a time, as a slow-client attack does; they
// stay open while the normal client's list requests are timed.
class TricklingClients {
public:
    explicit TricklingClients(int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(server().port()));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                continue;
            }
            send(fd, "GET /api/todos/ HTTP/1.1\r\n", 26, MSG_NOSIGNAL | MSG_DONTWAIT);
            m_sockets.push_back(fd);
        }
        m_trickle = std::thread([this] {
            while (!m_stop) {
                for (const int fd : m_sockets)
                    send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~TricklingClients() {
        m_stop = true;
        m_trickle.join();
        for (const int fd : m_sockets)
            close(fd);
    }
    std::size_t size() const { return m_sockets.size(); }

private:
    std::vector<int> m_sockets;
    std::atomic<bool> m_stop = false;
    std::thread m_trickle;
};

void BM_ListWhileSlowClientsWait(benchmark::State& state) {
    auto& session = accountWith(100);
    TricklingClients slow(static_cast<int>(state.range(0)));
    measure(state, [&] { expectStatus(session.get("/todos/"), 200, state); });
    state.counters["slow_clients"] = static_cast<double>(slow.size());
}
BENCHMARK(BM_ListWhileSlowClientsWait)->Arg(300)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
