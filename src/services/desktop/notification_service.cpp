// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/notification_service.h"

#include "models/planning/schedule_now.h"
#include "models/records/local_time.h"
#include "platform/desktop_notification_scheduler.h"
#include "platform/log_categories.h"
#include "platform/notification_batches.h"
#include "platform/notification_scheduler.h"
#include "services/desktop/settings_service.h"

#include <QStringList>
#include <QTimeZone>
#include <exception>

namespace {

// The end is turned into local time before it is printed, so a slice ending at 14:40 with two more
// running reads "Due 14:40  ·  +2 more". With nothing else running the suffix is left out.
QString nowNoticeBody(const NowSlice& slice) {
    QString body = slice.window().allDay()
                       ? QStringLiteral("Due today")
                       : QStringLiteral("Due %1").arg(
                             slice.window().end().toLocalTime().toString(QStringLiteral("HH:mm")));
    if (slice.moreRunning() >= 1)
        body += QStringLiteral("  ·  +%1 more").arg(slice.moreRunning());
    return body;
}

// Two lists get the same text only when the ids, starts, ends, titles and order agree, which is
// how syncNow tells that nothing needs posting again. Each part holds an @, so a signature can
// never equal the "off" or "empty" that _nowKey also takes.
QString nowSignature(const QList<NowSlice>& slices) {
    QStringList parts;
    for (const NowSlice& slice : slices) {
        parts.append(QStringLiteral("%1@%2-%3:%4")
                         .arg(slice.todo().id())
                         .arg(slice.start().toString(Qt::ISODateWithMs),
                              slice.end().toString(Qt::ISODateWithMs), slice.todo().title()));
    }
    return parts.join(u'|');
}

} // namespace

NotificationService::NotificationService(NotificationScheduler* scheduler, SettingsService* settings,
                                         Clock clock)
    : m_scheduler(scheduler)
    , m_settings(settings)
    , m_clock(std::move(clock)) {}

// The scheduler is declared before the service that points to it. Function statics are destroyed
// in reverse order, so the service goes first and never holds a dangling pointer.
NotificationService& NotificationService::instance() {
    static DesktopNotificationScheduler scheduler;
    static NotificationService service(&scheduler, &SettingsService::instance());
    return service;
}

// Each public call awaits this first, and once m_ready is set it returns at once. A failure clears
// m_available instead, after which those calls return early rather than trying again.
QCoro::Task<> NotificationService::init() {
    if (!m_available || m_ready)
        co_return;
    try {
        // Every moment is computed in the desktop's own zone, which Qt reads from the system.
        if (!QTimeZone::systemTimeZone().isValid())
            throw std::runtime_error("the local time zone is unknown");
        m_scheduler->initialize();
        m_ready = true;
    } catch (const std::exception& error) {
        m_available = false;
        qCDebug(lcDesktop).noquote() << "Notifications unavailable:" << error.what();
    }
}

QCoro::Task<> NotificationService::requestPermissions() {
    if (!m_available)
        co_return;
    co_await init();
    // The desktop shows notifications without asking the user first; nothing is left to request.
}

