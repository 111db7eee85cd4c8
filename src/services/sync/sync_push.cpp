// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sending the outbox: one operation at a time, in order, and the merge after a 412.
#include "services/net/api_exception.h"
#include "services/sync/field_merge.h"
#include "services/sync/sync_engine.h"

#include "models/records/parse_exception.h"
#include "models/text/visible_text.h"
#include "platform/log_categories.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QUuid>

namespace {

// Turns outbox operations into HTTP requests and acts on the answers. push() settles temporary
// ids, parks changes that can never be sent, then gives send() the oldest operation that is free
// to go, reading the outbox anew after each one because an answer may rewrite it. send()
// completes, parks, drops or keeps the operation by its status, and passes a 412 to merge(), which
// rewrites the operation so that push() picks it up again. Outcome::Stop ends the round; the other
// two let it go on.
QString collectionPath(const QString& kind) {
    return kind == u"category" ? QStringLiteral("/categories/") : QStringLiteral("/todos/");
}

QString recordPath(const QString& kind, qint64 id) {
    return collectionPath(kind) + QString::number(id) + QLatin1Char('/');
}

// Both "create" and "restore" fall through to POST; pathOf() tells them apart.
QString methodOf(const OutboxOperation& operation) {
    if (operation.action == u"update")
        return QStringLiteral("PATCH");
    if (operation.action == u"delete")
        return QStringLiteral("DELETE");
    return QStringLiteral("POST");
}

QString pathOf(const OutboxOperation& operation) {
    if (operation.action == u"create")
        return collectionPath(operation.kind);
    if (operation.action == u"restore")
        return recordPath(operation.kind, operation.target) + QStringLiteral("restore/");
    return recordPath(operation.kind, operation.target);
}

// An operation that names something made here whose own creation has not gone through yet.
bool namesUnsentRecord(const OutboxOperation& operation) {
    // A create has a negative target by nature, so it is let through here and only the groups it
    // names can hold it. A task -2 created in group -1 waits until the group's own create has been
    // answered and -1 is replaced.
    if (operation.target < 0 && operation.action != u"create")
        return true;
    for (const QString& key : {QStringLiteral("category"), QStringLiteral("parent")}) {
        if (operation.fields.value(key).isDouble() && operation.fields.value(key).toInteger() < 0)
            return true;
    }
    return false;
}

QString recordKey(const OutboxOperation& operation) {
    return operation.kind + QLatin1Char('/') + QString::number(operation.target);
}

// What the service answers a delete of a task that only left the user's sight.
const QString kStillThereForOthers =
    QStringLiteral("This task is no longer shared with you; it was not deleted.");

// The record's title or name in quotes, for a sentence about it.
QString quotedName(const std::optional<QJsonObject>& record) {
    // Takes "title" and falls back to "name". Without a record or a name the sentence begins with
    // "It".
    const QString name = record ? record->value(QStringLiteral("title"))
                                      .toString(record->value(QStringLiteral("name")).toString())
                                : QString();
    return name.isEmpty() ? QStringLiteral("It")
                          : QStringLiteral("'%1'").arg(isolated(withoutHiddenControls(name)));
}

} // namespace

// Works in two passes over one snapshot of the outbox: first the creates still waiting, then the
// operations that name a negative id none of them will make. Without parking, push() would pass
// over such a change in every round and the user would never hear of it.
void SyncEngine::parkOrphans() {
    const QList<OutboxOperation> waiting = m_store->outbox();
    QSet<QString> made;
    for (const OutboxOperation& operation : waiting) {
        // Parked creates count too: a Retry can still send them, so what depends on them is
        // waiting, not orphaned.
        if (operation.action == u"create")
            made.insert(recordKey(operation));
    }
    for (const OutboxOperation& operation : waiting) {
        if (operation.parked)
            continue;
        bool orphan =
            operation.target < 0 && operation.action != u"create" && !made.contains(recordKey(operation));
        for (const QString& key : {QStringLiteral("category"), QStringLiteral("parent")}) {
            const QJsonValue value = operation.fields.value(key);
            // Both keys name a group, so the lookup uses the "category/" form of recordKey()
            // whatever the operation's own kind is.
            orphan =
                orphan || (value.isDouble() && value.toInteger() < 0 &&
                           !made.contains(QStringLiteral("category/") + QString::number(value.toInteger())));
        }
        if (orphan) {
            qCDebug(lcSync) << "Sync: parked a change of something never made on the server";
            m_store->park(operation.seq, QStringLiteral("The group it belongs to was never saved."));
            emit changeRefused(operation.kind, operation.target,
                               QStringLiteral("The group it belongs to was never saved."), true);
        }
    }
}

