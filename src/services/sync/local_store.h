// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <utility>

// The store cannot be opened or written: a full disk, a broken file, a schema from a newer app.
class LocalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One change made here and not yet taken by the service. `target` is the server's id, or a
// temporary (negative) id for something made here whose server id is not known yet.
struct OutboxOperation {
    qint64 seq = 0;
    QString operationId; // sent as Idempotency-Key
    QString kind;        // "todo" or "category"
    QString action;      // "create", "update", "delete" or "restore"
    qint64 target = 0;
    QJsonObject fields; // what the change sends
    QDateTime createdAt;
    int attempts = 0;
    QString lastError;
    // Refused by the service: waits for the user's Retry or Discard, and holds back the later
    // changes of the same record.
    bool parked = false;
};

// A field changed here and on another device: the service's value was kept, the user's is here.
// One per field: `mine` holds that field (and what qualifies it: a tick's occurrence, a repeat
// rule's zone) as the user last set it.
struct SyncConflict {
    QString kind;
    qint64 id = 0;
    QJsonObject mine;
    QDateTime at;
    QString field;
};

// One change from the service's change feed: the record as it is now, or a tombstone.
struct PulledChange {
    QString kind;
    qint64 id = 0;
    std::optional<QJsonObject> record; // none: deleted, or no longer visible
};

// The account's own copy of what the service holds, in one SQLite file per account: records as
// last seen with the changes made here laid over them, a base copy of each record that has
// changes waiting (what they were made on, for a field-by-field merge), the outbox of those
// changes, the feed cursor, and the conflicts the user has not looked at. Every local change
// is written to its record and to the outbox in one transaction, so nothing the user did is
// lost to a crash or a closed lid. Records are the service's JSON objects; the kinds are the
// feed's ("category", "todo", "share", "invitation", "event").
class LocalStore {
public:
    // Opens the store at `path`, creating it (and its folder) or bringing an older schema up to
    // date. Throws LocalStoreError when it cannot.
    explicit LocalStore(const QString& path);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Where the store of `userId` on the service at `apiUrl` lives: under the user's data folder,
    // one file per service and account, so no account ever reads another's.
    static QString pathFor(const QUrl& apiUrl, qint64 userId);
    // A store that lives only as long as the process: what the app works on when the account's
    // file cannot be opened, so changes still go through the outbox. What waits in it is lost at
    // quit, and the app says so.
    static constexpr auto inMemory = ":memory:";
    bool isInMemory() const { return m_path == QLatin1StringView(inMemory); }
    static constexpr int schemaVersion = 2;
    QString path() const { return m_path; }

    QList<QJsonObject> records(const QString& kind) const;
    std::optional<QJsonObject> record(const QString& kind, qint64 id) const;
    // The record as the service last had it, while changes made here wait; none otherwise.
    std::optional<QJsonObject> base(const QString& kind, qint64 id) const;

    // The feed's cursor; empty before the first pull.
    QString cursor() const;
    // Applies one answer of the change feed and keeps its cursor, in one transaction. A record
    // with changes waiting keeps what the user sees (the merge happens when they are sent).
    // `everything`: the answer holds every record the account can see, so any other record the
    // store has (and that has no change waiting) is gone.
    void applyPulled(const QList<PulledChange>& changes, const QString& cursor, bool everything);

    // A change made here: the record as it now looks (none: it is gone) and the operation that
    // takes it to the service, written together. The first waiting change of a record keeps the
    // record as it was as its base.
    void recordLocalChange(const QString& kind, qint64 id, const std::optional<QJsonObject>& record,
                           OutboxOperation operation);
    // Takes records off the screen that the service removes along with a change made here (a
    // group's tasks go with the group); nothing is queued for them, and the feed confirms it.
    void hideRecords(const QList<std::pair<QString, qint64>>& records);
    // A fresh temporary id (-1, -2, ...), never handed out twice by this store.
    qint64 newTemporaryId();
    // The service's id for what was made here under the temporary `id`, once it has one (kept
    // for good, so that a screen, an undo step or a change made while the answer came can still
    // name it by the id it had); `id` itself otherwise.
    qint64 assignedId(const QString& kind, qint64 id) const;
    // The same for the ids a record or an update body names (a task's group, a group's parent).
    QJsonObject withAssignedIds(const QString& kind, QJsonObject object) const;
    // Rewrites every waiting change that still names a temporary id the service has replaced.
    void applyAssignedIds();

    // The changes waiting, oldest first, parked ones included.
    QList<OutboxOperation> outbox() const;
    int waitingCount() const;
    // The service took `operation` and answered with `answer` (the record, when the answer holds
    // one): the operation leaves, the answer becomes the record's base and what is shown (with any
    // later change of it laid over), and a temporary id is replaced by the service's everywhere.
    void completeOperation(const OutboxOperation& operation, const std::optional<QJsonObject>& answer);
    // After a merge of every waiting update of a record: `fields` is what is still to be sent, on
    // top of `base` (the service's record now), as the first of them; the others (`merged`) go, as
    // they are in it. It is another request now (another If-Match), so it goes under a new
    // operation id: the old one's answer, the 412, stays with the old.
    void rebaseOperation(const OutboxOperation& operation, const QList<qint64>& merged,
                         const QJsonObject& fields, const QJsonObject& base, const QString& newOperationId);
    void noteAttempt(qint64 seq, const QString& error);
    void park(qint64 seq, const QString& error);
    void unpark(qint64 seq);
    // Drops every waiting change of a record and of what depends on it (what was made here in a
    // group made here, and so on down): the record goes back to its base (or away, for something
    // made here), and the next pull brings everything again, since what the feed said of the
    // records meanwhile was held back. Returns how many changes went.
    int discardRecord(const QString& kind, qint64 id);
    // Drops a record's waiting changes because the service has no such record any more and the
    // user deleted it here too: it simply goes.
    void forgetRecord(const QString& kind, qint64 id);
    // What was made here under temporary ids and waits on `id` to be made first: the records
    // (kind, id) whose changes name it, and theirs in turn.
    QList<std::pair<QString, qint64>> dependentsOf(const QString& kind, qint64 id) const;

    // One per field and record, oldest first.
    QList<SyncConflict> conflicts() const;
    // Keeps one conflict for each field of `conflict.mine` (a field's qualifier goes with it),
    // replacing only an earlier one for the same field.
    void addConflict(const SyncConflict& conflict);
    // One field's conflict, or every one of the record's when `field` is empty.
    void removeConflict(const QString& kind, qint64 id, const QString& field = {});

private:
    void migrate();
    void splitConflictsByField();
    void putRecord(const QString& table, const QString& kind, qint64 id, const QJsonObject& record);
    void removeRecord(const QString& table, const QString& kind, qint64 id);
    void replaceTemporaryId(const QString& kind, qint64 temporaryId, qint64 serverId);
    // The base of a record with the changes still waiting for it laid over.
    void showWithWaitingChanges(const QString& kind, qint64 id, const QJsonObject& base);
    void setMeta(const QString& key, const QString& value);
    QString meta(const QString& key) const;
    template <typename Work> void inTransaction(Work work);

    QString m_path;
    QString m_connection;
};
