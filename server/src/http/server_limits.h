// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>

// What one connection may cost the server, and how much waiting work it keeps.
struct ServerLimits {
    // A new connection's request line and headers must arrive within this.
    std::chrono::seconds headerTimeout{10};
    // A kept-alive connection's next request must arrive (headers complete) within this: longer
    // than the app's 15-second poll, so that each poll reuses its connection (and its TLS session
    // behind a proxy). An idle socket costs a little memory and no worker.
    std::chrono::seconds idleTimeout{75};
    // A body, and an answer, may take the header timeout plus their size at this slowest rate.
    std::size_t minBytesPerSecond = 64 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderLines = 100;
    std::size_t maxConnections = 4096;
    std::size_t workerThreads = 32;
    // Requests read in full and waiting for a worker; beyond this the answer is 503.
    std::size_t queueLimit = 256;

    // The deadline for moving `bytes` of body or answer.
    std::chrono::seconds transferTimeout(std::size_t bytes) const {
        return headerTimeout + std::chrono::seconds(bytes / (minBytesPerSecond ? minBytesPerSecond : 1));
    }
};
