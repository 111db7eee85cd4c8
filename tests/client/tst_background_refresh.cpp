// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_widget_bridge.h"
#include "platform/pending_reminder_file.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/settings_service.h"
#include "services/desktop/widget_service.h"
#include "services/net/auth_service.h"
#include "services/net/todo_service.h"
#include "services/sync/background_refresh.h"
#include "services/sync/local_accounts.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "session_entries.h"
#include "tst_todo_service_fixture.h"
#include "wait_for.h"

#include <QCoroTimer>
#include <QDBusConnection>
#include <QScopeGuard>
#include <QTest>

// The periodic refresh against a real server: the feed follows the service with good tokens and
// stays as it was when the sign-in is no longer valid.
class TestBackgroundRefresh : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void validTokensRewriteTheFeed();
    void revokedTokensLeaveTheFeed();
    void signedOutAsksNothing();
    void waitingChangesOfTheLocalCopyWin();
    void periodicTaskRepeatsAndNeverOverlaps();
    void everySignedInAccountReminds();

private:
    std::unique_ptr<TestServer> m_server;
};

namespace {

struct Feed {
    Feed()
        : settings(&bridge.values)
        , service(&bridge, &settings) {}

    QString read(const QString& key) { return bridge.values.value(key).value_or(QVariant()).toString(); }

    InMemoryWidgetBridge bridge;
    SettingsService settings;
    WidgetService service;
};

NewTodo named(const QString& title) {
    NewTodo todo;
    todo.title = title;
    return todo;
}

} // namespace

