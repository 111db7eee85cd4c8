// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/deleted_item.h"

#include <QCoroTask>
#include <QList>

class ApiClient;

// The service's trash: what was deleted lately, and emptying it. Taking something back is the
// task store's (TodoProvider::restoreTodo), since the record comes back into the copy.
class TrashStore {
public:
    explicit TrashStore(ApiClient* api)
        : m_api(api) {}

    QCoro::Task<QList<DeletedItem>> fetch();
    // Removes everything in the trash for good.
    QCoro::Task<> empty();

private:
    ApiClient* m_api;
};
