// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/share_store.h"

#include "providers/share_steps.h"
#include "providers/todo_provider.h"
#include "services/net/share_service.h"

// Makes sharing changes at the service and records a step for undoing them. The request is awaited
// first, so a failure reaches the caller and leaves no step in the history. The task store owns
// that history and supplies the reloader its steps run; without a task store the change is still
// made, but can't be undone.
ShareStore::ShareStore(ApiClient* api, TodoProvider* tasks)
    : m_api(api)
    , m_tasks(tasks) {}

// Without a task store the step is dropped.
void ShareStore::record(ChangeStep step) {
    if (m_tasks)
        m_tasks->record(std::move(step));
}

QCoro::Task<SharingInfo> ShareStore::fetch(ShareTarget target) {
    co_return co_await ShareService(m_api).fetch(target);
}

QCoro::Task<> ShareStore::invite(ShareTarget target, QString name, QString email, QString access) {
    // The step needs the share the service returns, since its id is what an undo revokes.
    const Share made = co_await ShareService(m_api).invite(email, access, target);
    if (m_tasks)
        record(share_steps::invited(made, target, name, m_api, m_tasks->reloader()));
}

// `before` must be the share as it was before the change: its access is what the undo sets again.
QCoro::Task<> ShareStore::setAccess(ShareTarget target, Share before, QString access) {
    co_await ShareService(m_api).setAccess(before.id(), access);
    if (m_tasks)
        record(share_steps::accessChanged(before, access, target, m_api, m_tasks->reloader()));
}

QCoro::Task<> ShareStore::revoke(ShareTarget target, QString name, Share share) {
    co_await ShareService(m_api).revoke(share.id());
    // The share is gone by now, so the caller's copy supplies the email and access for inviting
    // the person again.
    if (m_tasks)
        record(share_steps::revoked(share, target, name, m_api, m_tasks->reloader()));
}

QCoro::Task<> ShareStore::publish(ShareTarget target, QString name) {
    const PublicLink made = co_await ShareService(m_api).publish(target);
    if (m_tasks)
        record(share_steps::published(made, target, name, m_api, m_tasks->reloader()));
}

QCoro::Task<> ShareStore::unpublish(ShareTarget target, QString name, PublicLink link) {
    co_await ShareService(m_api).unpublish(link.id());
    if (m_tasks)
        record(share_steps::unpublished(link, target, name, m_api, m_tasks->reloader()));
}

// Records no step, so the history has nothing to undo here.
QCoro::Task<> ShareStore::rotate(int linkId) {
    co_await ShareService(m_api).rotate(linkId);
}

// The step takes the setting before the call to be the opposite of `show`.
QCoro::Task<> ShareStore::setShowCompleted(ShareTarget target, PublicLink link, bool show) {
    co_await ShareService(m_api).setShowCompleted(link.id(), show);
    if (m_tasks)
        record(share_steps::completedShown(link, show, target, m_api, m_tasks->reloader()));
}