void TestBackgroundRefresh::initTestCase() {
    // Access tokens expire within a second, so a second client can rotate the refresh token.
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--access-ttl"), QStringLiteral("1")});
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestBackgroundRefresh::validTokensRewriteTheFeed() {
    SignedInClient account(*m_server, QStringLiteral("vera"));
    TodoService todos(&account.api);
    resultOf(todos.createTodo(named(QStringLiteral("Buy stamps"))));
    resultOf(todos.createTodo(named(QStringLiteral("Post the letter"))));

    Feed feed;
    QVERIFY(test::waitFor(runBackgroundRefresh(QUrl(m_server->apiUrl()), &account.storage, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("2"));
    QCOMPARE(feed.read("group_0_item_0_title"), QStringLiteral("Buy stamps"));
    QCOMPARE(feed.bridge.redrawRequests.size(), 1);

    // The next period sees what changed on the service meanwhile.
    resultOf(todos.createTodo(named(QStringLiteral("Ring the bank"))));
    QVERIFY(test::waitFor(runBackgroundRefresh(QUrl(m_server->apiUrl()), &account.storage, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("3"));
}

void TestBackgroundRefresh::revokedTokensLeaveTheFeed() {
    SignedInClient account(*m_server, QStringLiteral("remo"));
    TodoService todos(&account.api);
    resultOf(todos.createTodo(named(QStringLiteral("First"))));
    Feed feed;
    QVERIFY(test::waitFor(runBackgroundRefresh(QUrl(m_server->apiUrl()), &account.storage, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("1"));

    // Another device renews the session: the refresh token this run holds is spent.
    InMemorySecureStorage stale;
    test::plantSession(stale, QUrl(m_server->apiUrl()), *account.api.sessionAccount(), *account.api.access(),
                       *account.api.refresh());
    const QString spent = *account.api.refresh();
    QTRY_VERIFY_WITH_TIMEOUT((resultOf(todos.fetchTodos()), account.api.refresh() != spent), 15000);
    resultOf(todos.createTodo(named(QStringLiteral("Second"))));

    QVERIFY(test::waitFor(runBackgroundRefresh(QUrl(m_server->apiUrl()), &stale, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("1"));
    QCOMPARE(feed.read("group_0_item_0_title"), QStringLiteral("First"));
    QCOMPARE(feed.bridge.redrawRequests.size(), 1);
}

void TestBackgroundRefresh::signedOutAsksNothing() {
    InMemorySecureStorage empty;
    Feed feed;
    // An address nothing listens on: a request would fail, but none is made.
    QVERIFY(test::waitFor(
        runBackgroundRefresh(QUrl(QStringLiteral("http://127.0.0.1:9/api")), &empty, &feed.service)));
    QVERIFY(!feed.bridge.values.value(QStringLiteral("open_count")));
    QVERIFY(feed.bridge.redrawRequests.isEmpty());
}

// The app closed with a tick it could not send: the refresh shows the local copy, not the service's
// list, so the ticked task neither counts as open nor reminds; once sent, the service's list again.
void TestBackgroundRefresh::waitingChangesOfTheLocalCopyWin() {
    SignedInClient account(*m_server, QStringLiteral("wanda"));
    TodoService todos(&account.api);
    const Todo stamps = resultOf(todos.createTodo(named(QStringLiteral("Buy stamps"))));
    resultOf(todos.createTodo(named(QStringLiteral("Post the letter"))));
    const QUrl apiUrl(m_server->apiUrl());
    const User user = resultOf(AuthService(&account.api).me());
    local_accounts::rememberSignedIn(apiUrl, user.id());
    const auto forget = qScopeGuard([&] { local_accounts::forget(apiUrl, user.id()); });
    {
        LocalStore copy(LocalStore::pathFor(apiUrl, user.id()));
        SyncEngine engine(&account.api, &copy);
        test::waitFor(engine.syncNow());
        engine.update(QStringLiteral("todo"), stamps.id(), {{QStringLiteral("completed"), true}});
        QCOMPARE(engine.waitingCount(), 1);
    }

    Feed feed;
    QVERIFY(test::waitFor(runBackgroundRefresh(apiUrl, &account.storage, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("1"));
    QCOMPARE(feed.read("group_0_item_0_title"), QStringLiteral("Post the letter"));

    {
        LocalStore copy(LocalStore::pathFor(apiUrl, user.id()));
        SyncEngine engine(&account.api, &copy);
        test::waitFor(engine.syncNow());
        QCOMPARE(engine.waitingCount(), 0);
    }
    resultOf(todos.createTodo(named(QStringLiteral("Ring the bank"))));
    QVERIFY(test::waitFor(runBackgroundRefresh(apiUrl, &account.storage, &feed.service)));
    QCOMPARE(feed.read("open_count"), QStringLiteral("2"));
}

void TestBackgroundRefresh::periodicTaskRepeatsAndNeverOverlaps() {
    int started = 0;
    int running = 0;
    int mostAtOnce = 0;
    // Each run lasts three periods, so the timer fires while one is under way.
    PeriodicBackgroundTask task(
        [&]() -> QCoro::Task<bool> {
            ++started;
            mostAtOnce = qMax(mostAtOnce, ++running);
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(30);
            co_await qCoro(timer).waitForTimeout();
            --running;
            co_return true;
        },
        std::chrono::milliseconds(10));
    task.start();
    QCOMPARE(started, 1);
    QTRY_VERIFY(started >= 3);
    QCOMPARE(mostAtOnce, 1);
    // The handler's counters live here: the last run ends before they go.
    QTRY_COMPARE(running, 0);
}

// Two accounts on two servers signed in on this computer: the agent schedules the reminders of
// both, each naming its account, and the widget shows the account the app shows.
void TestBackgroundRefresh::everySignedInAccountReminds() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    TestServer other;
    QVERIFY2(other.isRunning(), qPrintable(other.errorString()));
    SignedInClient ana(*m_server, QStringLiteral("ana"));
    SignedInClient ben(other, QStringLiteral("ben"));
    InMemorySecureStorage keychain;
    std::vector<local_accounts::SignedInAccount> signedIn;
    for (SignedInClient* client : {&ana, &ben}) {
        NewTodo todo = named(client == &ana ? QStringLiteral("Ana's bill") : QStringLiteral("Ben's bill"));
        todo.dueDate = QDate::currentDate().addDays(1);
        todo.dueTime = QStringLiteral("10:00");
        resultOf(TodoService(&client->api).createTodo(todo));
        const User user = resultOf(AuthService(&client->api).me());
        test::plantSession(keychain, client->api.apiUrl(), user.id(), *client->api.access(),
                           *client->api.refresh());
        local_accounts::rememberProfile(client->api.apiUrl(), user);
        local_accounts::addSignedIn({client->api.apiUrl(), user.id()});
        signedIn.push_back({client->api.apiUrl(), user.id()});
    }
    local_accounts::rememberSignedIn(signedIn[0].apiUrl, signedIn[0].id);
    const auto forget = qScopeGuard([&] {
        for (const local_accounts::SignedInAccount& account : signedIn) {
            local_accounts::removeSignedIn(account);
            local_accounts::forget(account.apiUrl, account.id);
        }
        test::waitFor(NotificationService::instance().clearAll());
    });

    Feed feed;
    QVERIFY(test::waitFor(runBackgroundRefresh(QUrl(m_server->apiUrl()), &keychain, &feed.service)));
    QStringList reminders;
    for (const NotificationRequest& request : PendingReminderFile().read())
        reminders.append(request.title + QLatin1Char('|') + request.body);
    reminders.sort();
    QCOMPARE(reminders,
             (QStringList{"Task due · ana@example.com|Ana's bill", "Task due · ben@example.com|Ben's bill"}));
    // Ana's page first, the account the app shows, then Ben's.
    QCOMPARE(feed.read("open_count"), QStringLiteral("2"));
    QCOMPARE(feed.read("group_0_name"), QStringLiteral("ana@example.com"));
    QCOMPARE(feed.read("group_0_item_0_title"), QStringLiteral("Ana's bill"));
    QCOMPARE(feed.read("group_1_name"), QStringLiteral("ben@example.com"));
    QCOMPARE(feed.read("group_1_item_0_title"), QStringLiteral("Ben's bill"));
    QCOMPARE(feed.read("group_1_account"), local_accounts::keyOf(signedIn[1]));
}

QTEST_GUILESS_MAIN(TestBackgroundRefresh)
#include "tst_background_refresh.moc"