// Replaces the stored reminders of one account with those the given tasks call for, inside a
// single change, and then refreshes the now notice if the account is the one shown. The tasks and
// owner are taken by value so that they live in the coroutine across its suspensions.
QCoro::Task<> NotificationService::sync(QList<Todo> tasks, Owner owner) {
    if (!m_available)
        co_return;
    co_await init();
    if (!m_ready)
        co_return;

    // The clearing and the new reminders are stored together, once.
    m_scheduler->beginChanges();
    try {
        // Reminders kept before they named their account are taken for this one's.
        cancelPending([&owner](const NotificationRequest& request) {
            // Now notices carry an empty account too, so without the id test they would be
            // cancelled here while _nowKey still said they were up, and syncNow would not post
            // them again.
            return (request.account == owner.account || request.account.isEmpty()) &&
                   !isNowNoticeId(request.id);
        });
    } catch (const std::exception& error) {
        // Scheduling on top of what could not be cleared would show reminders twice.
        m_scheduler->discardChanges();
        qCDebug(lcDesktop).noquote() << "Could not clear reminders:" << error.what();
        co_return;
    }

    // The desktop's scheduler always fires on the second.
    const bool exact = true;
    // One reading serves the whole pass, so every reminder is compared with the same moment.
    const QDateTime now = m_clock();
    QList<NotificationRequest> ahead;
    // Only moments strictly later than now are kept; one that falls exactly on now is dropped.
    const auto keepIfAhead = [&](NotificationRequest request) {
        request.moment = request.moment.toLocalTime();
        if (request.moment > now)
            ahead.append(request);
    };
    // Most due moments of a long list are behind us: the clock finds them without building a
    // local date-time for each, which costs a time-zone lookup.
    LocalDayClock clock;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (const Todo& task : std::as_const(tasks)) {
        if (task.completed())
            continue;
        const QList<Reminder> reminders = task.reminders();
        for (qsizetype i = 0; i < reminders.size(); ++i) {
            keepIfAhead({reminderId(reminders[i].id()), reminders[i].remindAt(),
                         Reminder::labelFor(int(i), int(reminders.size())), task.title(), false, task.id(),
                         owner.account});
        }
        // The due notice is a fallback for tasks without reminders of their own. A task whose
        // reminders have all passed still gets none.
        if (!reminders.isEmpty())
            continue;
        // A task without a due moment gives no value and is skipped. The cheap comparison comes
        // first, and the full date-time is built only for what passes it.
        const std::optional<qint64> dueMs = task.dueAtMsecs(clock);
        if (dueMs && *dueMs > nowMs)
            keepIfAhead({dueNoticeId(task.id()), task.dueAt(), QStringLiteral("Task due"), task.title(),
                         false, task.id(), owner.account});
    }
    int count = 0;
    // The account label is added after batching, to a copy, so "Task due" becomes "Task due ·
    // Home" for an owner labelled Home.
    for (NotificationRequest request : batchedByMinute(ahead)) {
        if (!owner.label.isEmpty())
            request.title += QStringLiteral(" · ") + owner.label;
        put(request, count);
    }
    try {
        m_scheduler->commitChanges();
    } catch (const std::exception& error) {
        // Nothing of this sync was stored: the reminders of the last one stay as they were.
        qCDebug(lcDesktop).noquote() << "Could not store reminders:" << error.what();
        // Leaving here also skips syncNow, so the now notice stays as it was.
        co_return;
    }
    qCDebug(lcDesktop).noquote() << QStringLiteral("Reminders scheduled: %1 (exact alarms: %2)")
                                        .arg(count)
                                        .arg(exact ? QStringLiteral("true") : QStringLiteral("false"));

    // The now notice ids and _nowKey are shared by all accounts, so only the shown account may set
    // them; another one would replace its notices.
    if (owner.shown)
        co_await syncNow(tasks, m_settings->nowNotice());
}

// Opens no change of its own and lets exceptions through: both callers begin the change first and
// discard it when this throws.
void NotificationService::cancelPending(const std::function<bool(const NotificationRequest&)>& picked) {
    for (const NotificationRequest& request : m_scheduler->pending()) {
        if (picked(request))
            m_scheduler->cancel(request.id, request.account);
    }
}

// Catches its own failure, so one refused reminder does not cost the rest, and counts only those
// the scheduler accepted.
void NotificationService::put(const NotificationRequest& request, int& count) {
    try {
        m_scheduler->schedule(request);
        ++count;
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote() << QStringLiteral("Could not schedule reminder for \"%1\": %2")
                                            .arg(request.body, QString::fromUtf8(error.what()));
    }
}

