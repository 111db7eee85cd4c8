#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class App;

// Removes for good, files included, what has been in the trash longer than it is kept: once when
// made and then every hour, on a thread of its own, until destroyed.
class TrashPurgeJob {
public:
    explicit TrashPurgeJob(App& app, std::chrono::minutes every = std::chrono::minutes(60));
    ~TrashPurgeJob();
    TrashPurgeJob(const TrashPurgeJob&) = delete;
    TrashPurgeJob& operator=(const TrashPurgeJob&) = delete;

private:
    void run();

    App& m_app;
    std::chrono::minutes m_every;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

// One round of the job; returns how many tasks and groups went.
int purgeExpiredTrash(App& app);
