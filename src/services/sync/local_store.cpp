// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/local_store.h"

#include "services/sync/local_accounts.h"
#include "services/sync/local_edits.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Keeps one account's records in SQLite, together with the changes still to be sent.
// recordLocalChange() saves the new body, queues the change in the outbox and keeps the confirmed
// body in bases. completeOperation() and rebaseOperation() then take a body from the service and
// replay the remaining changes over it through showWithWaitingChanges(). applyPulled() brings in
// the service's news but passes over records with changes waiting. Records made here have negative
// ids until completeOperation() swaps them for the service's. Steps that touch several tables run
// in inTransaction(), which must not be entered again from inside itself.
QAtomicInt connectionCount;

// Each schema version is the list of statements that brings the one before it up.
const QList<QStringList> migrations = {
    {
        QStringLiteral("CREATE TABLE records (kind TEXT NOT NULL, id INTEGER NOT NULL, body TEXT NOT NULL, "
                       "PRIMARY KEY (kind, id))"),
        QStringLiteral("CREATE TABLE bases (kind TEXT NOT NULL, id INTEGER NOT NULL, body TEXT NOT NULL, "
                       "PRIMARY KEY (kind, id))"),
        QStringLiteral("CREATE TABLE outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, operation_id TEXT NOT "
                       "NULL UNIQUE, kind TEXT NOT NULL, action TEXT NOT NULL, target INTEGER NOT NULL, "
                       "fields TEXT NOT NULL, created_at INTEGER NOT NULL, attempts INTEGER NOT NULL "
                       "DEFAULT 0, last_error TEXT NOT NULL DEFAULT '', parked INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX outbox_target ON outbox(kind, target)"),
        QStringLiteral("CREATE TABLE conflicts (kind TEXT NOT NULL, id INTEGER NOT NULL, mine TEXT NOT NULL, "
                       "at INTEGER NOT NULL, PRIMARY KEY (kind, id))"),
        QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
    },
    {
        // The service's ids for what was made here, kept so that anything still naming a
        // temporary id (a change made while the answer came, a screen, a restart) finds its record.
        QStringLiteral("CREATE TABLE assigned_ids (kind TEXT NOT NULL, temporary_id INTEGER NOT NULL, "
                       "server_id INTEGER NOT NULL, PRIMARY KEY (kind, temporary_id))"),
        // One conflict per field, so that a second one on a record does not replace the first.
        QStringLiteral(
            "CREATE TABLE field_conflicts (kind TEXT NOT NULL, id INTEGER NOT NULL, field TEXT NOT "
            "NULL, mine TEXT NOT NULL, at INTEGER NOT NULL, PRIMARY KEY (kind, id, field))"),
    },
};

// Fields that qualify another and travel with it: a tick names its occurrence, a rule its zone.
const QList<std::pair<QString, QString>> qualifiers = {
    {QStringLiteral("occurrence"), QStringLiteral("completed")},
    {QStringLiteral("time_zone"), QStringLiteral("recurrence")},
};

bool isQualifier(const QString& field) {
    for (const auto& [qualifier, qualified] : qualifiers) {
        if (field == qualifier)
            return true;
    }
    return false;
}

// The keys of a record or update body of `kind` that name a group by its id.
QStringList groupReferencesOf(const QString& kind) {
    if (kind == u"todo")
        return {QStringLiteral("category")};
    if (kind == u"category")
        return {QStringLiteral("parent")};
    return {};
}

QString jsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives an empty object, not an error.
QJsonObject jsonObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// A stored body as its bytes, read without the way through a QString and back (see records()).
QJsonObject jsonObject(const QByteArray& utf8) {
    return QJsonDocument::fromJson(utf8).object();
}

// The keys by which one kind of record names another: a task its group, a group its parent.
QStringList referencesTo(const QString& referencedKind, const QString& referringKind) {
    if (referencedKind == u"category" && referringKind == u"todo")
        return {QStringLiteral("category")};
    if (referencedKind == u"category" && referringKind == u"category")
        return {QStringLiteral("parent")};
    return {};
}

