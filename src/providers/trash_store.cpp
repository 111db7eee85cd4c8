// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/trash_store.h"

#include "services/net/trash_service.h"

QCoro::Task<QList<DeletedItem>> TrashStore::fetch() {
    co_return co_await TrashService(m_api).fetchTrash();
}

QCoro::Task<> TrashStore::empty() {
    co_await TrashService(m_api).emptyTrash();
}
