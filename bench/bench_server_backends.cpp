// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Throughput of brenu-server by storage back end, as several clients use it at once: create, tick
// and the list of 1,000 tasks, each with 4 client threads on kept-alive connections, against
//   /0  one node on SQLite,
//   /1  one node on PostgreSQL,
//   /2  two nodes on one PostgreSQL database (the clients spread over both, as a proxy would),
//   /3  the same two nodes behind nginx (when `nginx` is installed), every client through it.
// The PostgreSQL runs need a server to create their databases on, named by the URL of a database
// to connect to for that (tests/support/postgres_cluster.sh start DIR writes one to DIR/url):
//   BRENU_BENCH_DATABASE=$(cat DIR/url) build-rel/bench/bench_server_backends
// Build the server optimized for meaningful figures (see bench_server_http.cpp).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "server_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;

// One brenu-server node; every node names the same public address, as nodes behind one proxy do.
struct Node : ServerProcess {
    explicit Node(std::vector<std::string> args)
        : ServerProcess(withPublicBase(std::move(args))) {}

    static std::vector<std::string> withPublicBase(std::vector<std::string> args) {
        args.insert(args.end(), {"--public-base", "http://brenu.bench"});
        return args;
    }
};

// nginx in front of the nodes, as server/deploy/nginx.conf has it but plain HTTP on loopback.
class Proxy {
public:
    Proxy(const std::string& folder, const std::vector<int>& nodePorts) {
        m_port = 20000 + static_cast<int>(std::random_device{}() % 20000);
        std::ofstream conf(folder + "/nginx.conf");
        conf << "worker_processes 1;\ndaemon off;\npid " << folder << "/nginx.pid;\nerror_log " << folder
             << "/nginx-error.log;\nevents {}\nhttp {\n access_log off;\n client_body_temp_path " << folder
             << ";\n proxy_temp_path " << folder << ";\n upstream brenu_nodes {\n";
        for (const int port : nodePorts)
            conf << "  server 127.0.0.1:" << port << " max_fails=1 fail_timeout=10s;\n";
        conf << "  keepalive 32;\n }\n server {\n  listen 127.0.0.1:" << m_port
             << ";\n  client_max_body_size 26m;\n  location / {\n   proxy_pass http://brenu_nodes;\n"
                "   proxy_http_version 1.1;\n   proxy_set_header Connection \"\";\n"
                "   proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n  }\n }\n}\n";
        conf.close();
        std::vector<std::string> args{"nginx", "-c", folder + "/nginx.conf", "-p", folder};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "nginx", nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("nginx is not installed");
        // Ready once it answers.
        for (int attempt = 0; attempt < 100; ++attempt) {
            httplib::Client probe("127.0.0.1", m_port);
            if (probe.Get("/api/"))
                return;
            usleep(50000);
        }
        throw std::runtime_error("nginx did not start (see nginx-error.log)");
    }
    ~Proxy() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    int port() const { return m_port; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

// The nodes of one back-end set-up, with their data folder and database, for the whole run.
class Deployment {
public:
    Deployment(int nodes, bool postgres, bool proxied) {
        char pattern[] = "/tmp/brenu-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_dataDir = pattern;
        std::vector<std::string> args{"--data", m_dataDir};
        if (postgres) {
            const char* admin = std::getenv("BRENU_BENCH_DATABASE");
            if (!admin || !*admin)
                throw std::runtime_error("set BRENU_BENCH_DATABASE to measure PostgreSQL");
            m_adminUrl = admin;
            m_database = "brenu_bench_" + std::to_string(std::random_device{}());
            pqxx::connection connection(m_adminUrl);
            pqxx::nontransaction work(connection);
            work.exec("CREATE DATABASE " + m_database);
            args.insert(args.end(),
                        {"--database", m_adminUrl.substr(0, m_adminUrl.rfind('/') + 1) + m_database});
        }
        for (int i = 0; i < nodes; ++i)
            m_nodes.push_back(std::make_unique<Node>(args));
        if (proxied) {
            std::vector<int> ports;
            for (const auto& node : m_nodes)
                ports.push_back(node->port());
            m_proxy = std::make_unique<Proxy>(m_dataDir, ports);
        }
    }
    ~Deployment() {
        m_proxy.reset();
        m_nodes.clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        if (!m_database.empty()) {
            try {
                pqxx::connection connection(m_adminUrl);
                pqxx::nontransaction work(connection);
                work.exec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
            } catch (...) {
            }
        }
    }
    int port(int client) const {
        if (m_proxy)
            return m_proxy->port();
        return m_nodes[static_cast<std::size_t>(client) % m_nodes.size()]->port();
    }

private:
    std::string m_dataDir;
    std::string m_adminUrl;
    std::string m_database;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::unique_ptr<Proxy> m_proxy;
};

std::mutex deploymentsMutex;

Deployment& deployment(std::int64_t kind) {
    static std::map<std::int64_t, std::unique_ptr<Deployment>> deployments;
    std::lock_guard lock(deploymentsMutex);
    auto& entry = deployments[kind];
    if (!entry)
        entry = std::make_unique<Deployment>(kind >= 2 ? 2 : 1, kind != 0, kind == 3);
    return *entry;
}

class Session {
public:
    Session(int port, const std::string& name)
        : m_client("127.0.0.1", port) {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_client.set_read_timeout(60, 0);
        const json body = {{"email", name + "@example.com"}, {"password", "password1"}};
        auto reply = m_client.Post("/api/auth/register/", body.dump(), "application/json");
        if (!reply || reply->status != 201)
            throw std::runtime_error("could not sign up");
        const auto session = json::parse(reply->body);
        m_access = session["access"].get<std::string>();
        m_headers = {{"Authorization", "Bearer " + m_access}};
    }
    // The same account through another node.
    Session(int port, const Session& other)
        : m_client("127.0.0.1", port)
        , m_access(other.m_access)
        , m_headers(other.m_headers) {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_client.set_read_timeout(60, 0);
    }

    int createTask(int n) {
        auto reply =
            m_client.Post("/api/todos/", m_headers,
                          json{{"title", "Task number " + std::to_string(n)}, {"priority", 1 + n % 3}}.dump(),
                          "application/json");
        if (!reply || reply->status != 201)
            return -1;
        return json::parse(reply->body)["id"].get<int>();
    }
    bool tick(int id, bool done) {
        auto reply = m_client.Patch(("/api/todos/" + std::to_string(id) + "/").c_str(), m_headers,
                                    json{{"completed", done}}.dump(), "application/json");
        return reply && reply->status == 200;
    }
    bool list() {
        auto reply = m_client.Get("/api/todos/", m_headers);
        return reply && reply->status == 200;
    }

private:
    httplib::Client m_client;
    std::string m_access;
    httplib::Headers m_headers;
};

std::string uniqueName(const char* what, const benchmark::State& state) {
    return std::string(what) + std::to_string(state.range(0)) + "t" + std::to_string(state.thread_index()) +
           "r" + std::to_string(std::random_device{}());
}

Deployment* deploymentOrSkip(benchmark::State& state) {
    try {
        return &deployment(state.range(0));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void BM_Create(benchmark::State& state) {
    auto* setup = deploymentOrSkip(state);
    if (!setup)
        return;
    Session session(setup->port(state.thread_index()), uniqueName("creator", state));
    int n = 0;
    for (auto _ : state) {
        if (session.createTask(n++) < 0)
            state.SkipWithError("a create failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Tick(benchmark::State& state) {
    auto* setup = deploymentOrSkip(state);
    if (!setup)
        return;
    Session session(setup->port(state.thread_index()), uniqueName("ticker", state));
    const int id = session.createTask(0);
    bool done = false;
    for (auto _ : state) {
        done = !done;
        if (!session.tick(id, done))
            state.SkipWithError("a tick failed");
    }
    state.SetItemsProcessed(state.iterations());
}

// Four people's clients each polling a list of 1,000 tasks in full (no conditional request).
void BM_List1000(benchmark::State& state) {
    auto* setup = deploymentOrSkip(state);
    if (!setup)
        return;
    Session owner(setup->port(state.thread_index()), uniqueName("lister", state));
    for (int n = 0; n < 1000; ++n)
        owner.createTask(n);
    // Spread over the nodes like the other clients.
    Session session(setup->port(state.thread_index() + 1), owner);
    for (auto _ : state) {
        if (!session.list())
            state.SkipWithError("a list failed");
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Create)->DenseRange(0, 3)->Threads(4)->Iterations(250)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Tick)->DenseRange(0, 3)->Threads(4)->Iterations(250)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_List1000)
    ->DenseRange(0, 3)
    ->Threads(4)
    ->Iterations(40)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
