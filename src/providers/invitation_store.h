// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "providers/copy_store.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantList>

class ApiClient;
class TodoProvider;

// The invitations waiting for this account's answer, as the local copy has them, and the answers:
// the service keeps invitations, so an answer asks it directly, its failure reaches the caller,
// and the round after brings what it changed (a group joined comes with its tasks).
class InvitationStore : public CopyStore {
    Q_OBJECT
    Q_PROPERTY(QVariantList invitations READ invitationList NOTIFY invitationsChanged)

public:
    InvitationStore(ApiClient* api, TodoProvider* tasks, QObject* parent = nullptr);

    QList<Invitation> invitations() const { return m_invitations; }

    // The card goes at once, also when the service then refuses.
    QCoro::Task<> acceptInvitation(Invitation invitation);
    // The card goes at once; no round.
    QCoro::Task<> declineInvitation(Invitation invitation);
    // The invitation behind a pasted link joins the list, waiting for an answer like any other.
    QCoro::Task<> claimInvitation(QString link);

signals:
    void invitationsChanged();

protected:
    void showCopy() override;

private:
    QVariantList invitationList() const;
    void takeCard(int id);

    ApiClient* m_api;
    QPointer<TodoProvider> m_tasks;
    QList<Invitation> m_invitations;
};
