// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The local store and its sync against the real server: changes made without a server reach it
// once it is back, exactly once even when answers are lost; two devices' edits merge field by
// field; a conflict keeps the server's value and offers the user's back; a cursor the server no
// longer knows reloads everything and loses nothing; a crash right after a change loses nothing.
#include "dropping_proxy.h"
#include "tst_sync_fixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class SyncEngineTest : public QObject {
    Q_OBJECT

private slots:
    // On a train: create, edit, tick and delete with no server; the app closes and opens again
    // still without one and shows every change waiting; once the server is back at its address,
    // all of it reaches the server and a second device.
    void offlineChangesReachTheServer() {
        Account account;
        Device& laptop = *account.laptop;
        NewTodo letter;
        letter.title = QStringLiteral("Post the letter");
        resultOf(account.service.createTodo(letter));
        laptop.sync();
        const quint16 port = account.server.port();
        account.server.kill();

        laptop.engine->create(todoKind, titled(QStringLiteral("Pack the bag")),
                              titled(QStringLiteral("Pack the bag")));
        laptop.engine->update(todoKind, laptop.taskId(QStringLiteral("Buy milk")),
                              titled(QStringLiteral("Buy oat milk")));
        laptop.engine->update(todoKind, laptop.taskId(QStringLiteral("Buy oat milk")),
                              {{QStringLiteral("completed"), true}});
        laptop.engine->remove(todoKind, laptop.taskId(QStringLiteral("Post the letter")));
        laptop.sync();
        QVERIFY(laptop.engine->offline());
        QCOMPARE(laptop.engine->waitingCount(), 4);

        laptop.open(account.storePath(QStringLiteral("laptop")));
        QCOMPARE(laptop.engine->waitingCount(), 4);
        QVERIFY(laptop.task(QStringLiteral("Pack the bag")));
        QVERIFY(laptop.task(QStringLiteral("Pack the bag"))->value(QStringLiteral("id")).toInteger() < 0);
        QCOMPARE(laptop.task(QStringLiteral("Buy oat milk"))->value(QStringLiteral("completed")),
                 QJsonValue(true));
        QVERIFY(!laptop.task(QStringLiteral("Post the letter")));

        QVERIFY(account.server.startOnPort(port));
        laptop.sync();
        QVERIFY(!laptop.engine->offline());
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QCOMPARE(account.serverTitles(), (QStringList{"Buy oat milk", "Pack the bag"}));
        QVERIFY(account.serverTask(QStringLiteral("Buy oat milk")).completed());
        QVERIFY(laptop.task(QStringLiteral("Pack the bag"))->value(QStringLiteral("id")).toInteger() > 0);

        const auto phone = account.device(QStringLiteral("phone"));
        QVERIFY(phone->task(QStringLiteral("Pack the bag")));
        QVERIFY(!phone->task(QStringLiteral("Post the letter")));
    }

    // The server makes a task but its answer is lost: the repeat carries the same
    // Idempotency-Key and makes nothing more.
    void lostAnswerMakesTheTaskOnce() {
        Account account;
        DroppingProxy proxy(account.server.port());
        const auto device = account.device(QStringLiteral("tunnel"), proxy.apiUrl());
        proxy.dropAnswers("POST", 1);
        device->engine->create(todoKind, titled(QStringLiteral("Call mum")),
                               titled(QStringLiteral("Call mum")));
        // The network layer may ask again at once on a connection that closed unanswered, or
        // the next round does: either way the repeat carries the same key.
        device->sync();
        QCOMPARE(proxy.dropped(), 1);
        device->sync();
        QCOMPARE(device->engine->waitingCount(), 0);
        QCOMPARE(account.serverTitles(), (QStringList{"Buy milk", "Call mum"}));
        QCOMPARE(device->store->records(todoKind).size(), 2);
    }

    // Two devices change different fields of one task without syncing between: both survive,
    // and nobody is told of a conflict.
    void differentFieldsBothSurvive() {
        Account account;
        const auto phone = account.device(QStringLiteral("phone"));
        const qint64 milk = account.laptop->taskId(QStringLiteral("Buy milk"));
        account.laptop->engine->update(todoKind, milk, titled(QStringLiteral("Buy oat milk")));
        phone->engine->update(todoKind, milk, {{QStringLiteral("notes"), QStringLiteral("Two litres")}});
        account.laptop->sync();
        phone->sync();
        QCOMPARE(phone->engine->waitingCount(), 0);
        const Todo merged = account.serverTask(QStringLiteral("Buy oat milk"));
        QCOMPARE(merged.notes(), QStringLiteral("Two litres"));
        QVERIFY(phone->store->conflicts().isEmpty());
        QCOMPARE(phone->task(QStringLiteral("Buy oat milk"))->value(QStringLiteral("notes")).toString(),
                 QStringLiteral("Two litres"));
    }

    // Both change the title: the later device keeps the server's title, is told, and can put
    // its own back with one step.
    void sameFieldKeepsTheServersAndOffersMine() {
        Account account;
        const auto phone = account.device(QStringLiteral("phone"));
        const qint64 milk = account.laptop->taskId(QStringLiteral("Buy milk"));
        account.laptop->engine->update(todoKind, milk, titled(QStringLiteral("Buy oat milk")));
        phone->engine->update(
            todoKind, milk,
            {{QStringLiteral("title"), QStringLiteral("Buy soy milk")}, {QStringLiteral("priority"), 1}});
        account.laptop->sync();
        QSignalSpy conflicts(phone->engine.get(), &SyncEngine::conflictsChanged);
        phone->sync();
        QCOMPARE(conflicts.count(), 1);
        QCOMPARE(account.serverTitles(), QStringList{"Buy oat milk"});
        QCOMPARE(account.serverTask(QStringLiteral("Buy oat milk")).priority(), 1);
        QVERIFY(phone->task(QStringLiteral("Buy oat milk")));
        const auto kept = phone->store->conflicts();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().id, milk);
        QCOMPARE(kept.first().mine, titled(QStringLiteral("Buy soy milk")));

        phone->engine->keepMine(todoKind, milk);
        phone->sync();
        QCOMPARE(account.serverTitles(), QStringList{"Buy soy milk"});
        QVERIFY(phone->store->conflicts().isEmpty());
        account.laptop->sync();
        QVERIFY(account.laptop->task(QStringLiteral("Buy soy milk")));
    }

    // A group and a task in it, both made offline: the task's group is the server's id once the
    // group is made, and an edit made meanwhile follows the task to its new id.
    void temporaryIdsBecomeTheServers() {
        Account account;
        Device& laptop = *account.laptop;
        const qint64 group =
            laptop.engine->create(groupKind, {{QStringLiteral("name"), QStringLiteral("Trip")}},
                                  {{QStringLiteral("name"), QStringLiteral("Trip")}});
        const QJsonObject task{{QStringLiteral("title"), QStringLiteral("Book hotel")},
                               {QStringLiteral("category"), group}};
        const qint64 hotel = laptop.engine->create(todoKind, task, task);
        laptop.engine->update(todoKind, hotel,
                              {{QStringLiteral("notes"), QStringLiteral("Near the station")}});
        QVERIFY(group < 0 && hotel < 0);
        QSignalSpy assigned(laptop.engine.get(), &SyncEngine::idAssigned);
        laptop.sync();
        QCOMPARE(assigned.count(), 2);
        QCOMPARE(laptop.engine->waitingCount(), 0);
        const Todo booked = account.serverTask(QStringLiteral("Book hotel"));
        QCOMPARE(booked.notes(), QStringLiteral("Near the station"));
        QVERIFY(booked.category());
        QCOMPARE(booked.categoryName(), std::optional<QString>(QStringLiteral("Trip")));
        QCOMPARE(laptop.task(QStringLiteral("Book hotel"))->value(QStringLiteral("category")).toInteger(),
                 *booked.category());
    }

    // A change the server refuses waits for Retry or Discard, and the later changes of that task
    // wait behind it; other tasks' changes go on. One Discard drops them all.
    void refusedChangeIsParked() {
        Account account;
        Device& laptop = *account.laptop;
        NewTodo other;
        other.title = QStringLiteral("Water plants");
        resultOf(account.service.createTodo(other));
        laptop.sync();
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        laptop.engine->update(todoKind, milk, {{QStringLiteral("priority"), 9}});
        laptop.engine->update(todoKind, milk, {{QStringLiteral("notes"), QStringLiteral("Later")}});
        laptop.engine->update(todoKind, laptop.taskId(QStringLiteral("Water plants")),
                              {{QStringLiteral("notes"), QStringLiteral("Basil")}});
        laptop.sync();
        const auto waiting = laptop.store->outbox();
        QCOMPARE(waiting.size(), 2);
        QVERIFY(waiting.first().parked);
        QVERIFY(!waiting.first().lastError.isEmpty());
        QCOMPARE(account.serverTask(QStringLiteral("Water plants")).notes(), QStringLiteral("Basil"));
        QCOMPARE(account.serverTask(QStringLiteral("Buy milk")).notes(), QString());

        laptop.engine->discard(todoKind, milk);
        QCOMPARE(laptop.engine->waitingCount(), 0);
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QCOMPARE(account.serverTask(QStringLiteral("Buy milk")).notes(), QString());
        QCOMPARE(account.serverTask(QStringLiteral("Buy milk")).priority(), 2);
        QCOMPARE(laptop.task(QStringLiteral("Buy milk"))->value(QStringLiteral("notes")).toString(),
                 QString());
    }

    // Deleted on another device while an edit of it waited here: the edit is parked with the
    // server's sentence, and once discarded the task leaves this device too, though the news of
    // its deletion came while the edit still waited.
    void discardedEditOfADeletedTaskLeaves() {
        Account account;
        Device& laptop = *account.laptop;
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        resultOf(account.service.deleteTodo(int(milk)));
        laptop.engine->update(todoKind, milk, titled(QStringLiteral("Buy oat milk")));
        QSignalSpy refused(laptop.engine.get(), &SyncEngine::changeRefused);
        laptop.sync();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().at(3).toBool(), "a change the user may still want is kept");
        QVERIFY(laptop.task(QStringLiteral("Buy oat milk")));

        laptop.engine->discard(todoKind, milk);
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QVERIFY(laptop.store->records(todoKind).isEmpty());
    }

    // The server keeps changes 30 days: a device away longer loads everything again, keeps what
    // it had not sent, and drops what is gone.
    void cursorTooOldReloadsEverything() {
        Account account;
        Device& laptop = *account.laptop;
        NewTodo gone;
        gone.title = QStringLiteral("Old task");
        const Todo old = resultOf(account.service.createTodo(gone));
        laptop.sync();
        QVERIFY(laptop.task(QStringLiteral("Old task")));
        resultOf(account.service.deleteTodo(old.id()));
        laptop.engine->update(todoKind, laptop.taskId(QStringLiteral("Buy milk")),
                              titled(QStringLiteral("Buy milk today")));

        const quint16 port = account.server.port();
        execOnServerDatabase(account.server, "UPDATE change_log SET changed_at = changed_at - " +
                                                 std::to_string(31LL * 24 * 60 * 60 * 1000));
        account.server.kill();
        QVERIFY(account.server.startOnPort(port));
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QVERIFY(laptop.engine->error().isEmpty());
        QVERIFY(!laptop.task(QStringLiteral("Old task")));
        QVERIFY(laptop.task(QStringLiteral("Buy milk today")));
        QCOMPARE(account.serverTitles(), QStringList{"Buy milk today"});
    }

    // The app dies (SIGKILL) right after a change is written, before anything is sent: the change
    // is there when it starts again, and reaches the server.
    void crashAfterTheChangeLosesNothing() {
        Account account;
        const QString path = account.storePath(QStringLiteral("laptop"));
        account.laptop.reset();
        const pid_t child = fork();
        if (child == 0) {
            LocalStore store(path);
            OutboxOperation operation;
            operation.operationId = QStringLiteral("crash-1");
            operation.kind = todoKind;
            operation.action = QStringLiteral("create");
            operation.target = store.newTemporaryId();
            operation.fields = titled(QStringLiteral("Written before the crash"));
            store.recordLocalChange(todoKind, operation.target, operation.fields, operation);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Device restarted(account.server.apiUrl(), QStringLiteral("alice@example.com"), path);
        QCOMPARE(restarted.engine->waitingCount(), 1);
        restarted.sync();
        QCOMPARE(restarted.engine->waitingCount(), 0);
        QCOMPARE(account.serverTitles(), (QStringList{"Buy milk", "Written before the crash"}));
    }

    // A store from a newer app is refused rather than misread; a store is the account's alone.
    void storeFiles() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("store.sqlite3"));
        { LocalStore fresh(path); }
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        QVERIFY_THROWS_EXCEPTION(LocalStoreError, LocalStore{path});
        const QString one = LocalStore::pathFor(QUrl(QStringLiteral("https://tasks.example/api")), 7);
        QVERIFY2(one.endsWith(QStringLiteral("/brenu/accounts/tasks.example-443/7/store.sqlite3")),
                 qPrintable(one));
        QVERIFY(one != LocalStore::pathFor(QUrl(QStringLiteral("https://tasks.example/api")), 8));
        QVERIFY(one != LocalStore::pathFor(QUrl(QStringLiteral("https://other.example/api")), 7));
    }
};

QTEST_GUILESS_MAIN(SyncEngineTest)
#include "tst_sync_engine.moc"
