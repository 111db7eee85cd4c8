#include "calendar/ics_import.h"
#include "demo/seed_demo.h"
#include "http/app.h"
#include "http/config.h"
#include "http/server_app.h"
#include "storage/database.h"
#include "storage/move_to_postgres.h"

#include <httplib.h>
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

void printUsage() {
    std::fprintf(
        stderr,
        "usage: brenu-server --data DIR | --database postgresql://... [--host HOST] [--port N]\n"
        "                    [--access-ttl SECONDS]\n"
        "                    [--refresh-ttl SECONDS] [--max-upload-bytes N] [--public-base URL]\n"
        "                    [--trusted-proxy ADDRESS]... [--keep-refresh-token]\n"
        "                    [--seed-demo [--demo-email E] [--demo-password P]]\n"
        "       (the demo password may also be given in BRENU_DEMO_PASSWORD)\n"
        "       (the database URL may also be given in BRENU_DATABASE)\n"
        "       brenu-server import-ics --data DIR | --database URL --user EMAIL --feed NAME FILE.ics\n"
        "       brenu-server migrate-to-postgresql --data DIR --database URL\n");
}

// Blocks SIGINT and SIGTERM in every thread (the worker threads inherit the mask), then waits for
// them on one thread of our own, where stopping the server is safe.
std::thread watchForStopSignals(httplib::Server& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        std::fprintf(stderr, "Stopping on signal %d\n", received);
        server.stop();
    });
}

int runServer(const std::vector<std::string>& args) {
    Config config;
    try {
        config = parseConfig(args);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        printUsage();
        return 2;
    }

    if (config.usesPostgres())
        std::fprintf(stderr, "Using PostgreSQL at %s\n", redactedDatabaseUrl(config.databaseUrl).c_str());
    App app(config);
    if (config.seedDemo) {
        auto db = app.db();
        seedDemo(*db, app.config());
    }

    httplib::Server server;
    configureServer(server, app);
    const int port = config.port == 0 ? server.bind_to_any_port(config.host)
                                      : (server.bind_to_port(config.host, config.port) ? config.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "brenu-server: cannot listen on %s:%d\n", config.host.c_str(), config.port);
        return 1;
    }
    app.setBoundPort(port);

    auto stopper = watchForStopSignals(server);
    std::printf("brenu-server listening on %s:%d\n", config.host.c_str(), port);
    std::fflush(stdout);
    const bool clean = server.listen_after_bind();
    // The signal thread may still be waiting when listening failed; the process ends regardless.
    stopper.detach();
    return clean ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) {
        std::fprintf(stderr, "brenu-server: libsodium could not start\n");
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args.front() == "migrate-to-postgresql")
            return runMigrateToPostgres(std::vector<std::string>(args.begin() + 1, args.end()));
        if (!args.empty() && args.front() == "import-ics")
            return runImportIcs(std::vector<std::string>(args.begin() + 1, args.end()));
        if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
            printUsage();
            return 0;
        }
        return runServer(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        return 1;
    }
}
