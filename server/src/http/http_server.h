// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/router.h"
#include "http/server_limits.h"
#include "http/worker_pool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <string>

class App;

// What every connection of one server shares.
struct ConnectionShared {
    App& app;
    const Router& router;
    const ServerLimits& limits;
    WorkerPool& workers;
    std::atomic<std::size_t> connections{0};
};

// The HTTP/1.1 server: one thread reads and writes every connection without blocking, so a slow
// or silent client holds only a little memory and a socket, never a worker; complete requests
// go to the worker pool, where handlers may block on the database.
class HttpServer {
public:
    HttpServer(App& app, const Router& router, ServerLimits limits);

    // Listens on host:port (port 0: any free port) and returns the port; throws on failure.
    int listen(const std::string& host, int port);
    // Serves until stop() is called.
    void run();
    // Safe from any thread.
    void stop();

private:
    void acceptNext();

    ServerLimits m_limits;
    WorkerPool m_workers;
    boost::asio::io_context m_io{1};
    boost::asio::ip::tcp::acceptor m_acceptor{m_io};
    boost::asio::steady_timer m_acceptPause{m_io};
    ConnectionShared m_shared;
};
