// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_todo_service_fixture.h"
#include "brenu_app.h"
#include "doubles/in_memory_notification_scheduler.h"
#include "doubles/in_memory_widget_bridge.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "platform/keychain_secure_storage.h"
#include "providers/auth_provider.h"
#include "providers/group_store.h"
#include "providers/invitation_store.h"
#include "providers/todo_provider.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/settings_service.h"
#include "services/desktop/widget_service.h"
#include "services/net/auth_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "session_entries.h"
#include "silent_server.h"
#include "test_server.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <algorithm>

namespace {

// Tests that sign in through the app's own login() use this password with the e-mail address of an
// Account, so it has to be the one SignedInClient registers its accounts with.
const QString password = QStringLiteral("correct horse battery 7");

// Sorting makes two lists equal whenever they hold the same titles, so the tests do not depend on
// the order the app or the server lists tasks in. An empty list gives an empty result.
QStringList sortedTitles(const QList<Todo>& todos) {
    QStringList titles;
    for (const Todo& todo : todos)
        titles.append(todo.title());
    titles.sort();
    return titles;
}

// An account on the server with a task in a group and one outside it, both due tomorrow at ten,
// reminded at nine and at half past nine: reminders of one minute would come as one notification.
struct Account {
    Account(const TestServer& server, const QString& name)
        : email(name + QStringLiteral("@example.com"))
        , client(server, name)
        , service(&client.api) {
        // Named values only: GCC 12 destroys a temporary passed into a coroutine twice.
        const QString groupName = QStringLiteral("Work");
        const QString color = QStringLiteral("#3b82f6");
        const std::optional<int> noParent;
        const Category group = resultOf(service.createCategory(groupName, color, noParent));
        groupId = group.id();
        inGroup = addTask(name + QStringLiteral(" at work"), groupId, QTime(9, 0));
        outside = addTask(name + QStringLiteral(" at home"), std::nullopt, QTime(9, 30));
    }

    // Returns the task as the server answered it, so its id can be compared with what the app
    // later lists, reminds of or changes.
    Todo addTask(const QString& title, std::optional<int> group, QTime remindAt) {
        // Tomorrow keeps both reminders ahead of the clock at any hour of the run: even at 23:59
        // today, nine o'clock tomorrow is nine hours off.
        const QDate tomorrow = QDate::currentDate().addDays(1);
        NewTodo draft;
        draft.title = title;
        draft.categoryId = group;
        draft.dueDate = tomorrow;
        draft.dueTime = QStringLiteral("10:00");
        draft.reminderTimes = QList<QDateTime>{QDateTime(tomorrow, remindAt)};
        return resultOf(service.createTodo(draft));
    }

    QString email;
    SignedInClient client;
    TodoService service;
    int groupId = 0;
    Todo inGroup;
    Todo outside;
};

// The app's root with its reminders and widget feed kept in memory, where the test can read them.
struct App {
    // The hand-over is set before start(), because a start with a stored account can hand over its
    // local copy at once, and a function set later would miss that list. Each list handed over
    // goes to both the reminders and the widget, so the two can be compared after the same step.
    explicit App(const QString& apiUrl)
        : settings(&preferences)
        , api(QUrl(apiUrl), &keychain)
        , reminders(&scheduler, &settings)
        , widget(&bridge, &settings)
        , root(&api, &settings) {
        store()->setHandOver([this](const QList<Todo>& todos) {
            reminders.sync(todos);
            widget.update(todos);
        });
        root.start();
        // The status stays Unknown until the start has looked into the keychain. Waiting here lets
        // a test call login() on an app that has settled.
        QTRY_VERIFY(auth()->status() != AuthProvider::AuthStatus::Unknown);
    }

    AuthProvider* auth() const { return root.authProvider(); }
    TodoProvider* store() const { return root.todoProvider(); }
    // A count that was never written reads as 0, just like a cleared one. A check for 0 therefore
    // tells something only after the same test has seen another count, such as 2.
    int widgetOpenCount() { return bridge.values.value(QStringLiteral("open_count")).value_or(0).toInt(); }
    // A set holds a task once even if it has several reminders, and it compares without regard to
    // order.
    QSet<int> remindedTasks() {
        QSet<int> tasks;
        for (const NotificationRequest& request : scheduler.pending())
            tasks.insert(request.taskId);
        return tasks;
    }

