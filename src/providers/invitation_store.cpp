// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/invitation_store.h"

#include "models/records/optional_variant.h"
#include "providers/copy_reading.h"
#include "providers/todo_provider.h"
#include "services/net/share_service.h"
#include "services/sync/sync_engine.h"

// Keeps the list of pending invitations and sends the answers to them. showCopy fills the list
// from the local copy, while an answer takes its card off first and then waits for the service, so
// a refused answer leaves the card gone until the copy is shown again. Accepting and claiming end
// with a load of the task store.
InvitationStore::InvitationStore(ApiClient* api, TodoProvider* tasks, QObject* parent)
    : CopyStore(parent)
    , m_api(api)
    , m_tasks(tasks) {}

void InvitationStore::showCopy() {
    QList<Invitation> invitations;
    // Without a sync there is no copy to read, and the list becomes empty.
    if (sync())
        invitations = copy_reading::records<Invitation>(*sync()->store(), QStringLiteral("invitation"));
    // An unchanged list sends no signal.
    if (invitations == m_invitations)
        return;
    m_invitations = std::move(invitations);
    emit invitationsChanged();
}

void InvitationStore::takeCard(int id) {
    m_invitations.removeIf([id](const Invitation& pending) { return pending.id() == id; });
    emit invitationsChanged();
}

QCoro::Task<> InvitationStore::acceptInvitation(Invitation invitation) {
    takeCard(invitation.id());
    // Held in the coroutine's own frame, so the check after the wait doesn't touch this object.
    QPointer<TodoProvider> tasks = m_tasks;
    co_await ShareService(m_api).acceptInvitation(invitation.id());
    if (tasks)
        co_await tasks->load(); // the new group and its tasks arrive
}

QCoro::Task<> InvitationStore::declineInvitation(Invitation invitation) {
    takeCard(invitation.id());
    co_await ShareService(m_api).declineInvitation(invitation.id());
}

QCoro::Task<> InvitationStore::claimInvitation(QString link) {
    QPointer<TodoProvider> tasks = m_tasks;
    co_await ShareService(m_api).claimInvitation(link);
    if (tasks)
        co_await tasks->load();
}

QVariantList InvitationStore::invitationList() const {
    return variantList(m_invitations);
}
