// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/http_message.h"
#include "http/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// One client connection, from its first request to its close. Every step has a deadline: the
// headers, the body (by its size at the slowest allowed rate), the answer, and the wait for a
// kept-alive connection's next request.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, ConnectionShared& shared);
    ~HttpSession();

    void start() { readHeader(); }

private:
    void readHeader();
    void onHeader(boost::beast::error_code error);
    void authenticateThenReadBody();
    void readBody();
    void onBody(boost::beast::error_code error);
    void runHandler();
    // Refuses the request with a JSON error and closes the connection afterwards.
    void refuse(int status, const std::string& detail, HttpHeaders extraHeaders = {});
    void send(HttpResponse answer, bool closeAfter);
    void onSent(boost::beast::error_code error, bool closeAfter);
    // Stops sending and drains what the client still sends for a moment, so that the answer
    // reaches it before the socket closes (a close with unread data resets the connection).
    void lingerThenClose();
    void drainThenClose(std::size_t drained);

    std::size_t bodyBytesExpected() const;

    boost::beast::tcp_stream m_stream;
    ConnectionShared& m_shared;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> m_headerParser;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_bodyParser;
    std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> m_wireAnswer;
    std::string m_remoteAddress;
    std::array<char, 16 * 1024> m_drainBuffer{};

    // The request under way.
    HttpRequest m_request;
    const Route* m_route = nullptr;
    std::int64_t m_userId = 0;
    bool m_keepAlive = true;
    bool m_firstRequest = true;
    std::chrono::steady_clock::time_point m_started;
};