// Reads by position, so the numbers here must follow the order of operationColumns; a column added
// there needs its line here.
OutboxOperation operationFrom(const QSqlQuery& row) {
    OutboxOperation operation;
    operation.seq = row.value(0).toLongLong();
    operation.operationId = row.value(1).toString();
    operation.kind = row.value(2).toString();
    operation.action = row.value(3).toString();
    operation.target = row.value(4).toLongLong();
    operation.fields = jsonObject(row.value(5).toString());
    operation.createdAt = QDateTime::fromMSecsSinceEpoch(row.value(6).toLongLong());
    operation.attempts = row.value(7).toInt();
    operation.lastError = row.value(8).toString();
    operation.parked = row.value(9).toBool();
    return operation;
}

const QString operationColumns = QStringLiteral(
    "seq, operation_id, kind, action, target, fields, created_at, attempts, last_error, parked");

} // namespace

// Each store has its own connection name, because Qt keeps connections by name and a second
// addDatabase() with the same name would replace the first. The destructor removes the connection
// under that name.
LocalStore::LocalStore(const QString& path)
    : m_path(path)
    , m_connection(QStringLiteral("brenu-local-store-%1").arg(connectionCount.fetchAndAddRelaxed(1))) {
    if (!isInMemory() && !QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LocalStoreError("Could not make the folder of the local store");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        throw LocalStoreError(db.lastError().text().toStdString());
    // Only the user may read their tasks.
    if (!isInMemory())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The permissions are set before WAL is turned on, because SQLite gives the -wal and -shm
    // files beside the database the permissions of the database file.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // What the service has confirmed may be written lazily: lost to a power cut, it is asked for
    // again under the same Idempotency-Key and answered the same. What the user did is written
    // through to the disk (see recordLocalChange()).
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    migrate();
}

LocalStore::~LocalStore() {
    {
        // The handle lives in its own block: removeDatabase() wants no QSqlDatabase left that uses
        // the connection. The false keeps database() from opening it again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QString LocalStore::pathFor(const QUrl& apiUrl, qint64 userId) {
    return local_accounts::accountFolder(apiUrl, userId) + QStringLiteral("/store.sqlite3");
}

namespace {

// Values bind to the question marks in order. The query comes back executed and before its first
// row, so callers need next() before value(). A failed prepare or exec throws, which makes an
// enclosing inTransaction() roll back.
QSqlQuery run(const QString& connection, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Every reader here walks its rows once, so none are kept for walking back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw LocalStoreError(query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw LocalStoreError(query.lastError().text().toStdString());
    return query;
}

} // namespace

// Commits when work returns and rolls back when it throws, passing the exception on. SQLite does
// not nest BEGIN, so work may call run(), putRecord() or showWithWaitingChanges(), but not a
// method that opens its own transaction, such as hideRecords().
template <typename Work> void LocalStore::inTransaction(Work work) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        throw LocalStoreError(db.lastError().text().toStdString());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const auto error = db.lastError().text().toStdString();
        db.rollback();
        throw LocalStoreError(error);
    }
}

// user_version counts the migrations already applied: a new file reads 0 and starts at entry 0, a
// file at 1 starts at entry 1. schemaVersion must not exceed the number of entries in migrations,
// or at() goes out of range.
void LocalStore::migrate() {
    int version = 0;
    {
        QSqlQuery current = run(m_connection, QStringLiteral("PRAGMA user_version"));
        version = current.next() ? current.value(0).toInt() : 0;
    }
    if (version > schemaVersion)
        throw LocalStoreError("The local store was written by a newer version of brenu");
    while (version < schemaVersion) {
        inTransaction([&] {
            for (const QString& statement : migrations.at(version))
                run(m_connection, statement);
            // Runs after the statements of entry 1, since it fills field_conflicts, which they
            // create, from the older conflicts table.
            if (version == 1)
                splitConflictsByField();
            run(m_connection, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        });
        ++version;
    }
}

// Turns each old row, which held all the fields of a conflict, into one row per field through
// addConflict(), keeping its time. The query is closed first, because SQLite refuses to drop a
// table that a statement is still reading.
void LocalStore::splitConflictsByField() {
    QList<SyncConflict> kept;
    {
        QSqlQuery rows = run(m_connection, QStringLiteral("SELECT kind, id, mine, at FROM conflicts"));
        while (rows.next())
            kept.append({rows.value(0).toString(),
                         rows.value(1).toLongLong(),
                         jsonObject(rows.value(2).toString()),
                         QDateTime::fromMSecsSinceEpoch(rows.value(3).toLongLong()),
                         {}});
    }
    for (const SyncConflict& conflict : kept)
        addConflict(conflict);
    run(m_connection, QStringLiteral("DROP TABLE conflicts"));
}

// Temporary ids are negative, so what was made here comes first, the newest ahead: -2, -1, 7.
QList<QJsonObject> LocalStore::records(const QString& kind) const {
    // Read as bytes: a start reads a thousand bodies, and the text would be converted twice.
    QSqlQuery rows =
        run(m_connection, QStringLiteral("SELECT CAST(body AS BLOB) FROM records WHERE kind = ? ORDER BY id"),
            {kind});
    QList<QJsonObject> found;
    while (rows.next())
        found.append(jsonObject(rows.value(0).toByteArray()));
    return found;
}

std::optional<QJsonObject> LocalStore::record(const QString& kind, qint64 id) const {
    QSqlQuery row =
        run(m_connection, QStringLiteral("SELECT body FROM records WHERE kind = ? AND id = ?"), {kind, id});
    if (!row.next())
        return std::nullopt;
    return jsonObject(row.value(0).toString());
}

// The confirmed body without the waiting changes, which record() already includes.
// recordLocalChange() saves it, and showWithWaitingChanges() removes it once nothing waits.
std::optional<QJsonObject> LocalStore::base(const QString& kind, qint64 id) const {
    QSqlQuery row =
        run(m_connection, QStringLiteral("SELECT body FROM bases WHERE kind = ? AND id = ?"), {kind, id});
    if (!row.next())
        return std::nullopt;
    return jsonObject(row.value(0).toString());
}

QString LocalStore::cursor() const {
    return meta(QStringLiteral("cursor"));
}

// Records and cursor change in one transaction, so a pull that fails halfway leaves the old cursor
// with the old records.
void LocalStore::applyPulled(const QList<PulledChange>& changes, const QString& cursor, bool everything) {
    inTransaction([&] {
        const auto waiting = [&](const QString& kind, qint64 id) {
            return run(m_connection,
                       QStringLiteral("SELECT 1 FROM outbox WHERE kind = ? AND target = ? LIMIT 1"),
                       {kind, id})
                .next();
        };
        if (everything) {
            // Whatever the answer does not hold is gone, unless it waits to be sent or was made here.
            run(m_connection,
                QStringLiteral("DELETE FROM records WHERE id > 0 AND NOT EXISTS (SELECT 1 FROM "
                               "outbox o WHERE o.kind = records.kind AND o.target = records.id)"));
        }
        for (const PulledChange& change : changes) {
            // The news is dropped, not stored for later, while the cursor still moves on. The
            // record catches up when its own change is answered, or by the full pull after
            // discardRecord() clears the cursor.
            if (waiting(change.kind, change.id))
                continue;
            if (change.record)
                putRecord(QStringLiteral("records"), change.kind, change.id, *change.record);
            else
                removeRecord(QStringLiteral("records"), change.kind, change.id);
        }
        setMeta(QStringLiteral("cursor"), cursor);
    });
}

// Writes the new body and its outbox row in one transaction, so that neither is stored without the
// other. Without a record the body is removed, which is how a deletion shows.
void LocalStore::recordLocalChange(const QString& kind, qint64 id, const std::optional<QJsonObject>& record,
                                   OutboxOperation operation) {
    // SQLite does not let synchronous change inside a transaction, so FULL is set before it opens,
    // and the guard sets NORMAL after it has ended, on a failure too.
    run(m_connection, QStringLiteral("PRAGMA synchronous = FULL"));
    const auto lazyAgain =
        qScopeGuard([this] { run(m_connection, QStringLiteral("PRAGMA synchronous = NORMAL")); });
    inTransaction([&] {
        // Only the first waiting change copies the record to bases; if later ones did, a local
        // edit would pass for the confirmed body. With title A changed to B and then to C, the
        // base stays A. A temporary id has nothing confirmed to keep.
        if (!base(kind, id) && id > 0) {
            if (const auto current = this->record(kind, id))
                putRecord(QStringLiteral("bases"), kind, id, *current);
        }
        if (record)
            putRecord(QStringLiteral("records"), kind, id, *record);
        else
            removeRecord(QStringLiteral("records"), kind, id);
        run(m_connection,
            QStringLiteral("INSERT INTO outbox (operation_id, kind, action, target, fields, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {operation.operationId, operation.kind, operation.action, operation.target,
             jsonText(operation.fields),
             operation.createdAt.isValid() ? operation.createdAt.toMSecsSinceEpoch()
                                           : QDateTime::currentMSecsSinceEpoch()});
    });
}

// Counts down and is shared by all kinds: a missing counter reads as 0, so the first id is -1,
// then -2. The counter is stored so that a restart does not give out an id that the outbox or
// assigned_ids still names.
qint64 LocalStore::newTemporaryId() {
    qint64 next = 0;
    inTransaction([&] {
        next = meta(QStringLiteral("last_temporary_id")).toLongLong() - 1;
        setMeta(QStringLiteral("last_temporary_id"), QString::number(next));
    });
    return next;
}

// A temporary id the service has not answered yet comes back unchanged, so a result below zero
// means there is no service id so far.
qint64 LocalStore::assignedId(const QString& kind, qint64 id) const {
    if (id >= 0)
        return id;
    QSqlQuery row = run(
        m_connection,
        QStringLiteral("SELECT server_id FROM assigned_ids WHERE kind = ? AND temporary_id = ?"), {kind, id});
    return row.next() ? row.value(0).toLongLong() : id;
}

QJsonObject LocalStore::withAssignedIds(const QString& kind, QJsonObject object) const {
    for (const QString& key : groupReferencesOf(kind)) {
        const QJsonValue value = object.value(key);
        if (value.isDouble() && value.toInteger() < 0)
            object.insert(key, assignedId(QStringLiteral("category"), value.toInteger()));
    }
    return object;
}

// Catches changes queued with a temporary id after its answer had come: replaceTemporaryId()
// rewrote only the rows there at the time. outbox() returns a full list, so rows can be updated
// while it is walked.
void LocalStore::applyAssignedIds() {
    inTransaction([&] {
        for (const OutboxOperation& operation : outbox()) {
            const qint64 target = assignedId(operation.kind, operation.target);
            const QJsonObject fields = withAssignedIds(operation.kind, operation.fields);
            // A create keeps its temporary target: its answer is what replaces it.
            if ((target != operation.target && operation.action != u"create") || fields != operation.fields)
                run(m_connection, QStringLiteral("UPDATE outbox SET target = ?, fields = ? WHERE seq = ?"),
                    {operation.action == u"create" ? operation.target : target, jsonText(fields),
                     operation.seq});
        }
    });
}

// In the order the changes were queued; parked ones are included.
QList<OutboxOperation> LocalStore::outbox() const {
    QSqlQuery rows =
        run(m_connection, QStringLiteral("SELECT %1 FROM outbox ORDER BY seq").arg(operationColumns));
    QList<OutboxOperation> found;
    while (rows.next())
        found.append(operationFrom(rows));
    return found;
}

int LocalStore::waitingCount() const {
    QSqlQuery row = run(m_connection, QStringLiteral("SELECT COUNT(*) FROM outbox"));
    return row.next() ? row.value(0).toInt() : 0;
}

// Takes a sent change out of the outbox and shows the service's answer. Example: a create with
// target -3 is answered with id 41; replaceTemporaryId() moves later changes from -3 to 41 and
// drops record -3, and the answer is stored as record 41 with those changes laid over it.
void LocalStore::completeOperation(const OutboxOperation& operation,
                                   const std::optional<QJsonObject>& answer) {
    inTransaction([&] {
        // Goes first, so that the replay below does not lay the finished change over the answer.
        run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {operation.seq});
        qint64 id = operation.target;
        if (operation.action == u"create" && answer && id < 0) {
            const qint64 serverId = answer->value(QStringLiteral("id")).toInteger();
            replaceTemporaryId(operation.kind, id, serverId);
            id = serverId;
        }
        if (operation.action == u"delete") {
            removeRecord(QStringLiteral("bases"), operation.kind, id);
            // If later changes to the record still wait, its body is left as it is.
            if (!run(m_connection, QStringLiteral("SELECT 1 FROM outbox WHERE kind = ? AND target = ?"),
                     {operation.kind, id})
                     .next())
                removeRecord(QStringLiteral("records"), operation.kind, id);
            return;
        }
        if (answer)
            showWithWaitingChanges(operation.kind, id, *answer);
    });
}

// Lets one change take the place of several: the merged rows go, and the one that remains takes a
// new operation id, so that the new fields are not sent under the old id. No fields left means
// nothing to send, so that row goes as well. The base given here becomes the confirmed body, with
// the waiting changes laid over it.
void LocalStore::rebaseOperation(const OutboxOperation& operation, const QList<qint64>& merged,
                                 const QJsonObject& fields, const QJsonObject& base,
                                 const QString& newOperationId) {
    inTransaction([&] {
        for (const qint64 seq : merged)
            run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {seq});
        if (fields.isEmpty())
            run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {operation.seq});
        else
            run(m_connection, QStringLiteral("UPDATE outbox SET fields = ?, operation_id = ? WHERE seq = ?"),
                {jsonText(fields), newOperationId, operation.seq});
        showWithWaitingChanges(operation.kind, operation.target, base);
    });
}

