// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/sharing/invitation_link.h"

#include "brenu_app.h"
#include "platform/log_categories.h"
#include "providers/invitation_store.h"
#include "screens/common/reported_request.h"

#include <QCoroTask>

// Claims a pasted invitation link for the signed-in account through the invitation store. A call
// to join checks and trims the link, raises busy and hands the request to runReporting with a
// callback; both a refused link and an answered request end in finish, which updates the state.
InvitationLink::InvitationLink(QObject* parent)
    : InvitationLink(BrenuApp::current() ? BrenuApp::current()->invitationStore() : nullptr, parent) {}

InvitationLink::InvitationLink(InvitationStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store) {}

void InvitationLink::join(const QString& link) {
    // One claim at a time: a second call while busy is dropped without a message.
    if (!m_store || m_busy)
        return;
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty()) {
        finish(QStringLiteral("Paste the invitation link."));
        return;
    }
    m_busy = true;
    m_error.clear();
    emit stateChanged();
    // Named values only: GCC 12 mishandles temporaries passed into a coroutine.
    const QPointer<InvitationStore> store = m_store;
    const std::function<QCoro::Task<>()> call = [store, trimmed]() -> QCoro::Task<> {
        co_await store->claimInvitation(trimmed);
    };
    const std::function<void(const QString&)> done = [this](const QString& failure) {
        finish(failure);
        // Emitted after finish, so listeners already see busy false and the error empty.
        if (failure.isEmpty())
            emit joined();
    };
    const QPointer<QObject> self(this);
    const QString attempt = QStringLiteral("Claiming an invitation");
    runReporting(self, attempt, call, done);
}

void InvitationLink::finish(const QString& failure) {
    if (!failure.isEmpty())
        qCDebug(lcApp).noquote() << "Joining with an invitation link failed:" << failure;
    // Both fields are set before the single signal, so a listener never sees the new error with
    // the old busy flag.
    m_busy = false;
    m_error = failure;
    emit stateChanged();
}
