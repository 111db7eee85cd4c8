// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/confirm_email_command.h"
#include "calendar/ics_import.h"
#include "demo/seed_demo.h"
#include "http/app.h"
#include "http/config.h"
#include "http/http_server.h"
#include "http/routes.h"
#include "http/server_log.h"
#include "storage/data_folder.h"
#include "storage/database.h"
#include "storage/move_to_postgres.h"
#include "tasks/auto_completion.h"
#include "trash/trash_purge_job.h"

#include <sodium.h>

#include <malloc.h>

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

// The whole story of the options, on standard output for --help (the manual page is made from it),
// and the one-line synopsis on standard error after a bad command line.
void printHelp() {
    // A default-constructed Config supplies the figures printed below, so the help text follows a
    // changed default by itself. The casts to long long make each argument match its %lld whatever
    // integer type the field has.
    const Config defaults;
    const ServerLimits& limits = defaults.limits;
    std::printf("Usage: brenu-server --config FILE | --data DIR | --database URL [OPTION]...\n"
                "   or: brenu-server COMMAND [OPTION]...\n"
                "Serves the brenu to-do and planning service over HTTP.\n"
                "\n"
                "Options:\n"
                "  --config FILE             read options from FILE, one \"name = value\" per line with the\n"
                "                            names below without their dashes; the command line wins\n"
                "  --data DIR                keep the SQLite database and the uploaded files in DIR\n"
                "  --database URL            keep the data in PostgreSQL (postgresql://...); also read from\n"
                "                            BRENU_DATABASE, where other users cannot see a password\n"
                "  --host HOST               address to listen on (default %s)\n"
                "  --port N                  port to listen on (default %d; 0 picks a free one)\n"
                "  --public-base URL         address the clients reach the service at (default: as bound)\n"
                "  --name TEXT               what apps that find this server show it as\n"
                "  --sign-up open|closed     whether anyone may make an account (default open)\n"
                "  --trusted-proxy ADDRESS   a reverse proxy whose X-Forwarded-For names the client; may be\n"
                "                            given several times\n"
                "  --access-ttl SECONDS      lifetime of an access token (default %lld)\n"
                "  --refresh-ttl SECONDS     lifetime of a refresh token (default %lld)\n"
                "  --keep-refresh-token      renewal leaves the refresh token valid instead of replacing it\n"
                "  --max-upload-bytes N      largest file a task may have (default %lld)\n"
                "  --storage-quota-bytes N   room for the files of one account (default %lld)\n"
                "  --request-timeout SECONDS deadline for a request's headers (default %lld)\n"
                "  --idle-timeout SECONDS    how long a kept-alive connection waits (default %lld)\n"
                "  --workers N               threads that answer requests (default %zu)\n"
                "  --readers N               database connections that only read (default 8, on\n"
                "                            PostgreSQL 4)\n"
                "  --queue-limit N           requests waiting for a thread before 503 (default %zu)\n"
                "  --max-connections N       open connections at most (default %zu)\n"
                "  --smtp URL                mail server for address confirmations (smtp:// or smtps://);\n"
                "                            also read from BRENU_SMTP\n"
                "  --mail-from ADDRESS       sender of those mails\n"
                "  --seed-demo               create the demo account and its tasks at start\n"
                "  --demo-email ADDRESS      address of the demo account (default %s)\n"
                "  --demo-password PASSWORD  its password; also read from BRENU_DEMO_PASSWORD\n"
                "  --help                    show this help and exit\n"
                "  --version                 show the version and exit\n"
                "\n"
                "Commands:\n"
                "  import-ics --config FILE | --data DIR | --database URL --user EMAIL --feed NAME FILE.ics\n"
                "                            add a calendar file's events to an account as a feed\n"
                "  confirm-email --config FILE | --data DIR | --database URL --email ADDRESS\n"
                "                            confirm an account's address without a mail\n"
                "  migrate-to-postgresql --data DIR --database URL\n"
                "                            copy a SQLite data folder into an empty PostgreSQL database\n"
                "\n"
                "The database is brought up to date at every start; a restart applies a changed\n"
                "configuration file.\n",
                defaults.host.c_str(), defaults.port, static_cast<long long>(defaults.accessTtlSeconds),
                static_cast<long long>(defaults.refreshTtlSeconds),
                static_cast<long long>(defaults.maxUploadBytes),
                static_cast<long long>(defaults.storageQuotaBytes),
                static_cast<long long>(limits.headerTimeout.count()),
                static_cast<long long>(limits.idleTimeout.count()), limits.workerThreads, limits.queueLimit,
                limits.maxConnections, defaults.demoEmail.c_str());
}

void printUsage() {
    std::fprintf(stderr, "usage: brenu-server --config FILE | --data DIR | --database URL [OPTION]...\n"
                         "Try 'brenu-server --help' for the options and commands.\n");
}