// Notes a try that ended in an error; the change stays in the outbox and is not parked by this.
void LocalStore::noteAttempt(qint64 seq, const QString& error) {
    run(m_connection,
        QStringLiteral("UPDATE outbox SET attempts = attempts + 1, last_error = ? WHERE seq = ?"),
        {error, seq});
}

// The row stays in the outbox, so applyPulled() still passes over the record and waitingCount()
// still counts the change.
void LocalStore::park(qint64 seq, const QString& error) {
    run(m_connection,
        QStringLiteral("UPDATE outbox SET attempts = attempts + 1, last_error = ?, parked = 1 WHERE seq = ?"),
        {error, seq});
}

void LocalStore::unpark(qint64 seq) {
    run(m_connection, QStringLiteral("UPDATE outbox SET parked = 0, last_error = '' WHERE seq = ?"), {seq});
}

// Finds the records whose waiting changes name a group that has no service id yet, directly or
// through further new groups. With group -1, group -2 whose parent is -1 and task -3 in -2, the
// first round finds -2 and the second finds -3. Other kinds and service ids give an empty list.
QList<std::pair<QString, qint64>> LocalStore::dependentsOf(const QString& kind, qint64 id) const {
    QList<std::pair<QString, qint64>> found;
    if (kind != u"category" || id >= 0)
        return found;
    QList<qint64> groups{id};
    const QList<OutboxOperation> waiting = outbox();
    // groups grows during the walk, so the loop goes by index; an append can invalidate iterators.
    for (qsizetype next = 0; next < groups.size(); ++next) {
        for (const OutboxOperation& operation : waiting) {
            bool names = false;
            for (const QString& key : groupReferencesOf(operation.kind))
                names = names || (operation.fields.value(key).isDouble() &&
                                  operation.fields.value(key).toInteger() == groups.at(next));
            const std::pair<QString, qint64> record{operation.kind, operation.target};
            // Skipping what was already found keeps a record with several changes from being
            // listed twice and ends the search when groups name each other.
            if (!names || found.contains(record))
                continue;
            found.append(record);
            if (operation.kind == u"category" && operation.target < 0)
                groups.append(operation.target);
        }
    }
    return found;
}