    // Members are built from top to bottom and several take pointers to earlier ones: the settings
    // to the preferences, the api to the keychain, the root to the api and the settings. Moving
    // one up would hand out a pointer to something not yet built. The root comes last and so is
    // destroyed first, while what it uses still exists.
    InMemorySecureStorage keychain;
    InMemoryKeyValueStore preferences;
    SettingsService settings;
    ApiClient api;
    InMemoryNotificationScheduler scheduler;
    NotificationService reminders;
    InMemoryWidgetBridge bridge;
    WidgetService widget;
    BrenuApp root;
};

} // namespace

// What the app holds for a signed-in account, across sign-out, sign-in, a missing network and a
// server that does not answer.
class SessionStateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void aSignOutLeavesNothingForTheNextAccount_data();
    void aSignOutLeavesNothingForTheNextAccount();
    void remindersAndWidgetFollowEveryGroup();
    void aStartWithoutNetworkStaysSignedInAndLoadsWhenTheServerReturns();
    void aStartFromTheDesktopKeychainIsSignedInWhenItReturns();
    void aKeptAccountWhoseSessionWasRevokedEndsAtSignIn();
    void aTickMadeWhileTheServerIsDownReachesItWhenItReturns();
    void aServerThatNeverAnswersFailsTheLoadAtItsDeadline();
    void aRefusedRenewalEndsTheSessionAndEmptiesTheStore();
    void aCopyThatCannotBeOpenedIsKeptInMemory();

private:
    // Shared by the tests that leave it running. A test that stops its server starts one of its
    // own, so the others are not disturbed.
    std::unique_ptr<TestServer> m_server;
    int m_accounts = 0;
    // The shared server keeps its accounts from test to test, and a test with data rows runs once
    // for each row, so a fixed name would be taken the second time. The counter is raised before
    // use: the first name is "session1", the next "session2".
    QString nextName() { return QStringLiteral("session%1").arg(++m_accounts); }
};