// Blocks SIGINT and SIGTERM in this thread and in every thread started after it, so that only
// the watcher below receives them, where stopping the server is safe.
sigset_t blockStopSignals() {
    // The same set is returned so that the watcher waits for exactly the signals blocked here.
    // Blocking comes first because an unblocked SIGTERM would take its default action and end the
    // process before sigwait could collect it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Holds the server by reference, so the server must outlive the returned thread; the signal set is
// copied. The caller has to join the thread, since destroying a joinable std::thread terminates
// the program.
std::thread watchForStopSignals(HttpServer& server, sigset_t signals) {
    return std::thread([&server, signals] {
        int received = 0;
        // Sleeps until one of the signals is pending and takes it as an ordinary return, not in a
        // signal handler. The lines after it may therefore allocate, lock and log. One signal is
        // enough: the thread ends after stopping the server.
        sigwait(&signals, &received);
        logLine(LogLevel::Info, "main", "Stopping on signal %d", received);
        server.stop();
    });
}

// Each connection is a file descriptor: the soft limit goes up to the hard one, and connections
// stay below it with room for the database, files and logs.
std::size_t openFileAllowance() {
    rlimit limit{};
    // Without a readable limit, a common default of 1024 stands in.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit as far as the hard one without special rights.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because setrlimit may have been refused; the result then rests on the limit
        // really in force.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t reserved = 64;
    // A limit of 1024 allows 960 connections. At 128 or below the answer is a flat 64, which also
    // keeps the unsigned subtraction from wrapping round for very small limits.
    return limit.rlim_cur > 2 * reserved ? static_cast<std::size_t>(limit.rlim_cur - reserved) : 64;
}

// Returns 2 for a bad command line, 1 when the address cannot be listened on and 0 after a
// requested stop. Other exceptions pass through to main, which reports them and returns 1.
int runServer(const std::vector<std::string>& args) {
    Config config;
    try {
        // Only std::invalid_argument counts as a mistake in the options and earns the usage text.
        config = parseConfig(args);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        printUsage();
        return 2;
    }

    // The URL can carry a password, so only its redacted form goes to the log.
    if (config.usesPostgres())
        logLine(LogLevel::Info, "storage", "Using PostgreSQL at %s",
                redactedDatabaseUrl(config.databaseUrl).c_str());
    // Declared before the router, the server and the jobs that are given it: locals are destroyed
    // in reverse order, so the app outlives them all.
    App app(config);
    if (config.seedDemo) {
        // The handle lives only inside this block and is gone before the server is created.
        auto db = app.db();
        seedDemo(*db, app.config());
    }

    Router router;
    registerAllRoutes(router, app);
    // Before the server starts its worker threads, which inherit the mask.
    const sigset_t stopSignals = blockStopSignals();
    // Must precede the server's construction, which is handed these limits. With 4096 configured
    // and a hard file limit of 1024, for example, the server gets 960.
    config.limits.maxConnections = std::min(config.limits.maxConnections, openFileAllowance());
    HttpServer server(app, router, config.limits);
    int port = 0;
    try {
        // The returned port matters when the configured one is 0 and the system picks a free one;
        // the line printed below and the app both use the returned value.
        port = server.listen(config.host, config.port);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        return 1;
    }
    app.setBoundPort(port);

    // Both jobs are created only once listening has succeeded, so a second server started on a
    // busy port leaves before reaching them. They are destroyed when this function returns, after
    // the server has finished running.
    const TrashPurgeJob purge(app);
    const AutoCompletionJob autoCompletion(app);
    // Started after the early return above, because leaving with an unjoined thread would
    // terminate the program. A stop signal that arrived since the mask was set stays pending and
    // is picked up as soon as the watcher waits.
    auto stopper = watchForStopSignals(server, stopSignals);
    std::printf("brenu-server listening on %s:%d\n", config.host.c_str(), port);
    // Standard output is fully buffered when it goes to a pipe or file; without the flush, a
    // program waiting for this line to learn the port might not see it while the server runs.
    std::fflush(stdout);
    server.run();
    // The watcher uses the server by reference, so it has to finish before the server is destroyed
    // at the end of this function.
    stopper.join();
    return 0;
}

} // namespace

// Process-wide settings come first, then the first argument picks a command; anything else is
// taken as options for the server.
int main(int argc, char** argv) {
    // Before any file is made: the database and the attachments are the server's alone.
    keepNewFilesPrivate();
    // Answers of a few hundred KB (a list of a thousand tasks) would otherwise be mapped and
    // unmapped one by one, and every unmapping stops every core for a TLB flush: under load the
    // thread that writes the answers spent most of its time there. They come from the heap.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Freed memory at the top of the heap goes back to the system only beyond 128 MiB, so the
    // space of one large answer is kept for the next instead of being returned and requested
    // again.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    // Needed before other libsodium calls, so it precedes every command. A result of 1 means it
    // was already initialised, which is why only negative values are failures.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "brenu-server: libsodium could not start\n");
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // A command counts only as the first argument, and its function receives the arguments
        // after it. The emptiness test has to come first here and below, as front() on an empty
        // vector is undefined.
        if (!args.empty() && args.front() == "migrate-to-postgresql")
            return runMigrateToPostgres(std::vector<std::string>(args.begin() + 1, args.end()));
        if (!args.empty() && args.front() == "confirm-email")
            return runConfirmEmail(std::vector<std::string>(args.begin() + 1, args.end()));
        if (!args.empty() && args.front() == "import-ics")
            return runImportIcs(std::vector<std::string>(args.begin() + 1, args.end()));
        if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
            printHelp();
            return 0;
        }
        if (!args.empty() && args.front() == "--version") {
            std::printf("brenu-server %s\n", BRENU_VERSION);
            return 0;
        }
        // An empty command line also arrives here and is left to parseConfig to judge.
        return runServer(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server: %s\n", error.what());
        return 1;
    }
}
