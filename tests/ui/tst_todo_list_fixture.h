// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "../client/tst_todo_service_fixture.h"
#include "app_under_test.h"
#include "providers/todo_list_model.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "test_server.h"

#include <QQuickItem>
#include <QTest>

// The first item named `name` under `parent`, among its children or, for what a Repeater made
// (which no QObject owns), among the items shown inside it.
inline QQuickItem* childNamed(QQuickItem* parent, const QString& name) {
    if (!parent)
        return nullptr;
    if (auto* found = parent->findChild<QQuickItem*>(name))
        return found;
    for (QQuickItem* item : parent->childItems()) {
        if (item->objectName() == name)
            return item;
        if (auto* found = childNamed(item, name))
            return found;
    }
    return nullptr;
}

inline QString tileName(int todoId) {
    return QStringLiteral("todoTile_%1").arg(todoId);
}

inline NewTodo newTask(const QString& title, std::optional<QDate> due = std::nullopt,
                       std::optional<int> group = std::nullopt) {
    NewTodo todo;
    todo.title = title;
    todo.dueDate = due;
    todo.categoryId = group;
    return todo;
}

// The service's current version of one task; a default task when it is gone.
inline Todo serverCopy(TodoService& service, int id) {
    for (const Todo& todo : resultOf(service.fetchTodos())) {
        if (todo.id() == id)
            return todo;
    }
    return Todo();
}

// Shares a group or task from `owner` with `addressee`, and accepts it on the addressee's side.
inline void shareAccepted(ApiClient& owner, ApiClient& addressee, const QString& email, const QString& access,
                          ShareTarget target) {
    const Share share = resultOf(ShareService(&owner).invite(email, access, target));
    resultOf(ShareService(&addressee).acceptInvitation(share.id()));
}