void SessionStateTest::initTestCase() {
    // When this check fails, Qt Test runs none of the test functions, so they do not each report
    // the same missing server.
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Another account would show up tasks left behind by the first. The same account would show up a
// remembered sync state, with which the server could answer that nothing has changed and the list
// would stay empty.
void SessionStateTest::aSignOutLeavesNothingForTheNextAccount_data() {
    QTest::addColumn<bool>("sameAccount");
    QTest::newRow("another account signs in") << false;
    QTest::newRow("the same account signs in again") << true;
}

// The list, the filters, the widget and the reminders are first brought into a state that differs
// from a fresh app, then checked after the sign-out, again after a late answer, and once more
// after the next sign-in.
void SessionStateTest::aSignOutLeavesNothingForTheNextAccount() {
    QFETCH(bool, sameAccount);
    Account first(*m_server, nextName());
    Account other(*m_server, nextName());
    // A reference, so that the rest of the test reads the same for both rows.
    const Account& second = sameAccount ? first : other;
    App app(m_server->apiUrl());

    resultOf(app.auth()->login(first.email, password));
    resultOf(app.store()->load());
    // The group and the Active filter are set so that the sign-out has something to reset; both
    // are compared with their starting values below.
    resultOf(app.store()->setCategoryFilter(first.groupId));
    app.store()->setFilter(TodoFilter::Active);
    QCOMPARE(sortedTitles(app.store()->todos()), QStringList{first.inGroup.title()});
    // The list shows one task while the widget counts two: the hand-over does not go through the
    // filters.
    QCOMPARE(app.widgetOpenCount(), 2);

    // The path is made from the account's id, so it has to be taken while the user is still signed
    // in.
    const QString localCopy = LocalStore::pathFor(QUrl(m_server->apiUrl()), app.auth()->user()->id());
    QVERIFY(QFile::exists(localCopy));

    // A load is on its way when the user signs out; its answer comes after.
    QCoro::Task<> late = app.store()->load();
    // A QCoro task runs at once up to its first wait, so the load is already under way here
    // although nobody has waited for it yet.
    resultOf(app.auth()->logout());
    QVERIFY2(!QFile::exists(localCopy), "the account's local copy stayed on the device after its sign-out");

    const TodoProvider* store = app.store();
    // The filtered and the unfiltered list are both checked, since a filter could hide a task that
    // stayed behind.
    QVERIFY(store->todos().isEmpty());
    QVERIFY(store->allTodos().isEmpty());
    QVERIFY(app.root.groupStore()->categories().isEmpty());
    QVERIFY(app.root.invitationStore()->invitations().isEmpty());
    QCOMPARE(store->categoryFilter(), std::nullopt);
    QCOMPARE(store->filter(), TodoFilter::All);
    QCOMPARE(app.widgetOpenCount(), 0);
    QVERIFY(app.remindedTasks().isEmpty());

    // A task can only be moved, not copied. Waiting for its end gives the late answer its chance
    // to fill the store, and the checks are then made a second time.
    resultOf(std::move(late));
    QVERIFY2(store->todos().isEmpty(), "an answer for the signed-out account was taken");
    QCOMPARE(app.widgetOpenCount(), 0);
    QVERIFY(app.remindedTasks().isEmpty());

    // Whoever signs in next starts from a full load: even the same account's unchanged lists
    // come back whole, and its reminders with them.
    resultOf(app.auth()->login(second.email, password));
    resultOf(app.store()->load());
    // Both tasks are expected, which also needs the filters reset: with the first account's group
    // still chosen, the task outside it would be missing.
    QCOMPARE(sortedTitles(store->todos()), sortedTitles({second.inGroup, second.outside}));
    QCOMPARE(app.widgetOpenCount(), 2);
    // The macro would split its arguments at the comma between the braces; the outer parentheses
    // hold the set together.
    QCOMPARE(app.remindedTasks(), (QSet<int>{second.inGroup.id(), second.outside.id()}));
}

// Compares three views of the same two tasks, the visible list, the reminders and the widget
// count, first with a group chosen and then after one task is ticked.
void SessionStateTest::remindersAndWidgetFollowEveryGroup() {
    Account account(*m_server, nextName());
    App app(m_server->apiUrl());
    resultOf(app.auth()->login(account.email, password));
    resultOf(app.store()->load());

    // Choosing a group narrows the list, never what reminds or what the widget shows.
    resultOf(app.store()->setCategoryFilter(account.groupId));
    QCOMPARE(sortedTitles(app.store()->todos()), QStringList{account.inGroup.title()});
    QCOMPARE(app.remindedTasks(), (QSet<int>{account.inGroup.id(), account.outside.id()}));
    QCOMPARE(app.widgetOpenCount(), 2);

    // A tick in the chosen group reaches both while the other group's task stays.
    const Todo inGroup = app.store()->todos().first();
    // The completed task loses its reminder and leaves the open count, which goes from 2 to 1.
    resultOf(app.store()->toggle(inGroup));
    QCOMPARE(app.remindedTasks(), QSet<int>{account.outside.id()});
    QCOMPARE(app.widgetOpenCount(), 1);
}

// A first app signs in and leaves tokens and a local copy behind. A second one then starts from
// these with the server stopped, and goes on when it is back. The server is the test's own because
// it is killed on the way.
void SessionStateTest::aStartWithoutNetworkStaysSignedInAndLoadsWhenTheServerReturns() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    // Kept so that the server can come back on the same port, where the second app's client still
    // looks for it.
    const quint16 port = server.port();
    Account account(server, nextName());

    // Lives outside the block, as a device's keychain outlives one run of the app.
    InMemorySecureStorage sharedKeychain;
    {
        // The first app is destroyed without a logout(), which would delete the local copy that
        // the second start depends on.
        App first(server.apiUrl());
        resultOf(first.auth()->login(account.email, password));
        resultOf(first.store()->load());
        // Besides the two tokens, the entry naming the current account is carried over, since the
        // local copy belongs to an account's id.
        const test::SessionEntries entries = test::resumedEntries(first.keychain, QUrl(server.apiUrl()));
        for (const QString& key : {entries.access, entries.refresh, entries.currentAccount}) {
            const std::optional<QString> token = resultOf(first.keychain.read(key));
            resultOf(sharedKeychain.write(key, *token));
        }
    }

    server.kill();
    // Has to be the address used before, port included, because both the keychain entries and the
    // local copy are looked up by it.
    const QString apiUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(port);
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    ApiClient api{QUrl(apiUrl), &sharedKeychain};
    BrenuApp root(&api, &settings);
    // Collects each list handed over, so the last one is what reminders would be planned from at
    // that moment.
    QList<QList<Todo>> handedOver;
    root.todoProvider()->setHandOver([&handedOver](const QList<Todo>& todos) { handedOver.append(todos); });
    root.start();
    QTRY_VERIFY(root.authProvider()->status() != AuthProvider::AuthStatus::Unknown);

    QCOMPARE(root.authProvider()->status(), AuthProvider::AuthStatus::Authenticated);
    QVERIFY(test::holdsAnyToken(sharedKeychain));
    // Under the account's own name, kept from the last time the service described it.
    QVERIFY(root.authProvider()->user().has_value());
    QCOMPARE(root.authProvider()->user()->email(), account.email);
    // The account's local copy shows at once, and keeps the reminders going without network.
    const QStringList stored = sortedTitles({account.inGroup, account.outside});
    QCOMPARE(sortedTitles(root.todoProvider()->todos()), stored);
    QVERIFY(!handedOver.isEmpty());
    QCOMPARE(sortedTitles(handedOver.last()), stored);
    // A load without a server still ends normally. The failure shows as offline(), with the tasks
    // left in place.
    resultOf(root.todoProvider()->load());
    QVERIFY(root.todoProvider()->offline());
    QVERIFY2(root.todoProvider()->error().isEmpty(), "no network is no error while the copy is shown");
    QCOMPARE(sortedTitles(root.todoProvider()->todos()), stored);

    // The client and the store go on unchanged; a plain load() is enough to leave the offline
    // state.
    QVERIFY2(server.startOnPort(port), qPrintable(server.errorString()));
    resultOf(root.todoProvider()->load());
    QVERIFY(!root.todoProvider()->offline());
    QCOMPARE(sortedTitles(root.todoProvider()->todos()), stored);
    QCOMPARE(sortedTitles(handedOver.last()), stored);
    QCOMPARE(root.authProvider()->user()->email(), account.email);
}

