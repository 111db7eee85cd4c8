// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/sync_engine.h"

#include "models/records/parse_exception.h"
#include "platform/log_categories.h"
#include "services/net/api_exception.h"
#include "services/sync/local_edits.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QUuid>

namespace {

// Runs sync rounds and takes in the changes the user makes. A local change goes through enqueue(),
// which writes the record and its outbox operation together and emits signals; it starts no round.
// syncNow() drives the rounds: it drains the outbox with push(), then pull() reads the change feed
// and hands it to the store with the new cursor. Public methods first map the id a screen holds to
// the current one. Coroutines check a QPointer after each wait, because the engine can be
// destroyed while they are suspended.
const QString changesPath = QStringLiteral("/changes/");

} // namespace

SyncEngine::SyncEngine(ApiClient* api, LocalStore* store, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_store(store) {}

// Only one round runs at a time. A second caller just sets m_again and waits for roundFinished,
// which comes after the extra pass, so a change queued before the call is covered even if the
// first push had already passed it.
QCoro::Task<> SyncEngine::syncNow() {
    QPointer<SyncEngine> self(this);
    if (m_running) {
        m_again = true;
        co_await qCoro(this, &SyncEngine::roundFinished);
        co_return;
    }
    m_running = true;
    emit stateChanged();
    do {
        // Cleared before the work starts, not after it, so a request arriving during push() or
        // pull() survives to the loop's condition.
        m_again = false;
        const bool sent = co_await push();
        if (!self)
            co_return;
        // The feed is read only when push() came to its end. A push stopped by a missing answer or
        // a busy service skips the pull, and m_lastSynced keeps its old value. Parked changes do
        // not stop a push, so they do not block the pull either.
        const bool pulled = sent && co_await pull();
        if (!self)
            co_return;
        if (sent && pulled) {
            m_lastSynced = QDateTime::currentDateTime();
            setOffline(false);
        }
    } while (m_again);
    // Goes down before roundFinished is emitted, so a caller woken by that signal can start a new
    // round instead of waiting on this one.
    m_running = false;
    emit stateChanged();
    emit roundFinished();
}

// The temporary id is put into the shown record but not into the fields sent: the service picks
// its own id, and the create operation carries the temporary one as its target.
qint64 SyncEngine::create(const QString& kind, const QJsonObject& shown, const QJsonObject& fields) {
    const qint64 id = m_store->newTemporaryId();
    QJsonObject record = shown;
    record.insert(QStringLiteral("id"), id);
    enqueue(kind, id, record, QStringLiteral("create"), fields);
    return id;
}

void SyncEngine::update(const QString& kind, qint64 shownId, const QJsonObject& fields) {
    // A screen may still hold -3 for a record the service has since numbered 57; the change has to
    // be filed under 57 to find the record.
    const qint64 id = currentId(kind, shownId);
    // A record this copy has not seen yet (opened from elsewhere before the next pull) still gets
    // its change: sent without If-Match, and the service's answer is what shows.
    const auto current = m_store->record(kind, id);
    if (!current && id < 0)
        return; // made here and discarded since: nothing left to change
    const std::optional<QJsonObject> shown =
        current ? std::optional<QJsonObject>(withFieldsApplied(kind, *current, fields)) : std::nullopt;
    enqueue(kind, id, shown, QStringLiteral("update"), fields);
}

void SyncEngine::remove(const QString& kind, qint64 shownId) {
    // Set here as well as in enqueue(), whose rollback restores the value it found. Without this
    // one the flag would be false again when the second recordsChanged goes out below.
    const QScopedValueRollback<bool> here(m_changingHere, true);
    const qint64 id = currentId(kind, shownId);
    // The service takes a group's sub-groups and tasks with it: they leave the screen with it,
    // not only once the round after the delete brings their tombstones.
    const QList<std::pair<QString, qint64>> contents =
        kind == u"category" ? groupContents(id) : QList<std::pair<QString, qint64>>();
    enqueue(kind, id, std::nullopt, QStringLiteral("delete"), {});
    if (!contents.isEmpty()) {
        m_store->hideRecords(contents);
        emit recordsChanged();
    }
}

// Collects sub-groups by repeated passes until one adds nothing, as a child may be listed before
// its parent. With 9 under 7, 7 under 4 and 9 listed first, deleting 4 finds 7 in the first pass
// and 9 in the second. The group itself is not in the result.
QList<std::pair<QString, qint64>> SyncEngine::groupContents(qint64 groupId) const {
    QSet<qint64> groups{groupId};
    QList<std::pair<QString, qint64>> contents;
    for (bool grew = true; grew;) {
        grew = false;
        for (const QJsonObject& group : m_store->records(QStringLiteral("category"))) {
            const qint64 id = group.value(QStringLiteral("id")).toInteger();
            // Skipping ids already in the set keeps a group from being listed twice and ends the
            // loop even if parents form a circle. A missing or null parent reads as 0.
            if (!groups.contains(id) && groups.contains(group.value(QStringLiteral("parent")).toInteger(0))) {
                groups.insert(id);
                contents.append({QStringLiteral("category"), id});
                grew = true;
            }
        }
    }
    for (const QJsonObject& task : m_store->records(QStringLiteral("todo"))) {
        // A task without a group has null here, which is not a number; the check keeps it from
        // being read as group 0.
        const QJsonValue group = task.value(QStringLiteral("category"));
        if (group.isDouble() && groups.contains(group.toInteger()))
            contents.append({QStringLiteral("todo"), task.value(QStringLiteral("id")).toInteger()});
    }
    return contents;
}

qint64 SyncEngine::currentId(const QString& kind, qint64 id) const {
    return m_store->assignedId(kind, id);
}

void SyncEngine::restore(const QString& kind, qint64 id, const std::optional<QJsonObject>& shown) {
    enqueue(kind, id, shown, QStringLiteral("restore"), {});
}

// Only lifts the parked mark; the operation keeps its place in the outbox and its operation id,
// and goes out when a round next runs.
void SyncEngine::retry(const QString& kind, qint64 shownId) {
    const qint64 id = currentId(kind, shownId);
    for (const OutboxOperation& operation : m_store->outbox()) {
        if (operation.parked && operation.kind == kind && operation.target == id)
            m_store->unpark(operation.seq);
    }
    emit stateChanged();
}

void SyncEngine::discard(const QString& kind, qint64 shownId) {
    const QScopedValueRollback<bool> here(m_changingHere, true);
    m_store->discardRecord(kind, currentId(kind, shownId));
    emit stateChanged();
    emit recordsChanged();
    emit conflictsChanged();
}

// Gathers the chosen fields from the stored conflicts into one ordinary update, so the user's
// values pass through the outbox like a fresh edit. Where two conflicts hold the same key, the
// later one in the list wins. With no matching conflict nothing is queued and no signal is sent.
void SyncEngine::keepMine(const QString& kind, qint64 shownId, const QString& field) {
    const qint64 id = currentId(kind, shownId);
    QJsonObject mine;
    for (const SyncConflict& conflict : m_store->conflicts()) {
        if (conflict.kind != kind || conflict.id != id || (!field.isEmpty() && conflict.field != field))
            continue;
        for (auto it = conflict.mine.constBegin(); it != conflict.mine.constEnd(); ++it)
            mine.insert(it.key(), it.value());
        m_store->removeConflict(kind, id, conflict.field);
    }
    if (mine.isEmpty())
        return;
    update(kind, id, mine);
    emit conflictsChanged();
}

void SyncEngine::dismissConflict(const QString& kind, qint64 shownId, const QString& field) {
    m_store->removeConflict(kind, currentId(kind, shownId), field);
    emit conflictsChanged();
}

void SyncEngine::enqueue(const QString& kind, qint64 id, const std::optional<QJsonObject>& shown,
                         const QString& action, const QJsonObject& fields) {
    const QScopedValueRollback<bool> here(m_changingHere, true);
    OutboxOperation operation;
    // One id for each operation, kept for its repeats, so the service can tell a repeat from a new
    // change. The braces are left out because the id is sent as a header value.
    operation.operationId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    operation.kind = kind;
    operation.action = action;
    operation.target = id;
    // A screen may still name a group made here by the id it had before the service gave it one.
    operation.fields = m_store->withAssignedIds(kind, fields);
    operation.createdAt = QDateTime::currentDateTime();
    const std::optional<QJsonObject> record =
        shown ? std::optional<QJsonObject>(m_store->withAssignedIds(kind, *shown)) : std::nullopt;
    m_store->recordLocalChange(kind, id, record, operation);
    emit recordsChanged();
    emit stateChanged();
}

// Called after answers and failures alike, so it emits only when the value really changes.
void SyncEngine::setOffline(bool offline) {
    if (m_offline == offline)
        return;
    m_offline = offline;
    emit stateChanged();
}

QCoro::Task<bool> SyncEngine::pull() {
    QPointer<SyncEngine> self(this);
    // An empty cursor means nothing was pulled yet: the path then has no "since", and the answer
    // counts as the complete set of records.
    const QString cursor = m_store->cursor();
    const std::optional<QByteArray> noBody;
    const QString method = QStringLiteral("GET");
    try {
        QString path = cursor.isEmpty() ? changesPath : changesPath + QStringLiteral("?since=") + cursor;
        ApiClient::Reply reply = co_await m_api->request(method, path, noBody, {});
        if (!self)
            co_return false;
        bool everything = cursor.isEmpty();
        if (reply.status == 410) {
            // The service no longer keeps changes that old: everything again.
            qCDebug(lcSync) << "Sync cursor too old; loading everything";
            path = changesPath;
            reply = co_await m_api->request(method, path, noBody, {});
            if (!self)
                co_return false;
            // Has to be set along with the second request: it lets the store drop records the full
            // answer does not name, whose tombstones the service no longer has.
            everything = true;
        }
        if (reply.status < 200 || reply.status > 299) {
            m_error = reply.sentence;
            // Even a refusal proves the service can be reached. stateChanged is emitted separately
            // because setOffline() stays silent when the flag was already false, and the error
            // text has changed.
            setOffline(false);
            emit stateChanged();
            co_return false;
        }
        const QJsonObject answer = reply.value.toObject();
        QList<PulledChange> changes;
        for (const QJsonValue& item : answer.value(QStringLiteral("changes")).toArray()) {
            const QJsonObject change = item.toObject();
            PulledChange pulled{change.value(QStringLiteral("kind")).toString(),
                                change.value(QStringLiteral("id")).toInteger(), std::nullopt};
            // A tombstone keeps the empty record it was built with, which tells the store to
            // remove it.
            if (!change.value(QStringLiteral("deleted")).toBool())
                pulled.record = change.value(QStringLiteral("item")).toObject();
            changes.append(pulled);
        }
        // The cursor is saved in the same transaction as the changes. If the store fails, the old
        // cursor stays and the next pull asks for the same changes again.
        m_store->applyPulled(changes, answer.value(QStringLiteral("cursor")).toString(), everything);
        m_error.clear();
        // A full answer with no changes can still have removed records, so it is announced too.
        if (!changes.isEmpty() || everything)
            emit recordsChanged();
        co_return true;
    } catch (const TransportException& failure) {
        qCDebug(lcSync) << "Sync pull: no answer:" << failure.what();
        // The exception can arrive after the engine was destroyed, so members are touched only
        // while self is set. This holds for the handlers below as well.
        if (self)
            setOffline(true);
    } catch (const ParseException& failure) {
        qCDebug(lcSync) << "Sync pull: unreadable answer:" << failure.what();
        if (self)
            m_error = QStringLiteral("The server's answer could not be read.");
    } catch (const LocalStoreError& failure) {
        qCWarning(lcSync) << "Sync pull: the local store failed:" << failure.what();
        if (self)
            m_error = QStringLiteral("Your tasks could not be saved on this computer.");
    }
    co_return false;
}
