// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/trash_service.h"

#include "models/records/json_reader.h"
#include "services/net/api_client.h"

#include <QJsonObject>

// Lists, restores and empties the trash, with one request through the API client per call. Listing
// and restoring require the answer to be an object before building records from it, so a restored
// item is returned as the service describes it. Emptying returns no value; finishing without an
// exception is its success.
QCoro::Task<QList<DeletedItem>> TrashService::fetchTrash() {
    const QJsonValue answer = co_await m_api->get(QStringLiteral("/trash/"));
    co_return deletedItemsFromAnswer(requireObject(answer, "the trash"));
}

QCoro::Task<Todo> TrashService::restoreTodo(int id) {
    const QJsonValue answer = co_await m_api->post(QStringLiteral("/todos/%1/restore/").arg(id));
    co_return Todo::fromJson(requireObject(answer, "the restored task"));
}

QCoro::Task<Category> TrashService::restoreCategory(int id) {
    const QJsonValue answer = co_await m_api->post(QStringLiteral("/categories/%1/restore/").arg(id));
    co_return Category::fromJson(requireObject(answer, "the restored group"));
}

QCoro::Task<> TrashService::emptyTrash() {
    co_await m_api->del(QStringLiteral("/trash/"));
}