// _nowKey remembers what was last put up: "off", "empty" or a signature. Each branch compares with
// it first, so calling this repeatedly with the same state touches nothing. After clearAll the key
// is unset and matches none of them.
QCoro::Task<> NotificationService::syncNow(QList<Todo> tasks, bool enabled) {
    if (!m_available)
        co_return;
    co_await init();
    if (!m_ready)
        co_return;

    if (!enabled) {
        if (_nowKey != QStringLiteral("off")) {
            co_await _clearNow();
            _nowKey = QStringLiteral("off");
        }
        co_return;
    }

    const QList<NowSlice> slices = nowSlices(tasks, m_clock());
    if (slices.isEmpty()) {
        if (_nowKey != QStringLiteral("empty")) {
            co_await _clearNow();
            _nowKey = QStringLiteral("empty");
        }
        co_return;
    }

    const QString signature = nowSignature(slices);
    if (_nowKey == signature)
        co_return;
    // The old notices go first because the new list may be shorter: going from three slices to one
    // would rewrite only the first id and leave two stale notices behind.
    co_await _clearNow();
    _nowKey = signature;

    for (qsizetype i = 0; i < slices.size(); ++i) {
        const NowSlice& slice = slices[i];
        // Ids count up from nowNoticeFirstId by position. _clearNow reaches only nowNoticeCount of
        // them, so the index has to stay below that for a notice to be taken down again.
        const NotificationRequest notice{nowNoticeFirstId + int(i),
                                         slice.start().toLocalTime(),
                                         QStringLiteral("Now: %1").arg(slice.todo().title()),
                                         nowNoticeBody(slice),
                                         true,
                                         slice.todo().id(),
                                         QString()};
        try {
            // The first slice is put up at once; the later ones wait for their own start.
            if (i == 0)
                m_scheduler->show(notice);
            else
                m_scheduler->schedule(notice);
        } catch (const std::exception& error) {
            qCDebug(lcDesktop).noquote() << QStringLiteral("Could not post the now notice for \"%1\": %2")
                                                .arg(slice.todo().title(), QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> NotificationService::_clearNow() {
    // All the slots in one change: the desktop scheduler stores each change under a file lock, and
    // a start spent more time taking that lock two dozen times than on the rest of its reminders.
    m_scheduler->beginChanges();
    // Goes through every slot, whether or not a notice is up in it, since the number posted last
    // time is not kept.
    for (int id = nowNoticeFirstId; id < nowNoticeFirstId + nowNoticeCount; ++id) {
        try {
            m_scheduler->cancel(id);
        } catch (const std::exception&) {
            // One notice that cannot be taken down must not keep the others up.
        }
    }
    try {
        m_scheduler->commitChanges();
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote() << "Could not clear the now notice:" << error.what();
    }
    co_return;
}

// True means that the scheduler took the notification without throwing; unavailable, not ready and
// failed all give false.
QCoro::Task<bool> NotificationService::showTest() {
    if (!m_available)
        co_return false;
    co_await init();
    if (!m_ready)
        co_return false;
    try {
        m_scheduler->show({testId, m_clock(), QStringLiteral("Reminders are on"),
                           QStringLiteral("This is what a task reminder looks like."), false, 0, QString()});
        co_return true;
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote() << "Test notification failed:" << error.what();
        co_return false;
    }
}

QCoro::Task<> NotificationService::clearAccount(QString account) {
    if (!m_available)
        co_return;
    co_await init();
    if (!m_ready)
        co_return;
    m_scheduler->beginChanges();
    try {
        // The match is exact, so unlike in sync, reminders with an empty account are left alone
        // when a named account is cleared, and so are the now notices.
        cancelPending([&account](const NotificationRequest& request) { return request.account == account; });
        m_scheduler->commitChanges();
    } catch (const std::exception& error) {
        m_scheduler->discardChanges();
        qCDebug(lcDesktop).noquote() << "Could not clear an account's reminders:" << error.what();
    }
}

QCoro::Task<> NotificationService::clearAll() {
    if (!m_available)
        co_return;
    co_await init();
    if (!m_ready)
        co_return;
    try {
        // If this throws, the reset below is skipped and _nowKey keeps describing notices that may
        // still be up.
        m_scheduler->cancelAll();
        // The next sync must post the now notice afresh for whoever signs in next.
        _nowKey.reset();
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote() << "Could not clear reminders:" << error.what();
    }
}