// Walks the outbox from the given operation on, passing over other records. With updates 3 and 5
// and delete 6 of one record, starting at 3 gives 3 and 5. The walk ends at the first operation of
// the record that is not an update or is parked, since what follows must not be moved ahead of it.
QList<OutboxOperation> SyncEngine::waitingUpdatesFrom(const OutboxOperation& first) const {
    QList<OutboxOperation> updates;
    bool reached = false;
    for (const OutboxOperation& operation : m_store->outbox()) {
        if (operation.seq == first.seq)
            reached = true;
        if (!reached || operation.kind != first.kind || operation.target != first.target)
            continue;
        if (operation.action != u"update" || operation.parked)
            break;
        updates.append(operation);
    }
    return updates;
}

// Returns true when nothing more can be sent now, even if parked or held changes remain, and false
// when the round has to end.
QCoro::Task<bool> SyncEngine::push() {
    QPointer<SyncEngine> self(this);
    try {
        // Changes made while an answer came may still name what it made by its temporary id.
        m_store->applyAssignedIds();
        // Has to come after applyAssignedIds(): the create of a record that already has its server
        // id has left the outbox, so a leftover temporary id would look like one that was never
        // made.
        parkOrphans();
    } catch (const LocalStoreError& failure) {
        qCWarning(lcSync) << "Sync push: the local store failed:" << failure.what();
        m_error = QStringLiteral("Your tasks could not be saved on this computer.");
        co_return false;
    }
    // Records whose earlier change is parked: their later changes wait behind it.
    QSet<QString> heldBack;
    for (;;) {
        std::optional<OutboxOperation> next;
        for (const OutboxOperation& operation : m_store->outbox()) {
            // Once one operation of a record is passed over, its later ones are too, for the rest
            // of this push. Otherwise a second edit could reach the service before the first.
            // Other records are not held up.
            if (operation.parked || heldBack.contains(recordKey(operation)) || namesUnsentRecord(operation)) {
                heldBack.insert(recordKey(operation));
                continue;
            }
            next = operation;
            break;
        }
        if (!next)
            co_return true;
        const Outcome outcome = co_await send(*next);
        if (!self)
            co_return false;
        emit stateChanged();
        if (outcome == Outcome::Stop)
            co_return false;
    }
}