// Drops the waiting changes of the record and its dependents and returns how many outbox rows
// went. The dependents are included because their changes name a group that will now not be made.
int LocalStore::discardRecord(const QString& kind, qint64 id) {
    int dropped = 0;
    inTransaction([&] {
        QList<std::pair<QString, qint64>> records{{kind, id}};
        // Collected before any row is deleted, since dependentsOf() reads the outbox.
        records.append(dependentsOf(kind, id));
        for (const auto& [recordKind, recordId] : records) {
            QSqlQuery count =
                run(m_connection, QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = ? AND target = ?"),
                    {recordKind, recordId});
            dropped += count.next() ? count.value(0).toInt() : 0;
            run(m_connection, QStringLiteral("DELETE FROM outbox WHERE kind = ? AND target = ?"),
                {recordKind, recordId});
            removeConflict(recordKind, recordId);
            if (recordId < 0) {
                // Never made on the service: it goes.
                removeRecord(QStringLiteral("records"), recordKind, recordId);
            } else if (const auto kept = base(recordKind, recordId)) {
                // No changes wait by now, so this puts the base back as the record and deletes the
                // base row.
                showWithWaitingChanges(recordKind, recordId, *kept);
            }
        }
        // While the changes waited, the feed's news of the records was held back: the bases may
        // be out of date, or the records gone. The next pull loads everything again.
        run(m_connection, QStringLiteral("DELETE FROM meta WHERE key = 'cursor'"));
    });
    return dropped;
}

