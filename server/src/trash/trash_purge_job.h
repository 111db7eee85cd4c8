// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http/periodic_job.h"

#include <chrono>

class App;

// Removes for good, files included, what has been in the trash longer than it is kept: once when
// made and then every hour, on a thread of its own, until destroyed.
class TrashPurgeJob {
public:
    explicit TrashPurgeJob(App& app, std::chrono::minutes every = std::chrono::minutes(60));

private:
    PeriodicJob m_job;
};

// One round of the job; returns how many tasks and groups went.
int purgeExpiredTrash(App& app);
