// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Work that runs once when made and then every `every`, on a thread of its own, until destroyed.
// The work catches its own failures: the next round tries again.
class PeriodicJob {
public:
    PeriodicJob(std::chrono::milliseconds every, std::function<void()> work);
    ~PeriodicJob();
    PeriodicJob(const PeriodicJob&) = delete;
    PeriodicJob& operator=(const PeriodicJob&) = delete;

private:
    void run();

    std::chrono::milliseconds m_every;
    std::function<void()> m_work;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};
