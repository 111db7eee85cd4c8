/*
 * Keeps one account's data in a SQLite file, along with the changes that still wait to be sent.
 * `records` holds what is shown, `bases` the state beneath waiting changes, and `outbox` those
 * changes in order. A local change enters through recordLocalChange(); completing, rebasing or
 * discarding it rebuilds the shown record by replaying what still waits over a base. Pulled
 * changes enter through applyPulled(), which passes over records with waiting changes. Ids below
 * zero are handed out here and give way to the service's id once a create is answered.
 */
#include "services/local_store.h"

#include "services/local_accounts.h"
#include "services/local_edits.h"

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

// Qt keeps database connections in one process-wide table by name, and adding a name again
// replaces the earlier connection. The counter gives each store a name of its own.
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
};

QString jsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that does not parse, or is not a JSON object, comes back as an empty object rather than an
// error.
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

// Reads the columns by position, so the indexes must match the order in `operationColumns`; a
// column added there needs its line here. The row must already stand on a result.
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

LocalStore::LocalStore(const QString& path)
    : m_path(path)
    , m_connection(QStringLiteral("brenu-local-store-%1").arg(connectionCount.fetchAndAddRelaxed(1))) {
    // SQLite creates a missing file but not a missing folder, so the folder has to come first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LocalStoreError("Could not make the folder of the local store");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        throw LocalStoreError(db.lastError().text().toStdString());
    // Only the user may read their tasks.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery pragma(db);
    // With a write-ahead log, another connection can go on reading while this one writes.
    pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // What the service has confirmed may be written lazily: lost to a power cut, it is asked for
    // again under the same Idempotency-Key and answered the same. What the user did is written
    // through to the disk (see recordLocalChange()).
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // A lock held by another connection is waited for up to 5 seconds before a statement fails.
    pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    migrate();
}

// The inner block ends the life of the QSqlDatabase handle before removeDatabase(), which must not
// be called while a handle to the connection is still around.
LocalStore::~LocalStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QString LocalStore::pathFor(const QUrl& apiUrl, qint64 userId) {
    return local_accounts::accountFolder(apiUrl, userId) + QStringLiteral("/store.sqlite3");
}

