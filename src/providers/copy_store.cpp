// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/copy_store.h"

#include "models/text/visible_text.h"
#include "providers/change_history.h"
#include "providers/copy_reading.h"
#include "services/net/api_exception.h"
#include "services/sync/sync_engine.h"

#include <QScopedValueRollback>
#include <memory>
#include <utility>

void CopyStore::attachSync(SyncEngine* engine) {
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = engine;
    if (!m_sync) {
        showCopy();
        return;
    }
    // Answers come one at a time during a round (a thousand, after a long day offline): the copy
    // is read again once, at its end. Changes made here are read at once, by the store that made
    // them once it is whole, and by the others as it is written.
    connect(m_sync, &SyncEngine::recordsChanged, this, [this] {
        if (m_sync->syncing() && !m_sync->changingHere()) {
            m_readAfterRound = true;
            return;
        }
        if (!m_changingLocally)
            showCopy();
    });
    connect(m_sync, &SyncEngine::roundFinished, this, [this] {
        if (std::exchange(m_readAfterRound, false))
            showCopy();
    });
    connect(m_sync, &QObject::destroyed, this, [this] { m_sync = nullptr; });
    followEngine(m_sync);
    showCopy();
}

void CopyStore::setHistory(ChangeHistory* history, change_steps::Settle settle) {
    m_history = history;
    m_settle = std::move(settle);
}

void CopyStore::record(ChangeStep step) {
    if (m_history)
        m_history->record(std::move(step));
}

SyncEngine& CopyStore::engine() const {
    if (!m_sync)
        throw TransportException(QStringLiteral("no local copy of the account is open"));
    return *m_sync;
}

void CopyStore::changeLocally(const std::function<void()>& change) {
    SyncEngine& sync = engine();
    {
        const QScopedValueRollback<bool> local(m_changingLocally, true);
        change();
    }
    showCopy();
    // Sent behind the user's back; what it brings arrives through recordsChanged.
    sync.syncNow();
}

std::optional<change_steps::StepRecord> CopyStore::stepRecord(const QString& kind, qint64 id) const {
    if (const std::optional<QJsonObject> record =
            engine().store()->record(kind, engine().currentId(kind, id)))
        return change_steps::StepRecord{kind, *record};
    return std::nullopt;
}

QString CopyStore::stepText(const QString& label, const QJsonObject& record) const {
    return label.arg(change_steps::quoted(withoutHiddenControls(copy_reading::recordName(record))));
}

void CopyStore::createLocally(const QString& kind, const QJsonObject& shown, const QJsonObject& fields,
                              const QString& stepLabel) {
    changeLocally([&] {
        const qint64 made = m_sync->create(kind, shown, fields);
        if (const auto created = stepRecord(kind, made); created && !stepLabel.isEmpty())
            record(change_steps::recordCreated(stepText(stepLabel, created->fields), *created, m_sync,
                                               m_settle));
    });
}

void CopyStore::updateLocally(const QString& kind, qint64 id, const QJsonObject& fields,
                              const QString& stepLabel) {
    changeLocally([&] {
        const auto before = stepRecord(kind, id);
        m_sync->update(kind, id, fields);
        const auto after = stepRecord(kind, id);
        if (before && after && !stepLabel.isEmpty())
            record(change_steps::recordChanged(stepText(stepLabel, after->fields), *before, *after, m_sync,
                                               m_settle));
    });
}

void CopyStore::removeLocally(const QString& kind, qint64 id, const QString& stepLabel) {
    changeLocally([&] {
        const auto removed = stepRecord(kind, id);
        m_sync->remove(kind, id);
        if (removed && !stepLabel.isEmpty())
            record(change_steps::recordDeleted(stepText(stepLabel, removed->fields), *removed, m_sync,
                                               m_settle));
    });
}

QCoro::Task<> CopyStore::restoreLocally(QString kind, qint64 id, QString stepLabel) {
    QPointer<CopyStore> self(this);
    QPointer<SyncEngine> sync(&engine());
    // The service's word on this restore, when it does not take it.
    auto refusal = std::make_shared<QString>();
    const QMetaObject::Connection hearing =
        connect(sync, &SyncEngine::changeRefused, this,
                [=](const QString& refusedKind, qint64 refusedId, const QString& sentence, bool) {
                    if (refusedKind == kind && refusedId == id)
                        *refusal = sentence;
                });
    changeLocally([&] { m_sync->restore(kind, id, std::nullopt); });
    if (m_settle)
        co_await m_settle();
    else
        co_await sync->syncNow();
    if (!self || !sync)
        co_return;
    disconnect(hearing);
    if (!refusal->isEmpty()) {
        // Nothing to retry: the trash is emptied, or the record is not the user's to take back.
        changeLocally([&] { m_sync->discard(kind, id); });
        throw ApiException(*refusal);
    }
    // Offline, the restore waits in the outbox; the step comes with the record.
    if (const auto restored = stepRecord(kind, id))
        record(
            change_steps::recordRestored(stepText(stepLabel, restored->fields), *restored, m_sync, m_settle));
}
