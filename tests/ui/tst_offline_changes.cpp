// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real app over the local copy of its account: a tick made with the server down shows at once,
// the line over the list says "1 change waiting" with "Sync now", and "Sync now" takes it to the
// server once it is back; signing out with a change waiting asks first; a start without network
// shows the stored list and what waits, or "Could not load" while the copy never had the list; an
// edit that met another device's offers "Keep mine".
#include "tst_todo_list_fixture.h"

#include "providers/auth_provider.h"
#include "providers/command_list.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"

#include "session_entries.h"
#include "silent_server.h"
#include <QFile>

#include <QTest>

class TestOfflineChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerBrenuQml(); }

    void waitingChangesAndSyncNow() {
        TestServer server;
        const QString apiUrl = server.apiUrl();
        SignedInClient account(server, QStringLiteral("olga"));
        TodoService service(&account.api);
        const Todo tea = resultOf(service.createTodo(newTask(QStringLiteral("Buy tea"))));
        AppUnderTest app(apiUrl, &account.storage);
        TodoProvider* tasks = app.root->todoProvider();
        QTRY_VERIFY(app.root->syncEngine());
        resultOf(tasks->load());
        QTRY_VERIFY(app.find(tileName(tea.id())));
        QVERIFY(!app.find(QStringLiteral("syncNow")));

        const quint16 port = server.port();
        server.kill();
        resultOf(tasks->toggle(*tasks->loadedTodo(tea.id())));
        QTRY_VERIFY(childNamed(app.find(tileName(tea.id())), "tileCheckbox")->property("done").toBool());
        resultOf(tasks->load());
        QTRY_VERIFY(
            textOf(app.find(QStringLiteral("syncNoteText"))).endsWith(QStringLiteral("· 1 change waiting")));
        QVERIFY(textOf(app.find(QStringLiteral("syncNoteText"))).startsWith(QStringLiteral("Offline")));
        QQuickItem* syncNow = app.findByAccessibleName(QStringLiteral("Sync now"));
        QVERIFY(syncNow);
        app.screenshot(QStringLiteral("offline-changes-waiting"));

        // Signing out now would lose the tick: the app asks, and Cancel keeps everything.
        QVERIFY(app.root->commandList()->trigger(QStringLiteral("logout")));
        QTRY_COMPARE(textOf(app.find(QStringLiteral("confirmTitle"))),
                     QStringLiteral("Sign out with changes waiting?"));
        QVERIFY(textOf(app.find(QStringLiteral("confirmMessage")))
                    .startsWith(QStringLiteral("1 change made on this computer")));
        QVERIFY(app.findByAccessibleName(QStringLiteral("Sign out anyway")));
        app.screenshot(QStringLiteral("offline-sign-out-warning"));
        QQuickItem* cancel = app.findByAccessibleName(QStringLiteral("Cancel"));
        QVERIFY(AppUnderTest::pressByScreenReader(cancel));
        QTRY_VERIFY(!app.find(QStringLiteral("confirmTitle")));
        QCOMPARE(app.root->authProvider()->status(), AuthProvider::AuthStatus::Authenticated);

        QVERIFY(server.startOnPort(port));
        QVERIFY(AppUnderTest::pressByScreenReader(syncNow));
        QTRY_VERIFY(!app.find(QStringLiteral("syncNow")));
        QTRY_VERIFY(serverCopy(service, tea.id()).completed());
        QTRY_VERIFY(!app.find(QStringLiteral("syncNoteText"))); // nothing to say: the line goes
    }

    void aStartWithoutNetworkShowsTheStoredListAndWhatWaits() {
        TestServer server;
        const QString apiUrl = server.apiUrl();
        const quint16 port = server.port();
        SignedInClient account(server, QStringLiteral("petra"));
        TodoService service(&account.api);
        const Todo tea = resultOf(service.createTodo(newTask(QStringLiteral("Buy tea"))));
        const Todo post = resultOf(service.createTodo(newTask(QStringLiteral("Post the letter"))));
        {
            AppUnderTest app(apiUrl, &account.storage);
            QTRY_VERIFY(app.root->syncEngine());
            TodoProvider* tasks = app.root->todoProvider();
            resultOf(tasks->load());
            server.kill();
            resultOf(tasks->toggle(*tasks->loadedTodo(tea.id())));
            QCOMPARE(tasks->waitingChanges(), 1);
        } // the app is closed, on the train

        AppUnderTest app(apiUrl, &account.storage);
        QTRY_VERIFY(app.find(tileName(post.id())));
        QTRY_VERIFY(childNamed(app.find(tileName(tea.id())), "tileCheckbox")->property("done").toBool());
        QTRY_VERIFY(
            textOf(app.find(QStringLiteral("syncNoteText"))).endsWith(QStringLiteral("· 1 change waiting")));
        app.screenshot(QStringLiteral("offline-start"));

        QVERIFY(server.startOnPort(port));
        QVERIFY(AppUnderTest::pressByScreenReader(app.findByAccessibleName(QStringLiteral("Sync now"))));
        app.waitUntilSent();
        QVERIFY(serverCopy(service, tea.id()).completed());
        QVERIFY(!serverCopy(service, post.id()).completed());
    }

    // Signed in, and the network gone before the first list came: the copy holds nothing of the
    // account, so a start then says the list could not be loaded rather than that all is clear.
    void aCopyThatNeverReceivedTheListSaysItCouldNotLoad() {
        TestServer server;
        const QString apiUrl = server.apiUrl();
        const quint16 port = server.port();
        SignedInClient account(server, QStringLiteral("rosa"));
        TodoService service(&account.api);
        const Todo tea = resultOf(service.createTodo(newTask(QStringLiteral("Buy tea"))));
        QString copyPath;
        {
            AppUnderTest app(apiUrl, &account.storage);
            QTRY_VERIFY(app.root->syncEngine());
            resultOf(app.root->todoProvider()->load());
            QTRY_VERIFY(app.find(tileName(tea.id())));
            copyPath = app.root->syncEngine()->store()->path();
        }
        // As made at sign-in, before its first pull.
        QVERIFY(QFile::remove(copyPath));
        { const LocalStore fresh(copyPath); }
        server.kill();

        AppUnderTest app(apiUrl, &account.storage, QSize(600, 800));
        QTRY_VERIFY(app.find(QStringLiteral("bodyFailed")));
        QCOMPARE(textOf(app.find(QStringLiteral("emptyTitle"))), QStringLiteral("Could not load"));
        QCOMPARE(textOf(app.find(QStringLiteral("emptyMessage"))),
                 QStringLiteral("Could not reach the server. Check your connection."));
        QCOMPARE(textOf(app.find(QStringLiteral("syncNoteText"))), QStringLiteral("Offline"));

        QVERIFY(server.startOnPort(port));
        app.click(app.find(QStringLiteral("emptyAction")));
        QTRY_VERIFY(app.find(tileName(tea.id())));
        QVERIFY(!app.find(QStringLiteral("syncNoteText")));
    }

    // A server that takes the connection and never says a word, and no copy of the account yet:
    // within the request deadline either layout says it could not reach the server, and keeps
    // saying so while it tries again, rather than turning a spinner for good.
    void aServerThatNeverAnswersIsSaidInEitherLayout_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("panel");
        QTest::newRow("wide") << QSize(1100, 720) << "wideFailed";
        QTest::newRow("narrow") << QSize(600, 800) << "bodyFailed";
    }
    void aServerThatNeverAnswersIsSaidInEitherLayout() {
        QFETCH(QSize, size);
        QFETCH(QString, panel);
        SilentServer silent;
        InMemorySecureStorage keychain;
        test::plantSession(keychain, QUrl(silent.apiUrl()), 1, QStringLiteral("any"), QStringLiteral("any"));
        AppUnderTest app(silent.apiUrl(), &keychain, size, {}, 500);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(panel), 5000);
        QCOMPARE(textOf(app.find(QStringLiteral("emptyMessage"))),
                 QStringLiteral("Could not reach the server. Check your connection."));
        QVERIFY(silent.held() > 0);
        // Tried again (the retries and "Try again" alike), it still says so.
        app.click(app.find(QStringLiteral("emptyAction")));
        for (int look = 0; look < 30; ++look) {
            QTest::qWait(50);
            QVERIFY(app.find(panel));
            QVERIFY(!app.find(QStringLiteral("bodyLoading")) && !app.find(QStringLiteral("wideLoading")));
        }
    }

    // A sub-group made here under a group that another device deleted is refused; it has no row of
    // its own, so the line above the list says so, and its entry discards it with the task made in
    // it, in one press.
    void aRefusedGroupIsListedAndDiscardedWithWhatWasMadeInIt() {
        TestServer server;
        SignedInClient account(server, QStringLiteral("ines"));
        TodoService phone(&account.api);
        const Category home =
            resultOf(phone.createCategory(QStringLiteral("Home"), QStringLiteral("#14b8a6"), {}));
        AppUnderTest app(server.apiUrl(), &account.storage);
        QTRY_VERIFY(app.root->syncEngine());
        TodoProvider* tasks = app.root->todoProvider();
        GroupStore* groups = app.root->groupStore();
        resultOf(tasks->load());
        resultOf(phone.deleteCategory(home.id()));
        resultOf(groups->addCategory(QStringLiteral("Kitchen"), QStringLiteral("#f59e0b"), home.id()));
        const QList<Category> shown = groups->categories();
        const auto kitchen = std::find_if(shown.cbegin(), shown.cend(),
                                          [](const Category& group) { return group.name() == u"Kitchen"; });
        QVERIFY(kitchen != shown.cend());
        resultOf(tasks->addTodo(newTask(QStringLiteral("Paint the wall"), std::nullopt, kitchen->id())));
        resultOf(tasks->load());

        QTRY_COMPARE(textOf(app.find(QStringLiteral("reviewRefusals"))),
                     QStringLiteral("1 couldn't be saved"));
        QCOMPARE(tasks->waitingChanges(), 2);
        app.click(app.find(QStringLiteral("reviewRefusals")));
        QTRY_VERIFY(app.find(QStringLiteral("refusalText")));
        QVERIFY2(textOf(app.find(QStringLiteral("refusalText")))
                     .endsWith(QStringLiteral("1 change made in it waits with it.")),
                 qPrintable(textOf(app.find(QStringLiteral("refusalText")))));
        app.screenshot(QStringLiteral("offline-refused-group"));
        QVERIFY(AppUnderTest::pressByScreenReader(
            app.findByAccessibleName(QStringLiteral("Discard the changes of Group \u2068Kitchen\u2069"))));
        QTRY_COMPARE(tasks->waitingChanges(), 0);
        QTRY_VERIFY(!app.find(QStringLiteral("reviewRefusals")));
        resultOf(tasks->load());
        QCOMPARE(tasks->waitingChanges(), 0);
        QVERIFY(tasks->todos().isEmpty());
    }

    void theSameFieldChangedOnAnotherDeviceOffersKeepMine() {
        TestServer server;
        SignedInClient account(server, QStringLiteral("quentin"));
        TodoService phone(&account.api);
        const Todo trip = resultOf(phone.createTodo(newTask(QStringLiteral("Plan the trip"))));
        AppUnderTest app(server.apiUrl(), &account.storage);
        QTRY_VERIFY(app.controller());
        app.controller()->setPollIntervalMs(60 * 60 * 1000);
        TodoProvider* tasks = app.root->todoProvider();
        resultOf(tasks->load());
        QTRY_VERIFY(app.find(tileName(trip.id())));

        // Renamed on the phone, and here before this computer heard of it.
        TodoChanges theirs;
        theirs.title = QStringLiteral("Plan the trip to Porto");
        theirs.notes = QStringLiteral("Trains: booked");
        resultOf(phone.updateTodo(trip.id(), theirs));
        TodoChanges mine;
        mine.title = QStringLiteral("Plan the trip to Lisbon");
        resultOf(tasks->editTodo(trip.id(), mine));
        resultOf(tasks->load());

        // The phone's title stays, with the user's one click away; the phone's notes arrive.
        const auto note = [&] {
            return textOf(childNamed(app.find(tileName(trip.id())), "conflictMessage"));
        };
        QTRY_COMPARE(note(), QStringLiteral("Changed on another device: title"));
        QCOMPARE(tasks->loadedTodo(trip.id())->title(), QStringLiteral("Plan the trip to Porto"));
        QCOMPARE(tasks->loadedTodo(trip.id())->notes(), QStringLiteral("Trains: booked"));
        QCOMPARE(serverCopy(phone, trip.id()).title(), QStringLiteral("Plan the trip to Porto"));
        QVERIFY(app.findByAccessibleName(QStringLiteral("Keep the other device's title")));
        app.screenshot(QStringLiteral("offline-conflict"));

        QVERIFY(AppUnderTest::pressByScreenReader(app.findByAccessibleName(QStringLiteral("Keep my title"))));
        app.waitUntilSent();
        // The note goes from the row once the choice is made.
        QTRY_COMPARE(note(), QStringLiteral("<missing>"));
        const Todo after = serverCopy(phone, trip.id());
        QCOMPARE(after.title(), QStringLiteral("Plan the trip to Lisbon"));
        QCOMPARE(after.notes(), QStringLiteral("Trains: booked"));
    }
};

QTEST_MAIN(TestOfflineChanges)
#include "tst_offline_changes.moc"
