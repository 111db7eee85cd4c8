// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/attachment_store.h"

#include "providers/todo_provider.h"
#include "services/net/api_exception.h"
#include "services/net/todo_service.h"
#include "services/sync/sync_engine.h"

namespace {

const QString todoKind = QStringLiteral("todo");

} // namespace

AttachmentStore::AttachmentStore(ApiClient* api, TodoProvider* tasks)
    : m_api(api)
    , m_tasks(tasks) {}

QCoro::Task<> AttachmentStore::attach(int todoId, QString filename, QByteArray bytes) {
    // Guarded because the provider may be destroyed while a request is awaited; the pointer then
    // turns null.
    QPointer<TodoProvider> tasks = m_tasks;
    // Asked again after each wait, as both the provider and the task's id may have changed.
    const auto serviceId = [&]() -> qint64 {
        if (!tasks || !tasks->sync())
            throw TransportException(QStringLiteral("no local copy of the account is open"));
        return tasks->sync()->currentId(todoKind, todoId);
    };
    qint64 id = serviceId();
    // A negative id means the server does not know the task yet. One load is given the chance to
    // replace it before the upload is refused.
    if (id < 0) {
        co_await tasks->load();
        id = serviceId();
        if (id < 0)
            throw TransportException(QStringLiteral("the task is not on the server yet"));
    }
    co_await TodoService(m_api).attach(int(id), std::move(bytes), std::move(filename));
    // The upload stands even if the provider is gone by now; only the reload is skipped.
    if (tasks)
        co_await tasks->load();
}

QCoro::Task<> AttachmentStore::removeAttachment(int id) {
    QPointer<TodoProvider> tasks = m_tasks;
    // Unlike the task id in attach(), this id goes to the service as it is.
    co_await TodoService(m_api).removeAttachment(id);
    if (tasks)
        co_await tasks->load();
}

QCoro::Task<QByteArray> AttachmentStore::downloadAttachment(Attachment attachment) {
    co_return co_await TodoService(m_api).downloadAttachment(std::move(attachment));
}
