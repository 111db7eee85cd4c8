// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The short sequences in which queued changes used to be lost, stuck or silently overwritten, each
// against the real server: several edits of one task queued offline meet another device's change;
// a task made in a group whose id the service replaced while a round was sending; refusals with no
// row to show them on; Discard for a record with many queued changes; two conflicts on one task;
// and a delete of a task that only left the user's sight.
#include "tst_sync_fixture.h"

#include "services/net/share_service.h"

#include <QSignalSpy>

namespace {

QString fieldOf(const std::optional<QJsonObject>& record, const char* key) {
    return record ? record->value(QString::fromLatin1(key)).toString() : QStringLiteral("<none>");
}

} // namespace

class SyncSequencesTest : public QObject {
    Q_OBJECT

private slots:
    // Offline, the laptop changes a task more than once; meanwhile the phone renames it. Every
    // queued change is compared with the phone's: the phone's title stays on the server and on
    // both devices, the laptop's other fields arrive, and the laptop is offered its last title.
    void queuedEditsNeverOverwriteAnotherDevicesChange_data() {
        QTest::addColumn<QStringList>("laptopEdits"); // "field=value", in order
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notes");
        QTest::newRow("notes, then the title")
            << QStringList{"notes=Two litres", "title=Buy oat milk"} << "Buy oat milk"
            << "Two litres";
        QTest::newRow("the title twice")
            << QStringList{"title=Buy soy milk", "title=Buy oat milk"} << "Buy oat milk"
            << "";
        QTest::newRow("title, notes, title")
            << QStringList{"title=Buy soy milk", "notes=Fresh", "title=Buy oat milk"} << "Buy oat milk"
            << "Fresh";
    }
    void queuedEditsNeverOverwriteAnotherDevicesChange() {
        QFETCH(QStringList, laptopEdits);
        QFETCH(QString, offered);
        QFETCH(QString, notes);
        Account account;
        const auto phone = account.device(QStringLiteral("phone"));
        Device& laptop = *account.laptop;
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        for (const QString& edit : laptopEdits) {
            const auto [field, value] = std::pair(edit.section('=', 0, 0), edit.section('=', 1));
            laptop.engine->update(todoKind, milk, {{field, value}});
        }
        phone->engine->update(todoKind, milk, titled(QStringLiteral("Buy rice milk")));
        phone->sync();

        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QCOMPARE(account.serverTitles(), QStringList{"Buy rice milk"});
        QCOMPARE(account.serverTask(QStringLiteral("Buy rice milk")).notes(), notes);
        QCOMPARE(fieldOf(laptop.store->record(todoKind, milk), "title"), QStringLiteral("Buy rice milk"));
        const auto conflicts = laptop.store->conflicts();
        QCOMPARE(conflicts.size(), 1);
        QCOMPARE(conflicts.first().field, QStringLiteral("title"));
        QCOMPARE(conflicts.first().mine, titled(offered));
        phone->sync();
        QCOMPARE(fieldOf(phone->store->record(todoKind, milk), "title"), QStringLiteral("Buy rice milk"));
        QVERIFY(phone->store->conflicts().isEmpty());
    }