// Takes the operation by value, so the coroutine has its own copy while it waits for the answer.
QCoro::Task<SyncEngine::Outcome> SyncEngine::send(OutboxOperation operation) {
    QPointer<SyncEngine> self(this);
    ApiClient::RawHeaders headers{{QByteArrayLiteral("Idempotency-Key"), operation.operationId.toUtf8()}};
    if (operation.action == u"update") {
        // The version comes from the base, which is the service's record the edit was made on, not
        // the edited one on screen. Version 7 is sent as "7" with its quotes. Without a base or a
        // version the header is left out and the update is unconditional.
        if (const auto base = m_store->base(operation.kind, operation.target);
            base && base->contains(QStringLiteral("version")))
            headers.append(
                {QByteArrayLiteral("If-Match"),
                 '"' + QByteArray::number(base->value(QStringLiteral("version")).toInteger()) + '"'});
    }
    const QString method = methodOf(operation);
    const QString path = pathOf(operation);
    // Stays empty for DELETE. A restore has no fields and so sends an empty JSON object.
    std::optional<QByteArray> body;
    if (method != u"DELETE")
        body = QJsonDocument(operation.fields).toJson(QJsonDocument::Compact);
    try {
        const ApiClient::Reply reply = co_await m_api->request(method, path, body, headers);
        if (!self)
            co_return Outcome::Stop;
        // Any answer, a refusal included, shows that the service is there.
        setOffline(false);
        // A delete that finds no record has reached its goal, so it is completed like a success
        // and not parked.
        const bool gone = reply.status == 404 && operation.action == u"delete";
        // Both cases answer 404 and differ only in the sentence, so the constant has to match the
        // service's text exactly. The operation is still completed below; only the user is told
        // that nothing was deleted.
        if (gone && reply.sentence == kStillThereForOthers) {
            // Still there for others: it only left this account's sight.
            const std::optional<QJsonObject> shown = m_store->base(operation.kind, operation.target);
            emit deleteDidNotHappen(
                operation.kind, operation.target,
                QStringLiteral("%1 is no longer in this group; it was not deleted.").arg(quotedName(shown)));
        }
        if ((reply.status >= 200 && reply.status <= 299) || gone) {
            std::optional<QJsonObject> answer;
            if (reply.value.isObject())
                answer = reply.value.toObject();
            const qint64 temporaryId = operation.target;
            m_store->completeOperation(operation, answer);
            // Announced after completeOperation(), so a listener that asks the store already finds
            // the new id there.
            if (operation.action == u"create" && answer && temporaryId < 0) {
                const qint64 serverId = answer->value(QStringLiteral("id")).toInteger();
                emit idAssigned(operation.kind, temporaryId, serverId);
            }
            emit recordsChanged();
            co_return Outcome::Sent;
        }
        // Awaited inside this try block: merge() has no handlers of its own, and its network,
        // parse and store failures are caught below.
        if (reply.status == 412)
            co_return co_await merge(operation);
        // Busy, throttled or failing: the same operation goes again next round.
        if (reply.status == 409 || reply.status == 429 || reply.status >= 500 || reply.status == 401) {
            // The operation is neither parked nor removed, so it stays in its place with the same
            // operation id. Stopping the round keeps later changes from being sent to a service
            // that is not taking them.
            m_store->noteAttempt(operation.seq, reply.sentence);
            m_error = reply.sentence;
            co_return Outcome::Stop;
        }
        if (reply.status == 403) {
            // Not the account's to change (any more): no retry can ever get it through, nor any
            // later change of the record. It goes back to what the service has.
            qCDebug(lcSync) << "Sync: dropped a change the account may not make";
            // Read before discardRecord(), because a record has a base only while changes wait for
            // it, and the name is needed for the sentence below.
            const std::optional<QJsonObject> shown = m_store->base(operation.kind, operation.target);
            m_store->discardRecord(operation.kind, operation.target);
            // The sentence fills both places in a single arg() call, so a title that contains "%2"
            // is not taken for a placeholder.
            if (operation.action == u"delete")
                emit deleteDidNotHappen(
                    operation.kind, operation.target,
                    QStringLiteral("%1 was not deleted: %2").arg(quotedName(shown), reply.sentence));
            else
                emit changeRefused(operation.kind, operation.target, reply.sentence, false);
            emit recordsChanged();
            // Nothing is parked in this case, but the value lets push() carry on with the
            // remaining operations.
            co_return Outcome::Parked;
        }
        // Without the later delete, a 404 for an update falls through to the parking below, and
        // the user decides.
        if (reply.status == 404 && operation.action == u"update" && deletedHereLater(operation)) {
            // Gone on the service, and deleted here too: nothing is left to say.
            m_store->forgetRecord(operation.kind, operation.target);
            emit recordsChanged();
            co_return Outcome::Sent;
        }
        qCDebug(lcSync) << "Sync: the server refused a change:" << reply.status;
        // What is left are refusals that a plain repeat would not cure. The park also makes push()
        // hold back the record's later changes when it next reads the outbox.
        m_store->park(operation.seq, reply.sentence);
        emit changeRefused(operation.kind, operation.target, reply.sentence, true);
        co_return Outcome::Parked;
    } catch (const TransportException& failure) {
        qCDebug(lcSync) << "Sync push: no answer:" << failure.what();
        if (self) {
            // The request may have reached the service even though no answer came. The operation
            // keeps its id, so the next round's repeat is recognised.
            m_store->noteAttempt(operation.seq, QStringLiteral("Could not reach the server."));
            setOffline(true);
        }
    } catch (const ParseException& failure) {
        qCDebug(lcSync) << "Sync push: unreadable answer:" << failure.what();
        if (self)
            m_error = QStringLiteral("The server's answer could not be read.");
    } catch (const LocalStoreError& failure) {
        qCWarning(lcSync) << "Sync push: the local store failed:" << failure.what();
        if (self)
            m_error = QStringLiteral("Your tasks could not be saved on this computer.");
    }
    co_return Outcome::Stop;
}

