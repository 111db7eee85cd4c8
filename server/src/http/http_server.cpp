// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/http_server.h"

#include "http/http_session.h"
#include "http/server_log.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

#include <stdexcept>

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Accepts TCP connections and hands each to an HttpSession, which keeps itself alive through its
// pending operations. listen must come before run: it binds the socket and queues the first
// accept, and run then drives the accepts and sessions on the calling thread. The sessions share
// m_shared, which holds references, so the app and the router must outlive the server.
HttpServer::HttpServer(App& app, const Router& router, ServerLimits limits)
    : m_limits(limits)
    , m_workers(limits.workerThreads, limits.queueLimit)
    , m_shared{app, router, m_limits, m_workers} {}

int HttpServer::listen(const std::string& host, int port) {
    tcp::resolver resolver(m_io);
    boost::system::error_code error;
    const auto endpoints = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || endpoints.empty())
        throw std::runtime_error("cannot resolve " + host);
    // Only the first resolved address is used, even when the host has several.
    const tcp::endpoint endpoint = *endpoints.begin();
    m_acceptor.open(endpoint.protocol());
    // Set before bind, so that a restarted server can take the port again while old connections
    // linger in TIME_WAIT.
    m_acceptor.set_option(net::socket_base::reuse_address(true));
    m_acceptor.bind(endpoint, error);
    if (error)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.message());
    // The kernel's own limit: bursts of new connections wait there instead of being refused.
    m_acceptor.listen(net::socket_base::max_listen_connections);
    acceptNext();
    // Read back from the socket, since with port 0 the system picks the number.
    return m_acceptor.local_endpoint().port();
}

void HttpServer::run() {
    m_io.run();
    // Reached once the loop has ended, so an answer that a worker posts from here on is not sent.
    m_workers.stop();
}

void HttpServer::stop() {
    m_io.stop();
}

void HttpServer::acceptNext() {
    // Each connection gets its own strand, which keeps its handlers from overlapping.
    m_acceptor.async_accept(net::make_strand(m_io), [this](boost::system::error_code error,
                                                           tcp::socket socket) {
        if (error) {
            // Out of file descriptors, most likely: wait a moment rather than spin.
            logLine(LogLevel::Error, "http", "Accepting a connection failed: %s", error.message().c_str());
            m_acceptPause.expires_after(std::chrono::milliseconds(100));
            m_acceptPause.async_wait([this](boost::system::error_code) { acceptNext(); });
            return;
        }
        // The session's constructor raises the count and its destructor lowers it. At the limit, a
        // new connection is closed without an answer.
        if (m_shared.connections.load() >= m_limits.maxConnections) {
            boost::system::error_code ignored;
            socket.close(ignored);
        } else {
            std::make_shared<HttpSession>(std::move(socket), m_shared)->start();
        }
        acceptNext();
    });
}