// Unlike discardRecord(), this restores nothing, leaves dependents alone and keeps the cursor.
void LocalStore::forgetRecord(const QString& kind, qint64 id) {
    inTransaction([&] {
        run(m_connection, QStringLiteral("DELETE FROM outbox WHERE kind = ? AND target = ?"), {kind, id});
        removeConflict(kind, id);
        removeRecord(QStringLiteral("bases"), kind, id);
        removeRecord(QStringLiteral("records"), kind, id);
    });
}

QList<SyncConflict> LocalStore::conflicts() const {
    // The fields of one conflict share the same time; rowid keeps them in the order they were
    // written.
    QSqlQuery rows = run(m_connection, QStringLiteral("SELECT kind, id, mine, at, field FROM field_conflicts "
                                                      "ORDER BY at, rowid"));
    QList<SyncConflict> found;
    while (rows.next())
        found.append({rows.value(0).toString(), rows.value(1).toLongLong(),
                      jsonObject(rows.value(2).toString()),
                      QDateTime::fromMSecsSinceEpoch(rows.value(3).toLongLong()), rows.value(4).toString()});
    return found;
}

// Splits a conflict into one row per field. Fields completed, occurrence and title become two
// rows: completed with its occurrence, and title. A later conflict on the same field replaces the
// earlier row. No transaction is opened here, because splitConflictsByField() calls this inside
// one.
void LocalStore::addConflict(const SyncConflict& conflict) {
    const qint64 at =
        (conflict.at.isValid() ? conflict.at : QDateTime::currentDateTime()).toMSecsSinceEpoch();
    for (auto it = conflict.mine.constBegin(); it != conflict.mine.constEnd(); ++it) {
        if (isQualifier(it.key()))
            continue;
        QJsonObject mine{{it.key(), it.value()}};
        for (const auto& [qualifier, qualified] : qualifiers) {
            if (qualified == it.key() && conflict.mine.contains(qualifier))
                mine.insert(qualifier, conflict.mine.value(qualifier));
        }
        run(m_connection,
            QStringLiteral(
                "INSERT OR REPLACE INTO field_conflicts (kind, id, field, mine, at) VALUES (?, ?, ?, ?, ?)"),
            {conflict.kind, conflict.id, it.key(), jsonText(mine), at});
    }
}