// The desktop's keychain answers over the bus, later than a start asks. The start waits that
// moment, so the window is first built on the stored list rather than on a spinner.
void SessionStateTest::aStartFromTheDesktopKeychainIsSignedInWhenItReturns() {
    // Without a session bus no keychain can answer, so the test is skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    Account account(*m_server, nextName());
    KeychainSecureStorage desktopKeychain(QStringLiteral("brenu-test-") + account.email);
    test::SessionEntries entries;
    {
        App first(m_server->apiUrl());
        resultOf(first.auth()->login(account.email, password));
        resultOf(first.store()->load());
        entries = test::resumedEntries(first.keychain, QUrl(m_server->apiUrl()));
        for (const QString& key : {entries.access, entries.refresh, entries.currentAccount}) {
            const std::optional<QString> token = resultOf(first.keychain.read(key));
            test::waitFor(desktopKeychain.write(key, *token));
        }
    }
    // The second app gets this same object, so an in-memory fallback would hand it the tokens as
    // well and the test would pass without a keychain being asked.
    QVERIFY2(!desktopKeychain.isInMemoryFallback(), "the keychain of the test session must answer");

    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    ApiClient api{QUrl(m_server->apiUrl()), &desktopKeychain};
    BrenuApp root(&api, &settings);
    root.todoProvider()->setHandOver([](const QList<Todo>&) {});
    root.start();
    // Compared at once, without retrying: the account and its list have to be there by the time
    // start() returns.
    QCOMPARE(root.authProvider()->status(), AuthProvider::AuthStatus::Authenticated);
    QCOMPARE(sortedTitles(root.todoProvider()->todos()), sortedTitles({account.inGroup, account.outside}));

    // Unlike the in-memory storage, these entries outlive the process, so the test takes its own
    // back out.
    for (const QString& key : {entries.access, entries.refresh, entries.currentAccount})
        test::waitFor(desktopKeychain.remove(key));
}

