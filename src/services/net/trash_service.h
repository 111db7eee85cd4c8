// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/deleted_item.h"
#include "models/records/todo.h"

#include <QCoroTask>
#include <QList>

class ApiClient;

// The trash endpoints: what was deleted lately, taking one thing back, and emptying it. Stateless
// besides the client, and it catches nothing, like every service.
class TrashService {
public:
    explicit TrashService(ApiClient* api)
        : m_api(api) {}

    QCoro::Task<QList<DeletedItem>> fetchTrash();
    QCoro::Task<Todo> restoreTodo(int id);
    // The group comes back with the sub-groups and tasks its delete took along.
    QCoro::Task<Category> restoreCategory(int id);
    // Removes everything in the trash for good.
    QCoro::Task<> emptyTrash();

private:
    ApiClient* m_api;
};
