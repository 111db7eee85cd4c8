#include "accounts/confirm_email_command.h"
#include "calendar/ics_import.h"
#include "demo/seed_demo.h"
#include "http/app.h"
#include "http/config.h"
#include "http/http_server.h"
#include "http/routes.h"
#include "storage/database.h"
#include "storage/move_to_postgres.h"

#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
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
        "                    [--request-timeout SECONDS] [--idle-timeout SECONDS] [--workers N]\n"
        "                    [--queue-limit N] [--max-connections N] [--storage-quota-bytes N]\n"
        "                    [--smtp URL --mail-from ADDRESS] (the URL may also be given in BRENU_SMTP)\n"
        "                    [--seed-demo [--demo-email E] [--demo-password P]]\n"
        "       (the demo password may also be given in BRENU_DEMO_PASSWORD)\n"
        "       (the database URL may also be given in BRENU_DATABASE)\n"
        "       brenu-server import-ics --data DIR | --database URL --user EMAIL --feed NAME FILE.ics\n"
        "       brenu-server confirm-email --data DIR | --database URL --email ADDRESS\n"
        "       brenu-server migrate-to-postgresql --data DIR --database URL\n");
}

// Blocks SIGINT and SIGTERM in this thread and in every thread started after it, so that only
// the watcher below receives them, where stopping the server is safe.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

std::thread watchForStopSignals(HttpServer& server, sigset_t signals) {
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        std::fprintf(stderr, "Stopping on signal %d\n", received);
        server.stop();
    });
}

// Each connection is a file descriptor: the soft limit goes up to the hard one, and connections
// stay below it with room for the database, files and logs.
std::size_t openFileAllowance() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t reserved = 64;
    return limit.rlim_cur > 2 * reserved ? static_cast<std::size_t>(limit.rlim_cur - reserved) : 64;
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

    Router router;
    registerAllRoutes(router, app);
    // Before the server starts its worker threads, which inherit the mask.
    const sigset_t stopSignals = blockStopSignals();
    config.limits.maxConnections = std::min(config.limits.maxConnections, openFileAllowance());
    HttpServer server(app, router, config.limits);
    int port = 0;
    try {
        port = server.listen(config.host, config.port);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        return 1;
    }
    app.setBoundPort(port);

    auto stopper = watchForStopSignals(server, stopSignals);
    std::printf("brenu-server listening on %s:%d\n", config.host.c_str(), port);
    std::fflush(stdout);
    server.run();
    stopper.join();
    return 0;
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
        if (!args.empty() && args.front() == "confirm-email")
            return runConfirmEmail(std::vector<std::string>(args.begin() + 1, args.end()));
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
