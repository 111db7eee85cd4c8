// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A signed-in account with its own task store over a local copy, and a service to change things
// behind its back.

#include "platform/in_memory_key_value_store.h"
#include "providers/attachment_store.h"
#include "providers/event_store.h"
#include "providers/group_store.h"
#include "providers/invitation_store.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "tst_todo_service_fixture.h"

#include <QAbstractItemModelTester>

inline QStringList titles(const QList<Todo>& todos) {
    QStringList list;
    for (const Todo& todo : todos)
        list.append(todo.title());
    return list;
}

inline const Todo* findTodo(const QList<Todo>& todos, int id) {
    for (const Todo& todo : todos) {
        if (todo.id() == id)
            return &todo;
    }
    return nullptr;
}

// A fresh account with its own store, settings and a service to change things behind the store's back.
struct StoreFixture {
    StoreFixture(const TestServer& server, const QString& name)
        : name(name)
        , client(server, name)
        , settings(&keyValues)
        , copy(QString::fromLatin1(LocalStore::inMemory))
        , engine(&client.api, &copy)
        , groups(&store, &settings)
        , invitations(&client.api, &store)
        , files(&client.api, &store)
        , server(&client.api)
        , tester(store.visibleTodosModel(), QAbstractItemModelTester::FailureReportingMode::QtTest) {
        for (CopyStore* each : std::initializer_list<CopyStore*>{&store, &groups, &invitations, &events})
            each->attachSync(&engine);
    }

    // Lets the round that a change started end, and one more run: the service has every change
    // made here, and the store shows what the service has.
    void settle() { resultOf(store.load()); }

    Todo addTask(const QString& title, std::optional<QDate> due = std::nullopt, bool completed = false,
                 std::optional<int> groupId = std::nullopt) {
        NewTodo draft;
        draft.title = title;
        draft.dueDate = due;
        draft.categoryId = groupId;
        Todo created = resultOf(server.createTodo(draft));
        if (completed) {
            TodoChanges tick;
            tick.completed = true;
            created = resultOf(server.updateTodo(created.id(), tick));
        }
        return created;
    }

    // The list model must always show exactly the visible tasks.
    bool modelMatchesStore() const { return store.visibleTodosModel()->todos() == store.visibleTodos(); }

    QString name;
    SignedInClient client;
    InMemoryKeyValueStore keyValues;
    SettingsService settings;
    LocalStore copy;
    SyncEngine engine;
    TodoProvider store;
    GroupStore groups;
    InvitationStore invitations;
    EventStore events;
    AttachmentStore files;
    TodoService server;
    QAbstractItemModelTester tester;
};

inline QString guestEmail(const StoreFixture& fixture) {
    return fixture.name + QStringLiteral("@example.com");
}