// An empty field removes the conflicts of all the record's fields.
void LocalStore::removeConflict(const QString& kind, qint64 id, const QString& field) {
    if (field.isEmpty())
        run(m_connection, QStringLiteral("DELETE FROM field_conflicts WHERE kind = ? AND id = ?"),
            {kind, id});
    else
        run(m_connection,
            QStringLiteral("DELETE FROM field_conflicts WHERE kind = ? AND id = ? AND field = ?"),
            {kind, id, field});
}

// A table name cannot be bound as a value, so it goes into the text; callers pass records or
// bases.
void LocalStore::putRecord(const QString& table, const QString& kind, qint64 id, const QJsonObject& record) {
    run(m_connection,
        QStringLiteral("INSERT OR REPLACE INTO %1 (kind, id, body) VALUES (?, ?, ?)").arg(table),
        {kind, id, jsonText(record)});
}

// Takes the records out of view only: their outbox rows, bases and conflicts stay.
void LocalStore::hideRecords(const QList<std::pair<QString, qint64>>& records) {
    inTransaction([&] {
        for (const auto& [kind, id] : records)
            removeRecord(QStringLiteral("records"), kind, id);
    });
}

void LocalStore::removeRecord(const QString& table, const QString& kind, qint64 id) {
    run(m_connection, QStringLiteral("DELETE FROM %1 WHERE kind = ? AND id = ?").arg(table), {kind, id});
}

