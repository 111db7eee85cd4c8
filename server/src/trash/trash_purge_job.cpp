#include "trash/trash_purge_job.h"

#include "attachments/attachment_store.h"
#include "http/app.h"
#include "storage/clock.h"
#include "sync/change_feed.h"
#include "trash/trash_store.h"

#include <cstdio>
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
            std::fprintf(stderr, "Purged %d deleted tasks and groups from the trash\n", removed);
    } catch (const std::exception& error) {
        // The next round tries again; the rows stay hidden meanwhile.
        std::fprintf(stderr, "Trash purge failed: %s\n", error.what());
    }
}

} // namespace

// The first round runs before the server answers anyone, so nothing past its time is ever served.
TrashPurgeJob::TrashPurgeJob(App& app, std::chrono::minutes every)
    : m_job(every, [&app] { purgeOnce(app); }) {}
