// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recently_deleted_controller.h"

#include "brenu_app.h"
#include "models/text/date_format.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "providers/trash_store.h"
#include "services/net/failure_sentence.h"

#include <QCoroTask>

namespace {} // namespace

// `now` has to be in local time: deletedAt is converted below, but the date of `now` is compared
// as it stands.
QString deletedWhen(const QDateTime& deletedAt, const QDateTime& now) {
    const QDateTime local = deletedAt.toLocalTime();
    const qint64 seconds = local.secsTo(now);
    // A deletion time slightly ahead of this device's clock gives a negative number and also lands
    // here.
    if (seconds < 60)
        return QStringLiteral("Deleted just now");
    if (seconds < 60 * 60) {
        // Whole minutes, rounded down: 119 seconds is still 1 minute.
        const qint64 minutes = seconds / 60;
        return minutes == 1 ? QStringLiteral("Deleted 1 minute ago")
                            : QStringLiteral("Deleted %1 minutes ago").arg(minutes);
    }
    // Counts calendar days, not spans of 24 hours. Something deleted at 23:30 and seen at 01:00 is
    // past the hour and one date back, so it reads "yesterday"; seen at 00:10 it is still "40
    // minutes ago".
    const qint64 days = local.date().daysTo(now.date());
    const QString time = formatDate(local, u"h:mm a");
    if (days == 0)
        return QStringLiteral("Deleted today at %1").arg(time);
    if (days == 1)
        return QStringLiteral("Deleted yesterday at %1").arg(time);
    return QStringLiteral("Deleted %1").arg(formatDate(local, u"MMM d"));
}

// Without a running BrenuApp the stores are null, and load, restore and empty then return without
// doing anything.
RecentlyDeletedController::RecentlyDeletedController(QObject* parent)
    : RecentlyDeletedController(BrenuApp::current() ? BrenuApp::current()->trashStore() : nullptr,
                                BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr,
                                BrenuApp::current() ? BrenuApp::current()->groupStore() : nullptr, parent) {}

RecentlyDeletedController::RecentlyDeletedController(TrashStore* trash, TodoProvider* store,
                                                     GroupStore* groups, QObject* parent)
    : QObject(parent)
    , m_trash(trash)
    , m_store(store)
    , m_groups(groups)
    , m_rows(new KeyedListModel(this)) {
    // The rows are rebuilt on every changed(), which also renews their "when" texts; between two
    // signals those texts stand still.
    connect(this, &RecentlyDeletedController::changed, this, [this] { m_rows->setRows(itemRows()); });
}

QVariantList RecentlyDeletedController::itemRows() const {
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList maps;
    // Rows keep the order of m_items, which restore(index) relies on to find the item behind a
    // row.
    for (const DeletedItem& item : m_items) {
        // A task and a group may have the same number.
        maps.append(
            QVariantMap{{QStringLiteral("key"),
                         QStringLiteral("%1:%2").arg(item.isGroup() ? u"group" : u"task").arg(item.id())},
                        {QStringLiteral("id"), item.id()},
                        {QStringLiteral("isGroup"), item.isGroup()},
                        {QStringLiteral("name"), item.name()},
                        {QStringLiteral("detail"), item.detail()},
                        {QStringLiteral("when"), deletedWhen(item.deletedAt(), now)},
                        {QStringLiteral("color"), item.color()}});
    }
    return maps;
}

void RecentlyDeletedController::load() {
    loadNow();
}

void RecentlyDeletedController::restore(int index) {
    // The index comes from QML and may be stale after a reload, so one out of range is ignored.
    if (index >= 0 && index < m_items.size())
        restoreNow({m_items.at(index)});
}

void RecentlyDeletedController::restoreAll() {
    restoreNow(m_items);
}

void RecentlyDeletedController::emptyTrash() {
    emptyNow();
}

QCoro::Task<> RecentlyDeletedController::loadNow() {
    if (!m_trash)
        co_return;
    QPointer<RecentlyDeletedController> self(this);
    m_loading = true;
    emit changed();
    QList<DeletedItem> items;
    QString failure;
    try {
        items = co_await m_trash->fetch();
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"A trash request");
    }
    // The controller may have been destroyed during the fetch; no member may be touched before
    // this test.
    if (!self)
        co_return;
    m_loading = false;
    m_error = failure;
    // A failed fetch keeps the items of the last good one, so the list stays filled next to the
    // error.
    if (failure.isEmpty())
        m_items = items;
    emit changed();
}

QCoro::Task<> RecentlyDeletedController::restoreNow(QList<DeletedItem> items) {
    // m_busy is shared with emptyNow, so restoring and emptying exclude each other. It is set
    // before the first wait, so a second tap already finds it.
    if (m_busy || !m_store || !m_groups || items.isEmpty())
        co_return;
    QPointer<RecentlyDeletedController> self(this);
    QPointer<TodoProvider> store = m_store;
    QPointer<GroupStore> groups = m_groups;
    m_busy = true;
    emit changed();
    int restored = 0;
    QString failure;
    // Groups first: a task whose group comes back then returns into it.
    std::stable_sort(items.begin(), items.end(),
                     [](const DeletedItem& a, const DeletedItem& b) { return a.isGroup() && !b.isGroup(); });
    for (const DeletedItem& item : items) {
        try {
            // Either store can disappear while an earlier item is being restored, so both are
            // tested again in each round.
            if (!store || !groups)
                break;
            if (item.isGroup())
                co_await groups->restoreCategory(item.id());
            else
                co_await store->restoreTodo(item.id());
            ++restored;
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"A trash request");
            // The first failure ends the run, and what was restored before it stays restored. If
            // the second of three items fails, `restored` is 1 and the toast says that not
            // everything came back.
            break;
        }
    }
    if (!self)
        co_return;
    m_busy = false;
    // Each restore that went through is a step of the history, whose toast offers to undo it.
    if (!failure.isEmpty())
        emit toastRequested(restored > 0 ? QStringLiteral("Couldn't restore everything. %1").arg(failure)
                                         : QStringLiteral("Couldn't restore it. %1").arg(failure));
    // Fetched after a failure too, since part of the items may have left the trash.
    co_await loadNow();
}

QCoro::Task<> RecentlyDeletedController::emptyNow() {
    if (m_busy || !m_trash)
        co_return;
    QPointer<RecentlyDeletedController> self(this);
    m_busy = true;
    emit changed();
    QString failure;
    try {
        co_await m_trash->empty();
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"A trash request");
    }
    if (!self)
        co_return;
    // No changed() follows directly: loadNow emits it as it starts, and that signal also reports
    // the end of m_busy.
    m_busy = false;
    emit toastRequested(failure.isEmpty() ? QStringLiteral("Recently deleted is empty now.")
                                          : QStringLiteral("Couldn't empty the trash. %1").arg(failure));
    co_await loadNow();
}