// The first app leaves a local copy behind, then a second starts with tokens that the server
// refuses. The stored list is shown first and taken away once the refusal arrives, but the file
// stays.
void SessionStateTest::aKeptAccountWhoseSessionWasRevokedEndsAtSignIn() {
    Account account(*m_server, nextName());
    // The path and the id are needed after the first app is gone, so they are declared outside its
    // block.
    QString localCopy;
    qint64 accountId = 0;
    {
        App first(m_server->apiUrl());
        resultOf(first.auth()->login(account.email, password));
        resultOf(first.store()->load());
        accountId = first.auth()->user()->id();
        localCopy = LocalStore::pathFor(QUrl(m_server->apiUrl()), accountId);
        // The entry holds the id as text: an account with id 7 is stored as "7".
        QCOMPARE(resultOf(first.keychain.read(session_keys::currentAccount(QUrl(m_server->apiUrl())))),
                 QString::number(accountId));
    }

    // Elsewhere every session of the account was ended; this device still holds its tokens.
    InMemorySecureStorage keychain;
    // Neither word is a token the server has issued, so it refuses the access token and the
    // renewal alike.
    test::plantSession(keychain, QUrl(m_server->apiUrl()), accountId, QStringLiteral("expired"),
                       QStringLiteral("revoked"));
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    ApiClient api{QUrl(m_server->apiUrl()), &keychain};
    BrenuApp root(&api, &settings);
    QList<QList<Todo>> handedOver;
    root.todoProvider()->setHandOver([&handedOver](const QList<Todo>& todos) { handedOver.append(todos); });
    root.start();

    // The stored list shows at once, before the service has been asked...
    QCOMPARE(root.authProvider()->status(), AuthProvider::AuthStatus::Authenticated);
    // Read without waiting, like the status before it, since a moment later the refusal may have
    // emptied both.
    QCOMPARE(root.authProvider()->user()->email(), account.email);
    QCOMPARE(sortedTitles(root.todoProvider()->todos()), sortedTitles({account.inGroup, account.outside}));
    // ...and goes when the service refuses the session: sign-in, nothing of the account left.
    QTRY_COMPARE(root.authProvider()->status(), AuthProvider::AuthStatus::Unauthenticated);
    QVERIFY(!root.authProvider()->user().has_value());
    QVERIFY(root.todoProvider()->todos().isEmpty());
    // An empty list is handed over too, which is what clears reminders and a widget fed from it.
    QVERIFY(handedOver.last().isEmpty());
    QVERIFY(!test::holdsAnyToken(keychain));
    QVERIFY(!keychain.contains(session_keys::currentAccount(QUrl(m_server->apiUrl()))));
    // Not the user's own sign-out: signed in again, the account finds any change still waiting.
    QVERIFY(QFile::exists(localCopy));
}

// Follows one change from the screen to the queue of waiting changes, through a load that fails,
// and on to the server. The test stops its own server, not the shared one.
void SessionStateTest::aTickMadeWhileTheServerIsDownReachesItWhenItReturns() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    const quint16 port = server.port();
    Account account(server, nextName());
    App app(server.apiUrl());
    resultOf(app.auth()->login(account.email, password));
    resultOf(app.store()->load());

    server.kill();
    const int id = account.outside.id();
    // Looks the task up afresh at each call, because a load or a toggle can replace the list and a
    // copy taken earlier would not change with it.
    const auto shown = [&app, id] {
        for (const Todo& todo : app.store()->todos()) {
            if (todo.id() == id)
                return todo;
        }
        return Todo();
    };
    const Todo before = shown();
    resultOf(app.store()->toggle(before));
    QVERIFY2(shown().completed(), "the tick must stay on screen");
    // It waits to be sent; no network is not a failure of the tick.
    QTRY_VERIFY(app.store()->offline());
    // One tick makes one waiting change. The same count after the next failed load shows that it
    // was neither dropped nor queued twice.
    QCOMPARE(app.store()->waitingChanges(), 1);
    QVERIFY(app.store()->unsavedError(id).isEmpty());

    // A poll while the server is still down keeps the tick.
    resultOf(app.store()->load());
    QVERIFY(shown().completed());
    QCOMPARE(app.store()->waitingChanges(), 1);

    QVERIFY2(server.startOnPort(port), qPrintable(server.errorString()));
    // A single load() both sends what is waiting and fetches the list, so nothing else is needed
    // after the server's return.
    resultOf(app.store()->load());
    QCOMPARE(app.store()->waitingChanges(), 0);
    QVERIFY(shown().completed());
    // Asked through the account's own client, so the answer comes from the server and not from the
    // app's copy. No group is given, as the ticked task lies outside the group.
    const QList<Todo> onServer = resultOf(account.service.fetchTodos(std::nullopt));
    const auto ticked =
        std::find_if(onServer.cbegin(), onServer.cend(), [id](const Todo& todo) { return todo.id() == id; });
    QVERIFY(ticked != onServer.cend());
    QVERIFY2(ticked->completed(), "the tick did not reach the server after it came back");
}

