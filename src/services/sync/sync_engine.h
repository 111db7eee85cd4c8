// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/net/api_client.h"
#include "services/sync/local_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <utility>

// Takes the local store's changes to the service and the service's changes to the store.
//
// A round sends the outbox first, oldest change first, each with its operation id as
// Idempotency-Key (so an answer lost on the way costs nothing: the repeat gets the first answer)
// and, for an edit, If-Match with the version it was made on. A 412 merges field by field (see
// field_merge.h). A refusal parks the change for the user's Retry or Discard and holds back the
// later changes of the same record; no answer at all ends the round, and everything waits for
// the next. Then it pulls the change feed from its cursor (everything, when the service no
// longer keeps changes that old) and applies it.
//
// The engine holds no state of its own besides "offline", the last good round and the last
// error: whatever it knows is in the store, so a restart carries on where it stopped.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    SyncEngine(ApiClient* api, LocalStore* store, QObject* parent = nullptr);

    LocalStore* store() const { return m_store; }
    int waitingCount() const { return m_store->waitingCount(); }
    // True since a round found no service to talk to, until one gets through again.
    bool offline() const { return m_offline; }
    // The end of the last round that both sent and pulled; invalid before the first.
    QDateTime lastSynced() const { return m_lastSynced; }
    // What the last round could not do, for the user; empty when it went well or only found no
    // network (offline() says that).
    QString error() const { return m_error; }
    bool syncing() const { return m_running; }
    // True while a change made here is written to the copy: the recordsChanged() it sends comes
    // from the user, not from a round, also while a round runs.
    bool changingHere() const { return m_changingHere; }

    // One round; never throws. Asked for while a round runs, it makes that round go once more
    // and returns when it is done.
    QCoro::Task<> syncNow();

    // Made here, shown at once, sent by the next round. create() returns the temporary id the
    // record is known by until the service gives it its own (see idAssigned()).
    qint64 create(const QString& kind, const QJsonObject& shown, const QJsonObject& fields);
    void update(const QString& kind, qint64 id, const QJsonObject& fields);
    void remove(const QString& kind, qint64 id);
    // Takes back something from the service's trash; `shown` is the record as it was, when this
    // copy still knows it, and shows until the service's answer comes.
    void restore(const QString& kind, qint64 id, const std::optional<QJsonObject>& shown);
    // The service's id for something made here under the temporary `id`, once a round has sent
    // it in this session; `id` itself until then, and for an id that is the service's already. A
    // screen (or an undo step) may still name something by the id it had when it was made.
    qint64 currentId(const QString& kind, qint64 id) const;

    // A record's parked changes: sent again by the next round, or dropped with every other change
    // of it and of what depends on it (the record goes back to what the service has).
    void retry(const QString& kind, qint64 id);
    void discard(const QString& kind, qint64 id);
    // "Keep mine" on a conflict: the user's value of the field goes out again over what the
    // service has now (every field's, when `field` is empty). Dismiss lets it go.
    void keepMine(const QString& kind, qint64 id, const QString& field = {});
    void dismissConflict(const QString& kind, qint64 id, const QString& field = {});

signals:
    // offline(), lastSynced(), error(), syncing() or the number waiting changed.
    void stateChanged();
    // Records in the store changed (pulled, answered, merged or made here).
    void recordsChanged();
    void idAssigned(const QString& kind, qint64 temporaryId, qint64 serverId);
    void conflictsChanged();
    // The service refused a change: kept (parked) for the user's Retry or Discard, or dropped
    // when it can never go through (not the account's to make). `sentence` is the service's.
    void changeRefused(const QString& kind, qint64 id, const QString& sentence, bool kept);
    // A delete did not happen because the record is still there for others (it left the user's
    // sight, or the user may only view it); `sentence` says so, naming the record.
    void deleteDidNotHappen(const QString& kind, qint64 id, const QString& sentence);
    // The end of a round, for callers that asked while it ran.
    void roundFinished();

private:
    enum class Outcome { Sent, Parked, Stop };

    QCoro::Task<bool> push();
    QCoro::Task<Outcome> send(OutboxOperation operation);
    QCoro::Task<Outcome> merge(OutboxOperation operation);
    QCoro::Task<bool> pull();
    void enqueue(const QString& kind, qint64 id, const std::optional<QJsonObject>& shown,
                 const QString& action, const QJsonObject& fields);
    void setOffline(bool offline);
    // What the service deletes with a group: its sub-groups, theirs, and the tasks in any of them.
    QList<std::pair<QString, qint64>> groupContents(qint64 groupId) const;

    // Parks what names a record made here that will never be made: nothing would send it.
    void parkOrphans();
    // Every waiting update of the operation's record from it on, up to its next create, delete or
    // restore: one change, made on one base.
    QList<OutboxOperation> waitingUpdatesFrom(const OutboxOperation& operation) const;
    // True when the user deleted the operation's record here after making it.
    bool deletedHereLater(const OutboxOperation& operation) const;

    ApiClient* m_api;
    LocalStore* m_store;
    bool m_offline = false;
    bool m_running = false;
    bool m_again = false;
    bool m_changingHere = false;
    QDateTime m_lastSynced;
    QString m_error;
};
