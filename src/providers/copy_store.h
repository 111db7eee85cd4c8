// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "providers/change_steps.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class ChangeHistory;
class SyncEngine;

// What every store over the account's local copy shares: it reads its records from the copy
// whenever the copy changes (at once for a change made here, once at the end of a round for what
// the round brings), and it makes its changes there, each recorded as a step of the history and
// taken to the service by the outbox.
class CopyStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // From now on the store shows `engine`'s copy; none (signed out, or the account is not known
    // yet): it shows nothing, and its changes are refused.
    void attachSync(SyncEngine* engine);
    SyncEngine* sync() const { return m_sync; }

protected:
    // Reads the copy (or, without one, forgets) and announces what changed.
    virtual void showCopy() = 0;
    // Just after `engine` was attached, for what else a store follows of it.
    virtual void followEngine(SyncEngine* engine) { Q_UNUSED(engine); }

    // Where the steps go, and the round a step waits for before and after its change.
    void setHistory(ChangeHistory* history, change_steps::Settle settle);
    void record(ChangeStep step);

    // The engine every change goes through; throws when there is no copy to change.
    SyncEngine& engine() const;
    // Makes `change` in the copy, shows the result once and starts a round.
    void changeLocally(const std::function<void()>& change);
    // The copy's record as a step keeps it.
    std::optional<change_steps::StepRecord> stepRecord(const QString& kind, qint64 id) const;
    // The road of every change; `stepLabel` names its step ("Edit %1", the record's name quoted
    // in place of %1), and an empty one records none.
    void createLocally(const QString& kind, const QJsonObject& shown, const QJsonObject& fields,
                       const QString& stepLabel);
    void updateLocally(const QString& kind, qint64 id, const QJsonObject& fields, const QString& stepLabel);
    void removeLocally(const QString& kind, qint64 id, const QString& stepLabel);
    // Takes `id` back from the service's trash and waits for the round that does it: the trash is
    // the service's, so its refusal reaches the caller.
    QCoro::Task<> restoreLocally(QString kind, qint64 id, QString stepLabel);

private:
    QString stepText(const QString& label, const QJsonObject& record) const;

    SyncEngine* m_sync = nullptr;
    bool m_readAfterRound = false;
    // While a change of this store's own is written to the copy, which is read once it is whole
    // rather than at every record it touches.
    bool m_changingLocally = false;
    QPointer<ChangeHistory> m_history;
    change_steps::Settle m_settle;
};
