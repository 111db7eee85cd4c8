// The real app over a local copy of its account: a tick made with the server down shows at once,
// the line over the list says "1 change waiting" with "Sync now", and "Sync now" takes it to the
// server once it is back; signing out with a change waiting asks first.
#include "tst_todo_list_fixture.h"

#include "providers/auth_provider.h"
#include "providers/command_list.h"
#include "providers/todo_provider.h"
#include "services/local_store.h"
#include "services/sync_engine.h"

#include <QTemporaryDir>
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
        QTemporaryDir folder;
        LocalStore store(folder.filePath(QStringLiteral("store.sqlite3")));
        SyncEngine engine(&app.api, &store);
        TodoProvider* tasks = app.root->todoProvider();
        tasks->attachSync(&engine);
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
        tasks->attachSync(nullptr);
    }
};

QTEST_MAIN(TestOfflineChanges)
#include "tst_offline_changes.moc"
