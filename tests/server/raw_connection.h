// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A bare TCP connection for the tests that must misbehave at the byte level: trickle a header,
// stream an endless body, or watch for the server closing on them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class RawConnection {
public:
    explicit RawConnection(std::uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A peer that stops reading must not hang the test in send().
        timeval sendLimit{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const auto n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Whatever arrives within `wait` (with no wait: what has already arrived); stops early once
    // the peer closes (then closedByPeer()).
    std::string receive(std::chrono::milliseconds wait) {
        std::string received;
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
                return received;
            char buffer[16 * 1024];
            const auto n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                m_closedByPeer = true;
                return received;
            }
            received.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // The status of the first answer that arrives within `wait`.
    std::optional<int> status(std::chrono::milliseconds wait) {
        const std::string answer = receiveHead(wait);
        if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12)
            return std::nullopt;
        return std::stoi(answer.substr(9, 3));
    }

    // Bytes up to the end of the first answer's headers (or what came within `wait`).
    std::string receiveHead(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            m_pending +=
                receive(std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(100)));
        } while (m_pending.find("\r\n\r\n") == std::string::npos && !m_closedByPeer &&
                 std::chrono::steady_clock::now() < until);
        return m_pending;
    }

    // True when the server closes the connection within `wait` (anything it sends is read away).
    bool closesWithin(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!m_closedByPeer && std::chrono::steady_clock::now() < until)
            receive(std::chrono::milliseconds(100));
        return m_closedByPeer;
    }

    bool closedByPeer() const { return m_closedByPeer; }

private:
    int m_fd = -1;
    bool m_closedByPeer = false;
    std::string m_pending;
};