namespace {

// Runs one statement with its values bound in order to the question marks, and turns a failure to
// prepare or execute into a LocalStoreError. The query comes back before its first row, so callers
// must call next() before they read a value.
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

// Commits when `work` returns and rolls back when it throws, passing the exception on. A `return`
// inside the work leaves only the lambda, so what was written up to there is still committed.
// SQLite does not nest plain transactions: work must not call a method that opens one itself, such
// as newTemporaryId() or hideRecords().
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

void LocalStore::migrate() {
    QSqlQuery current = run(m_connection, QStringLiteral("PRAGMA user_version"));
    int version = current.next() ? current.value(0).toInt() : 0;
    // Tables of an unknown later layout are refused before anything in them is read or written.
    if (version > schemaVersion)
        throw LocalStoreError("The local store was written by a newer version of brenu");
    while (version < schemaVersion) {
        inTransaction([&] {
            // The entry at index 0 brings version 0 to 1, so `migrations` needs an entry for each
            // version below schemaVersion.
            for (const QString& statement : migrations.at(version))
                run(m_connection, statement);
            run(m_connection, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        });
        ++version;
    }
}

QList<QJsonObject> LocalStore::records(const QString& kind) const {
    // Read as bytes: a start reads a thousand bodies, and the text would be converted twice.
    QSqlQuery rows = run(m_connection,
                         QStringLiteral("SELECT CAST(body AS BLOB) FROM records WHERE kind = ? ORDER BY id"),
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

// Holds a value only for records with a kept base; without one the caller gets nothing, not the
// shown record.
std::optional<QJsonObject> LocalStore::base(const QString& kind, qint64 id) const {
    QSqlQuery row =
        run(m_connection, QStringLiteral("SELECT body FROM bases WHERE kind = ? AND id = ?"), {kind, id});
    if (!row.next())
        return std::nullopt;
    return jsonObject(row.value(0).toString());
}

// Empty until a pull has stored one, and again after discard() has dropped it.
QString LocalStore::cursor() const {
    return meta(QStringLiteral("cursor"));
}

void LocalStore::applyPulled(const QList<PulledChange>& changes, const QString& cursor, bool everything) {
    inTransaction([&] {
        // Parked operations count as waiting too: the query looks only for a row in the outbox,
        // whatever its state.
        const auto waiting = [&](const QString& kind, qint64 id) {
            return run(m_connection,
                       QStringLiteral("SELECT 1 FROM outbox WHERE kind = ? AND target = ? LIMIT 1"),
                       {kind, id})
                .next();
        };
        // The delete comes before the loop, which then puts back what the answer holds.
        if (everything) {
            // Whatever the answer does not hold is gone, unless it waits to be sent or was made here.
            run(m_connection,
                QStringLiteral("DELETE FROM records WHERE id > 0 AND NOT EXISTS (SELECT 1 FROM "
                               "outbox o WHERE o.kind = records.kind AND o.target = records.id)"));
        }
        for (const PulledChange& change : changes) {
            // Writing the pulled record here would hide the user's unsent change, so both the
            // record and its base stay as they are.
            if (waiting(change.kind, change.id))
                continue;
            if (change.record)
                putRecord(QStringLiteral("records"), change.kind, change.id, *change.record);
            else
                removeRecord(QStringLiteral("records"), change.kind, change.id);
        }
        // Saved together with the changes: if the transaction fails, the old cursor stays and the
        // same changes can be pulled again instead of being skipped.
        setMeta(QStringLiteral("cursor"), cursor);
    });
}

void LocalStore::recordLocalChange(const QString& kind, qint64 id, const std::optional<QJsonObject>& record,
                                   OutboxOperation operation) {
    // SQLite does not let this setting change inside a transaction, so it is raised before the
    // transaction begins, and the guard lowers it after the end, also when the work throws.
    run(m_connection, QStringLiteral("PRAGMA synchronous = FULL"));
    const auto lazyAgain =
        qScopeGuard([this] { run(m_connection, QStringLiteral("PRAGMA synchronous = NORMAL")); });
    inTransaction([&] {
        // Only the first waiting change saves a base, and it must do so before the record is
        // overwritten. If a title goes from "A" to "B" to "C", the base keeps "A". A record with a
        // temporary id has no state on the service to keep.
        if (!base(kind, id) && id > 0) {
            if (const auto current = this->record(kind, id))
                putRecord(QStringLiteral("bases"), kind, id, *current);
        }
        if (record)
            putRecord(QStringLiteral("records"), kind, id, *record);
        else
            removeRecord(QStringLiteral("records"), kind, id);
        // The order of sending comes from the table's own `seq`; the `seq`, attempts and parked
        // state of the operation passed in are not used.
        run(m_connection,
            QStringLiteral("INSERT INTO outbox (operation_id, kind, action, target, fields, created_at) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {operation.operationId, operation.kind, operation.action, operation.target,
             jsonText(operation.fields),
             operation.createdAt.isValid() ? operation.createdAt.toMSecsSinceEpoch()
                                           : QDateTime::currentMSecsSinceEpoch()});
    });
}

qint64 LocalStore::newTemporaryId() {
    qint64 next = 0;
    inTransaction([&] {
        // A missing counter reads as 0, so the ids run -1, -2, -3. The counter is stored, so a
        // restart does not hand out an id that waiting changes may still use.
        next = meta(QStringLiteral("last_temporary_id")).toLongLong() - 1;
        setMeta(QStringLiteral("last_temporary_id"), QString::number(next));
    });
    return next;
}

// Oldest first, parked operations included; telling those apart is left to the caller.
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

void LocalStore::completeOperation(const OutboxOperation& operation,
                                   const std::optional<QJsonObject>& answer) {
    inTransaction([&] {
        // The finished operation leaves the outbox first, because the steps below look there for
        // what still waits and would otherwise apply it once more.
        run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {operation.seq});
        qint64 id = operation.target;
        if (operation.action == u"create" && answer && id < 0) {
            const qint64 serverId = answer->value(QStringLiteral("id")).toInteger();
            // Has to come before the record is rebuilt: the changes made after the create are then
            // found under the service's id.
            replaceTemporaryId(operation.kind, id, serverId);
            id = serverId;
        }
        if (operation.action == u"delete") {
            removeRecord(QStringLiteral("bases"), operation.kind, id);
            // A later change to the same record keeps its shown state in place; otherwise the
            // record goes with the delete.
            if (!run(m_connection, QStringLiteral("SELECT 1 FROM outbox WHERE kind = ? AND target = ?"),
                     {operation.kind, id})
                     .next())
                removeRecord(QStringLiteral("records"), operation.kind, id);
            return;
        }
        // Without an answer there is nothing newer to show, and the stored record and base are
        // left alone.
        if (answer)
            showWithWaitingChanges(operation.kind, id, *answer);
    });
}

void LocalStore::rebaseOperation(const OutboxOperation& operation, const QJsonObject& fields,
                                 const QJsonObject& base, const QString& newOperationId) {
    inTransaction([&] {
        // With no fields left there is nothing to send. Otherwise the row keeps its `seq`, and so
        // its place in the queue, but takes a new operation id, since a repeated id would be
        // answered as the earlier request was.
        if (fields.isEmpty())
            run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {operation.seq});
        else
            run(m_connection, QStringLiteral("UPDATE outbox SET fields = ?, operation_id = ? WHERE seq = ?"),
                {jsonText(fields), newOperationId, operation.seq});
        // Runs after the outbox row has changed, so that the replay uses the new fields or leaves
        // the dropped operation out.
        showWithWaitingChanges(operation.kind, operation.target, base);
    });
}

void LocalStore::noteAttempt(qint64 seq, const QString& error) {
    run(m_connection,
        QStringLiteral("UPDATE outbox SET attempts = attempts + 1, last_error = ? WHERE seq = ?"),
        {error, seq});
}

void LocalStore::park(qint64 seq, const QString& error) {
    run(m_connection,
        QStringLiteral("UPDATE outbox SET attempts = attempts + 1, last_error = ?, parked = 1 WHERE seq = ?"),
        {error, seq});
}

void LocalStore::unpark(qint64 seq) {
    // The count of attempts is kept; only the parked state and the error text are cleared.
    run(m_connection, QStringLiteral("UPDATE outbox SET parked = 0, last_error = '' WHERE seq = ?"), {seq});
}

void LocalStore::discard(qint64 seq) {
    inTransaction([&] {
        QSqlQuery row = run(
            m_connection, QStringLiteral("SELECT %1 FROM outbox WHERE seq = ?").arg(operationColumns), {seq});
        // An operation that has already left the outbox is no error; nothing changes.
        if (!row.next())
            return;
        const OutboxOperation operation = operationFrom(row);
        run(m_connection, QStringLiteral("DELETE FROM outbox WHERE seq = ?"), {seq});
        if (operation.action == u"create") {
            // What was never made on the service goes, with every later change of it.
            run(m_connection, QStringLiteral("DELETE FROM outbox WHERE kind = ? AND target = ?"),
                {operation.kind, operation.target});
            removeRecord(QStringLiteral("records"), operation.kind, operation.target);
            return;
        }
        // The discarded row is already gone, so the replay covers only the other waiting changes.
        // Discarding a delete brings the record back from its base in this way.
        if (const auto kept = base(operation.kind, operation.target))
            showWithWaitingChanges(operation.kind, operation.target, *kept);
        // While the change waited, the feed's news of the record was held back: the base may be
        // out of date, or the record gone. The next pull loads everything again.
        run(m_connection, QStringLiteral("DELETE FROM meta WHERE key = 'cursor'"));
    });
}

QList<SyncConflict> LocalStore::conflicts() const {
    QSqlQuery rows =
        run(m_connection, QStringLiteral("SELECT kind, id, mine, at FROM conflicts ORDER BY at"));
    QList<SyncConflict> found;
    while (rows.next())
        found.append({rows.value(0).toString(), rows.value(1).toLongLong(),
                      jsonObject(rows.value(2).toString()),
                      QDateTime::fromMSecsSinceEpoch(rows.value(3).toLongLong())});
    return found;
}

void LocalStore::addConflict(const SyncConflict& conflict) {
    // One row per record: a newer conflict on the same record replaces the earlier one, along with
    // the values it held in `mine`.
    run(m_connection,
        QStringLiteral("INSERT OR REPLACE INTO conflicts (kind, id, mine, at) VALUES (?, ?, ?, ?)"),
        {conflict.kind, conflict.id, jsonText(conflict.mine),
         (conflict.at.isValid() ? conflict.at : QDateTime::currentDateTime()).toMSecsSinceEpoch()});
}

void LocalStore::removeConflict(const QString& kind, qint64 id) {
    run(m_connection, QStringLiteral("DELETE FROM conflicts WHERE kind = ? AND id = ?"), {kind, id});
}

// A table name cannot be bound as a value, so it goes into the statement's text; the callers here
// pass only "records" or "bases". A row with the same kind and id is replaced.
void LocalStore::putRecord(const QString& table, const QString& kind, qint64 id, const QJsonObject& record) {
    run(m_connection,
        QStringLiteral("INSERT OR REPLACE INTO %1 (kind, id, body) VALUES (?, ?, ?)").arg(table),
        {kind, id, jsonText(record)});
}

// Takes the records out of view only: their bases and waiting operations stay, and nothing is
// queued for sending.
void LocalStore::hideRecords(const QList<std::pair<QString, qint64>>& records) {
    inTransaction([&] {
        for (const auto& [kind, id] : records)
            removeRecord(QStringLiteral("records"), kind, id);
    });
}

void LocalStore::removeRecord(const QString& table, const QString& kind, qint64 id) {
    run(m_connection, QStringLiteral("DELETE FROM %1 WHERE kind = ? AND id = ?").arg(table), {kind, id});
}

// Makes a record created here known under the service's id wherever the temporary one was used. If
// a group made as -3 is answered with 41, its later operations get target 41, and a task with
// "category": -3 then has 41, in waiting fields, shown records and bases alike. It opens no
// transaction and relies on the caller's, as a half-done change of ids would leave references to a
// record that is gone.
void LocalStore::replaceTemporaryId(const QString& kind, qint64 temporaryId, qint64 serverId) {
    run(m_connection, QStringLiteral("UPDATE outbox SET target = ? WHERE kind = ? AND target = ?"),
        {serverId, kind, temporaryId});
    // Deleted rather than renamed, because the caller writes the service's answer under the new id
    // straight afterwards.
    run(m_connection, QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"), {kind, temporaryId});
    run(m_connection, QStringLiteral("UPDATE conflicts SET id = ? WHERE kind = ? AND id = ?"),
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
        // The rows are read to the end before the first update, so the table is not changed under
        // a query that is still walking it.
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
        for (const QString& table : {QStringLiteral("records"), QStringLiteral("bases")}) {
            // Collected first and written after the walk, for the same reason as the operations
            // above.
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

// Rebuilds what is shown of one record: starts from `base` and replays its waiting operations in
// order. With priority 1 in the base and a waiting update to 3, `records` gets 3 and `bases` keeps
// 1. Callers must bring the outbox up to date first.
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
        // From here on the record is hidden, and an update queued after the delete does not bring
        // it back. A waiting create changes nothing in the replay.
        if (action == u"delete")
            shown.reset();
        else if (action == u"update" && shown)
            shown = withFieldsApplied(kind, *shown, jsonObject(rows.value(1).toString()));
    }
    // A base is needed only while something waits; after that the shown record is the base itself,
    // and the extra row is removed.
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

// A key that was never stored gives an empty string, which callers cannot tell from a stored empty
// value.
QString LocalStore::meta(const QString& key) const {
    QSqlQuery row = run(m_connection, QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key});
    return row.next() ? row.value(0).toString() : QString();
}