    // A group made here is sent; the screen still knows it by its temporary id when the user adds
    // a task to it (or moves one into it) as the answer comes. The change goes out with the
    // service's id, also when it was stored with the temporary one by an app that then closed.
    void aTaskInAGroupJustMadeIsSent_data() {
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("storedStale");
        QTest::newRow("made in it while the round sends") << false << false;
        QTest::newRow("moved into it while the round sends") << true << false;
        QTest::newRow("stored with the old id, then a restart") << false << true;
    }
    void aTaskInAGroupJustMadeIsSent() {
        QFETCH(bool, move);
        QFETCH(bool, storedStale);
        Account account;
        Device& laptop = *account.laptop;
        const QJsonObject trip{{QStringLiteral("name"), QStringLiteral("Trip")}};
        const qint64 group = laptop.engine->create(groupKind, trip, trip);
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        bool added = false;
        connect(laptop.engine.get(), &SyncEngine::idAssigned, this,
                [&](const QString& kind, qint64 temporary) {
                    if (kind != groupKind || temporary != group || added)
                        return;
                    added = true;
                    const QJsonObject inGroup{{QStringLiteral("title"), QStringLiteral("Book hotel")},
                                              {QStringLiteral("category"), group}};
                    if (storedStale) {
                        // As an older app left it: the change names the group as it was made.
                        OutboxOperation operation;
                        operation.operationId = QStringLiteral("stale-1");
                        operation.kind = todoKind;
                        operation.action = QStringLiteral("create");
                        operation.target = laptop.store->newTemporaryId();
                        operation.fields = inGroup;
                        laptop.store->recordLocalChange(todoKind, operation.target, inGroup, operation);
                    } else if (move) {
                        laptop.engine->update(todoKind, milk, {{QStringLiteral("category"), group}});
                    } else {
                        laptop.engine->create(todoKind, inGroup, inGroup);
                    }
                });
        laptop.sync();
        QVERIFY(added);
        if (storedStale)
            laptop.open(account.storePath(QStringLiteral("laptop")));
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        const Todo sent =
            account.serverTask(move ? QStringLiteral("Buy milk") : QStringLiteral("Book hotel"));
        QCOMPARE(sent.categoryName(), std::optional<QString>(QStringLiteral("Trip")));
        for (const QJsonObject& task : laptop.store->records(todoKind))
            QVERIFY2(task.value(QStringLiteral("category")).toInteger(0) >= 0,
                     "a row still names the old id");
    }

    // Changes the server can no longer take, of records with no row of their own, never wait
    // for good: a tick and a delete of a task deleted elsewhere leave with the delete; a group
    // made under a group deleted elsewhere is refused with its task, both answered by one Discard.
    void refusalsWithoutARowNeverWaitForGood() {
        Account account;
        Device& laptop = *account.laptop;
        const auto phone = account.device(QStringLiteral("phone"));
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        const QJsonObject home{{QStringLiteral("name"), QStringLiteral("Home")}};
        phone->engine->create(groupKind, home, home);
        phone->sync();
        laptop.sync();
        const qint64 homeId =
            laptop.store->records(groupKind).first().value(QStringLiteral("id")).toInteger();

        phone->engine->remove(todoKind, milk);
        phone->engine->remove(groupKind, homeId);
        phone->sync();
        laptop.engine->update(todoKind, milk, {{QStringLiteral("completed"), true}});
        laptop.engine->remove(todoKind, milk);
        const QJsonObject kitchen{{QStringLiteral("name"), QStringLiteral("Kitchen")},
                                  {QStringLiteral("parent"), homeId}};
        const qint64 sub = laptop.engine->create(groupKind, kitchen, kitchen);
        const QJsonObject paint{{QStringLiteral("title"), QStringLiteral("Paint the wall")},
                                {QStringLiteral("category"), sub}};
        laptop.engine->create(todoKind, paint, paint);
        QCOMPARE(laptop.engine->waitingCount(), 4);

        laptop.sync();
        // The task's two changes are settled; the sub-group and its task wait on one refusal.
        QCOMPARE(laptop.engine->waitingCount(), 2);
        const auto waiting = laptop.store->outbox();
        QVERIFY(waiting.first().parked);
        QCOMPARE(waiting.first().kind, groupKind);
        QCOMPARE(laptop.store->dependentsOf(groupKind, sub).size(), 1);
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 2);