// The parts are put together by hand, because App starts its root in the constructor and leaves no
// moment to set a short deadline first.
void SessionStateTest::aServerThatNeverAnswersFailsTheLoadAtItsDeadline() {
    SilentServer silent;
    InMemorySecureStorage keychain;
    const QString token = QStringLiteral("any");
    test::plantSession(keychain, QUrl(silent.apiUrl()), 1, token, token);
    ApiClient api(QUrl(silent.apiUrl()), &keychain);
    api.setDeadline(300);
    // Takes the planted tokens into the client before the load asks for anything.
    resultOf(api.loadTokens());
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    // Keeps the copy off the disk, and starts it empty, so there is nothing stored to show in
    // place of the error.
    LocalStore copy(QString::fromLatin1(LocalStore::inMemory));
    SyncEngine engine(&api, &copy);
    TodoProvider store;
    store.setHandOver([](const QList<Todo>&) {});
    store.attachSync(&engine);

    bool finished = false;
    // The lambda object is gone at the end of this statement while its coroutine still waits.
    // Captures would go with it; parameters are kept in the coroutine's own frame, so both
    // pointers are passed in.
    [](TodoProvider* store, bool* finished) -> QCoro::Task<> {
        co_await store->load();
        *finished = true;
    }(&store, &finished);
    // Much longer than the load should take, so a slow machine does not fail the test, while a
    // load that never ends still does.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    // The server did receive a request, so the load ended on silence and not on a refused
    // connection.
    QVERIFY(silent.held() > 0);
    QVERIFY(!store.loading());
    QVERIFY(store.offline());
    // The offline start above reports no error because it has a stored list to show. Here there is
    // none, so the message is set.
    QCOMPARE(store.error(), QStringLiteral("Could not reach the server. Check your connection."));
}

// Here the session ends while the app is running, not at its start: the tokens are replaced under
// a signed-in app, and an ordinary load meets the refusal.
void SessionStateTest::aRefusedRenewalEndsTheSessionAndEmptiesTheStore() {
    Account account(*m_server, nextName());
    App app(m_server->apiUrl());
    resultOf(app.auth()->login(account.email, password));
    resultOf(app.store()->load());
    QVERIFY(!app.store()->todos().isEmpty());
    const QString localCopy = LocalStore::pathFor(QUrl(m_server->apiUrl()), app.auth()->user()->id());

    // Both tokens stop being any good: the service ends the session the next time it is asked.
    const QString expired = QStringLiteral("expired");
    const std::optional<QString> revoked = QStringLiteral("revoked");
    resultOf(app.api.saveTokens(expired, revoked));
    // The load itself ends normally. By then the sign-out it led to is complete, so the checks
    // below do not wait.
    resultOf(app.store()->load());
    QCOMPARE(app.auth()->status(), AuthProvider::AuthStatus::Unauthenticated);
    QVERIFY(app.store()->todos().isEmpty());
    QCOMPARE(app.widgetOpenCount(), 0);
    QVERIFY(!test::holdsAnyToken(app.keychain));
    // The user did not choose this: signed in again, the account finds any change still waiting.
    QVERIFY(QFile::exists(localCopy));
}

void SessionStateTest::aCopyThatCannotBeOpenedIsKeptInMemory() {
    Account account(*m_server, nextName());
    // The id is asked of the server, because the folder must be in place before the app signs in
    // and no app exists yet to name its user.
    const qint64 id = resultOf(AuthService(&account.client.api).me()).id();
    // A folder where the account's file belongs: SQLite cannot open it.
    const QString localCopy = LocalStore::pathFor(QUrl(m_server->apiUrl()), id);
    QVERIFY(QDir().mkpath(localCopy));
    // A failing check returns from the test early, and the guard removes the folder then too.
    // Being declared before the app, it runs after the app has been destroyed.
    const auto cleanUp = qScopeGuard([&] { QDir(localCopy).removeRecursively(); });
    App app(m_server->apiUrl());
    resultOf(app.auth()->login(account.email, password));
    QVERIFY(app.root.syncEngine());
    QVERIFY(app.root.syncEngine()->store()->isInMemory());
    // The provider reports the fallback as well as the store itself, so code that sees only the
    // provider can tell.
    QVERIFY(app.store()->copyInMemory());
    resultOf(app.store()->load());
    QCOMPARE(sortedTitles(app.store()->todos()), sortedTitles({account.inGroup, account.outside}));

    // Changes still go through the outbox, and reach the server.
    resultOf(app.store()->toggle(*app.store()->loadedTodo(account.outside.id())));
    resultOf(app.store()->load());
    QCOMPARE(app.store()->waitingChanges(), 0);
    // Fetched from the server, since the app's own list would show the tick even if it had not
    // been sent.
    QVERIFY(resultOf(account.service.fetchTodo(account.outside.id())).completed());
}

QTEST_MAIN(SessionStateTest)
#include "tst_session_state.moc"