// Must run inside the caller's transaction, since a half-done swap would leave some rows with the
// old id and some with the new. The record under the new id is not written here:
// completeOperation() does that from the answer.
void LocalStore::replaceTemporaryId(const QString& kind, qint64 temporaryId, qint64 serverId) {
    run(m_connection,
        QStringLiteral(
            "INSERT OR REPLACE INTO assigned_ids (kind, temporary_id, server_id) VALUES (?, ?, ?)"),
        {kind, temporaryId, serverId});
    run(m_connection, QStringLiteral("UPDATE outbox SET target = ? WHERE kind = ? AND target = ?"),
        {serverId, kind, temporaryId});
    run(m_connection, QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"), {kind, temporaryId});
    run(m_connection, QStringLiteral("UPDATE field_conflicts SET id = ? WHERE kind = ? AND id = ?"),
        {serverId, kind, temporaryId});
    // Later changes and records that name the temporary id name the service's from now on.
    for (const QString& referring : {QStringLiteral("todo"), QStringLiteral("category")}) {
        const QStringList keys = referencesTo(kind, referring);
        if (keys.isEmpty())
            continue;
        QList<OutboxOperation> rewritten;
        QSqlQuery operations =
            run(m_connection, QStringLiteral("SELECT %1 FROM outbox WHERE kind = ?").arg(operationColumns),
                {referring});
        while (operations.next())
            rewritten.append(operationFrom(operations));
        for (OutboxOperation& operation : rewritten) {
            bool touched = false;
            for (const QString& key : keys) {
                if (operation.fields.value(key).toInteger() == temporaryId &&
                    operation.fields.value(key).isDouble()) {
                    operation.fields.insert(key, serverId);
                    touched = true;
                }
            }
            if (touched)
                run(m_connection, QStringLiteral("UPDATE outbox SET fields = ? WHERE seq = ?"),
                    {jsonText(operation.fields), operation.seq});
        }
        // The bases are rewritten too, or a later replay would bring the temporary id back into
        // the record.
        for (const QString& table : {QStringLiteral("records"), QStringLiteral("bases")}) {
            QList<QPair<qint64, QJsonObject>> changed;
            QSqlQuery rows =
                run(m_connection, QStringLiteral("SELECT id, body FROM %1 WHERE kind = ?").arg(table),
                    {referring});
            while (rows.next()) {
                QJsonObject body = jsonObject(rows.value(1).toString());
                bool touched = false;
                for (const QString& key : keys) {
                    if (body.value(key).isDouble() && body.value(key).toInteger() == temporaryId) {
                        body.insert(key, serverId);
                        touched = true;
                    }
                }
                if (touched)
                    changed.append({rows.value(0).toLongLong(), body});
            }
            for (const auto& [id, body] : changed)
                putRecord(table, referring, id, body);
        }
    }
}

void LocalStore::showWithWaitingChanges(const QString& kind, qint64 id, const QJsonObject& base) {
    QSqlQuery rows =
        run(m_connection,
            QStringLiteral("SELECT action, fields FROM outbox WHERE kind = ? AND target = ? ORDER BY seq"),
            {kind, id});
    std::optional<QJsonObject> shown = base;
    bool waiting = false;
    while (rows.next()) {
        waiting = true;
        const QString action = rows.value(0).toString();
        // A delete hides the record, and updates queued after it do not bring it back.
        if (action == u"delete")
            shown.reset();
        else if (action == u"update" && shown)
            shown = withFieldsApplied(kind, *shown, jsonObject(rows.value(1).toString()));
    }
    // The base is needed only while changes wait; a leftover one would keep recordLocalChange()
    // from saving a newer one.
    if (waiting)
        putRecord(QStringLiteral("bases"), kind, id, base);
    else
        removeRecord(QStringLiteral("bases"), kind, id);
    if (shown)
        putRecord(QStringLiteral("records"), kind, id, *shown);
    else
        removeRecord(QStringLiteral("records"), kind, id);
}

void LocalStore::setMeta(const QString& key, const QString& value) {
    run(m_connection, QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"), {key, value});
}

// A missing key reads as an empty string, which newTemporaryId() relies on, since toLongLong()
// turns it into 0.
QString LocalStore::meta(const QString& key) const {
    QSqlQuery row = run(m_connection, QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key});
    return row.next() ? row.value(0).toString() : QString();
}
