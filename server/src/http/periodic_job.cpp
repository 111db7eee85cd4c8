// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/periodic_job.h"

// Runs the first round on the constructing thread, so an exception there leaves the constructor
// before a thread exists, and leaves later rounds to a loop that waits on a condition variable.
PeriodicJob::PeriodicJob(std::chrono::milliseconds every, std::function<void()> work)
    : m_every(every)
    , m_work(std::move(work)) {
    m_work();
    m_thread = std::thread([this] { run(); });
}

PeriodicJob::~PeriodicJob() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void PeriodicJob::run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_every, [this] { return m_stopping; })) {
        // Released during the work so the destructor can set the flag meanwhile; its join still
        // waits for the round to finish.
        lock.unlock();
        m_work();
        lock.lock();
    }
}