        laptop.engine->discard(groupKind, sub);
        QCOMPARE(laptop.engine->waitingCount(), 0);
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QVERIFY(laptop.store->records(todoKind).isEmpty());
        QVERIFY(laptop.store->records(groupKind).isEmpty());
        QVERIFY(account.serverTitles().isEmpty());
    }

    // A record with several refused changes is put back with one Discard, and stays put back.
    void oneDiscardDropsEveryChangeOfARecord() {
        Account account;
        Device& laptop = *account.laptop;
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        // Refused for good: a priority the service does not know, then more changes behind it.
        laptop.engine->update(todoKind, milk, {{QStringLiteral("priority"), 9}});
        for (const char* notes : {"One", "Two", "Three", "Four", "Five"})
            laptop.engine->update(todoKind, milk, {{QStringLiteral("notes"), QString::fromLatin1(notes)}});
        laptop.sync();
        QCOMPARE(laptop.engine->waitingCount(), 6);
        QSignalSpy refused(laptop.engine.get(), &SyncEngine::changeRefused);
        laptop.engine->discard(todoKind, milk);
        QCOMPARE(laptop.engine->waitingCount(), 0);
        for (int round = 0; round < 2; ++round)
            laptop.sync();
        QCOMPARE(refused.size(), 0);
        QCOMPARE(laptop.engine->waitingCount(), 0);
        QCOMPARE(fieldOf(laptop.store->record(todoKind, milk), "notes"), QString());
        QCOMPARE(account.serverTask(QStringLiteral("Buy milk")).notes(), QString());
    }

    // Two conflicts on one task, one after the other, are both kept; each is answered on its own.
    void everyFieldsConflictIsKept() {
        Account account;
        Device& laptop = *account.laptop;
        const auto phone = account.device(QStringLiteral("phone"));
        const qint64 milk = laptop.taskId(QStringLiteral("Buy milk"));
        laptop.engine->update(todoKind, milk, titled(QStringLiteral("Buy oat milk")));
        phone->engine->update(todoKind, milk, titled(QStringLiteral("Buy soy milk")));
        phone->sync();
        laptop.sync();
        laptop.engine->update(todoKind, milk, {{QStringLiteral("notes"), QStringLiteral("Mine")}});
        phone->sync();
        phone->engine->update(todoKind, milk, {{QStringLiteral("notes"), QStringLiteral("Theirs")}});
        phone->sync();
        laptop.sync();

        QStringList fields;
        for (const SyncConflict& conflict : laptop.store->conflicts())
            fields.append(conflict.field);
        QCOMPARE(fields, (QStringList{"title", "notes"}));
        laptop.engine->keepMine(todoKind, milk, QStringLiteral("notes"));
        laptop.sync();
        QCOMPARE(account.serverTask(QStringLiteral("Buy soy milk")).notes(), QStringLiteral("Mine"));
        QCOMPARE(laptop.store->conflicts().size(), 1);
        QCOMPARE(laptop.store->conflicts().first().field, QStringLiteral("title"));
        laptop.engine->dismissConflict(todoKind, milk, QStringLiteral("title"));
        QVERIFY(laptop.store->conflicts().isEmpty());
        QCOMPARE(account.serverTitles(), QStringList{"Buy soy milk"});
    }

    // Bea deletes a task of Alice's shared group while Alice moves it out of the group: the task
    // still exists, and Bea is told so instead of taking the delete for done.
    void aDeleteOfATaskThatOnlyLeftSightSaysSo() {
        Account account;
        SignedInClient bea(account.server, QStringLiteral("bea"));
        TodoService alice(&account.owner.api);
        const Category shared =
            resultOf(alice.createCategory(QStringLiteral("Shared"), QStringLiteral("#14b8a6"), {}));
        const Category own =
            resultOf(alice.createCategory(QStringLiteral("Own"), QStringLiteral("#14b8a6"), {}));
        NewTodo rent;
        rent.title = QStringLiteral("Pay rent");
        rent.categoryId = shared.id();
        const Todo task = resultOf(alice.createTodo(rent));
        ShareService sharing(&account.owner.api);
        resultOf(sharing.invite(QStringLiteral("bea@example.com"), QStringLiteral("write"),
                                ShareTarget::group(shared.id())));
        ShareService beaSharing(&bea.api);
        for (const auto& invitation : resultOf(beaSharing.fetchInvitations()))
            resultOf(beaSharing.acceptInvitation(invitation.id()));
        Device beaDevice(account.server.apiUrl(), QStringLiteral("bea@example.com"),
                         account.storePath(QStringLiteral("bea")));
        beaDevice.sync();
        QVERIFY(beaDevice.task(QStringLiteral("Pay rent")));

        beaDevice.engine->remove(todoKind, task.id());
        TodoChanges moved;
        moved.categoryId = own.id();
        resultOf(alice.updateTodo(task.id(), moved));
        QSignalSpy told(beaDevice.engine.get(), &SyncEngine::deleteDidNotHappen);
        beaDevice.sync();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().at(2).toString(),
                 QStringLiteral("'\u2068Pay rent\u2069' is no longer in this group; it was not deleted."));
        QCOMPARE(beaDevice.engine->waitingCount(), 0);
        QCOMPARE(account.serverTitles(), (QStringList{"Buy milk", "Pay rent"}));
    }
};

QTEST_GUILESS_MAIN(SyncSequencesTest)
#include "tst_sync_sequences.moc"
