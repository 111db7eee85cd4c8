// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Devices of one account against a real server, each with its own local store and sync engine:
// what the sync tests drive.

#include "../server/server_database.h"
#include "services/net/auth_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "tst_todo_service_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString todoKind = QStringLiteral("todo");
const QString groupKind = QStringLiteral("category");
const QString password = QStringLiteral("correct horse battery 7");

// One device of an account: its own session, store file and sync engine.
struct Device {
    Device(const QString& apiUrl, const QString& email, const QString& storePath)
        : api(QUrl(apiUrl), &tokens) {
        resultOf(AuthService(&api).login(email, password));
        open(storePath);
    }

    // The app starting again on the same store.
    void open(const QString& storePath) {
        engine.reset();
        store.reset();
        store = std::make_unique<LocalStore>(storePath);
        engine = std::make_unique<SyncEngine>(&api, store.get());
    }

    void sync() { QCoro::waitFor(engine->syncNow()); }

    std::optional<QJsonObject> task(const QString& title) const {
        for (const QJsonObject& record : store->records(todoKind)) {
            if (record.value(QStringLiteral("title")).toString() == title)
                return record;
        }
        return std::nullopt;
    }
    qint64 taskId(const QString& title) const {
        const auto found = task(title);
        return found ? found->value(QStringLiteral("id")).toInteger() : 0;
    }

    InMemorySecureStorage tokens;
    ApiClient api;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<SyncEngine> engine;
};

// An account on a fresh server with the task "Buy milk", seen by a device that has synced once.
struct Account {
    TestServer server;
    QTemporaryDir folder;
    SignedInClient owner{server, QStringLiteral("alice")};
    TodoService service{&owner.api};
    std::unique_ptr<Device> laptop;

    Account() {
        NewTodo milk;
        milk.title = QStringLiteral("Buy milk");
        resultOf(service.createTodo(milk));
        laptop = device(QStringLiteral("laptop"));
    }

    std::unique_ptr<Device> device(const QString& name, const QString& apiUrl = {}) {
        auto made = std::make_unique<Device>(apiUrl.isEmpty() ? server.apiUrl() : apiUrl,
                                             QStringLiteral("alice@example.com"), storePath(name));
        made->sync();
        return made;
    }
    QString storePath(const QString& name) const {
        return folder.filePath(name + QStringLiteral(".sqlite3"));
    }

    // What the server holds now, by title.
    QStringList serverTitles() {
        QStringList titles;
        for (const Todo& todo : resultOf(service.fetchTodos()))
            titles.append(todo.title());
        titles.sort();
        return titles;
    }
    Todo serverTask(const QString& title) {
        for (const Todo& todo : resultOf(service.fetchTodos())) {
            if (todo.title() == title)
                return todo;
        }
        return {};
    }
};

inline QJsonObject titled(const QString& title) {
    return {{QStringLiteral("title"), title}};
}

} // namespace