// Fetches the service's present record and works out what of the user's edits is still to be sent.
// Nothing is sent to the service here; the outcome is a rewritten operation in the outbox.
QCoro::Task<SyncEngine::Outcome> SyncEngine::merge(OutboxOperation operation) {
    QPointer<SyncEngine> self(this);
    const QString method = QStringLiteral("GET");
    const QString path = recordPath(operation.kind, operation.target);
    const std::optional<QByteArray> noBody;
    const ApiClient::Reply current = co_await m_api->request(method, path, noBody, {});
    if (!self)
        co_return Outcome::Stop;
    if (current.status == 404) {
        if (deletedHereLater(operation)) {
            m_store->forgetRecord(operation.kind, operation.target);
            emit recordsChanged();
            co_return Outcome::Sent;
        }
        m_store->park(operation.seq, current.sentence);
        emit changeRefused(operation.kind, operation.target, current.sentence, true);
        co_return Outcome::Parked;
    }
    // Without a readable record there is nothing to merge with, so the operation stays as it is.
    // The next round sends it with the old version, and a new 412 leads back here.
    if (current.status < 200 || current.status > 299 || !current.value.isObject()) {
        m_store->noteAttempt(operation.seq, current.sentence);
        co_return Outcome::Stop;
    }
    // Every update that waits for this record was made on the same base: they are merged as one,
    // the user's last value of each field standing for them all. Sent one after another, the later
    // ones would carry the version just fetched and overwrite the other device's change unseen.
    const QList<OutboxOperation> updates = waitingUpdatesFrom(operation);
    QJsonObject changed;
    QList<qint64> merged;
    for (const OutboxOperation& update : updates) {
        // The updates come oldest first, so a later value replaces an earlier one: title "A" in
        // the first and "B" in the second leaves "B".
        for (auto it = update.fields.constBegin(); it != update.fields.constEnd(); ++it)
            changed.insert(it.key(), it.value());
        // The operation itself is left out of the list because it is the one that will carry the
        // merged fields; the listed ones are removed.
        if (update.seq != operation.seq)
            merged.append(update.seq);
    }
    const QJsonObject theirs = current.value.toObject();
    // With no base stored, the service's record stands in for it, so no field appears changed on
    // the other side.
    const QJsonObject base = m_store->base(operation.kind, operation.target).value_or(theirs);
    const FieldMerge result = mergeFields(operation.kind, base, theirs, changed);
    if (!result.mine.isEmpty()) {
        // The conflict's field is left empty: addConflict() makes a separate entry for each field
        // it finds in the values.
        m_store->addConflict(
            {operation.kind, operation.target, result.mine, QDateTime::currentDateTime(), {}});
        emit conflictsChanged();
    }
    // Makes the fetched record the new base, so the next If-Match carries its version and not the
    // one that was just refused.
    m_store->rebaseOperation(operation, merged, result.resend, theirs,
                             QUuid::createUuid().toString(QUuid::WithoutBraces));
    emit recordsChanged();
    // Nothing has been accepted yet. Sent only tells push() to go on, and it then finds the
    // rewritten operation in the outbox within the same round.
    co_return Outcome::Sent;
}

// Relies on the outbox being oldest first: the search counts only from the operation's own place
// on, so a delete queued before it is not taken for a later one.
bool SyncEngine::deletedHereLater(const OutboxOperation& operation) const {
    bool after = false;
    for (const OutboxOperation& later : m_store->outbox()) {
        after = after || later.seq == operation.seq;
        if (after && later.kind == operation.kind && later.target == operation.target &&
            later.action == u"delete")
            return true;
    }
    return false;
}
