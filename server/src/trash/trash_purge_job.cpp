// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trash/trash_purge_job.h"

#include "attachments/attachment_store.h"
#include "http/app.h"
#include "http/server_log.h"
#include "storage/clock.h"
#include "sync/change_feed.h"
#include "trash/trash_store.h"

#include <exception>

int purgeExpiredTrash(App& app) {
    auto db = app.db();
    const int removed = purgeTrashOlderThan(*db, nowMs() - kTrashKeepMs);
    removeDeletedAttachmentFiles(*db, app.config().dataDir);
    forgetOldSyncRecords(*db, nowMs());
    return removed;
}

namespace {

void purgeOnce(App& app) {
    try {
        if (const int removed = purgeExpiredTrash(app); removed > 0)
            logLine(LogLevel::Info, "trash", "Purged %d deleted tasks and groups from the trash", removed);
    } catch (const std::exception& error) {
        // The next round tries again; the rows stay hidden meanwhile.
        logLine(LogLevel::Error, "trash", "Trash purge failed: %s", error.what());
    }
}

} // namespace

// The first round runs before the server answers anyone, so nothing past its time is ever served.
TrashPurgeJob::TrashPurgeJob(App& app, std::chrono::minutes every)
    : m_job(every, [&app] { purgeOnce(app); }) {}
