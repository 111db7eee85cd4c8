// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link_command.h"
#include "platform/app_activation.h"
#include "platform/completion_handoff.h"
#include "platform/ini_key_value_store.h"
#include "platform/keychain_secure_storage.h"
#include "platform/widget_channel.h"
#include "providers/todo_provider.h"
#include "services/net/auth_service.h"
#include "services/sync/local_accounts.h"
#include "session_entries.h"
#include "tst_todo_list_fixture.h"
#include "wait_for.h"

#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The widget's tick and brenu:// links end to end: the real `brenu` program started for them, the
// real keychain of the test session, the real server. The tick (`brenu --complete-task N`) completes
// with or without a running app; a link, which any web page can open, only ever opens the task.
class TestWidgetLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutTheAppTheTickCompletesAndRewritesTheFeed();
    void badTicksChangeNothing_data();
    void badTicksChangeNothing();
    void aRepeatingTaskMovesOnOnce();
    void aTickNamesItsAccount();
    void aLinkNamingItsServerOpensInThatAccount();
    void signedOutTheTickDoesNothing();
    void theRunningAppTakesTheTick();
    void theAppsBusNameHasOneOwner();
    void linksOnlyOpenTheTask_data();
    void linksOnlyOpenTheTask();
    void badLinksAreRefused_data();
    void badLinksAreRefused();
    void cleanupTestCase();

private:
    // The child's result: exitCode is -1 after a crash, and log holds standard output and standard
    // error together.
    struct Run {
        int exitCode = -1;
        QString log;
    };
    Run start(const QStringList& arguments);
    // Names no occurrence; tests with repeating tasks call start() with the longer argument list
    // instead.
    Run tick(const QString& taskId) { return start({QStringLiteral("--complete-task"), taskId}); }
    QString feedValue(const QString& key);
    void storeTokensInKeychain(const ApiClient& api);

    // Declared before the two clients built on it, so it is destroyed after them.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<SignedInClient> m_owner;
    std::unique_ptr<SignedInClient> m_stranger;
    QTemporaryDir m_config;
};

void TestWidgetLink::initTestCase() {
    // A skip here also skips the test functions, but cleanupTestCase still runs and has to cope
    // with the members left unset.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    // The feed file of the link's process and of this one: a throwaway config folder.
    QVERIFY(m_config.isValid());
    // Child processes inherit this environment, so it has to be set before the first start() for
    // both sides to use the same feed file.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_owner = std::make_unique<SignedInClient>(*m_server, QStringLiteral("olga"));
    m_stranger = std::make_unique<SignedInClient>(*m_server, QStringLiteral("sten"));
}

void TestWidgetLink::cleanupTestCase() {
    if (!m_owner)
        return;
    KeychainSecureStorage keychain;
    test::waitFor(test::forgetResumedSession(keychain, QUrl(m_server->apiUrl())));
}

TestWidgetLink::Run TestWidgetLink::start(const QStringList& arguments) {
    QProcess brenu;
    brenu.setProgram(QStringLiteral(BRENU_APP_PATH));
    brenu.setArguments(QStringList{QStringLiteral("--api-base"), m_server->baseUrl()} + arguments);
    brenu.setProcessChannelMode(QProcess::MergedChannels);
    brenu.start();
    // This process is the running app the link's process hands over to: it answers on the bus
    // while it waits. A blocking wait would leave the handover unanswered until it timed out.
    QEventLoop loop;
    QObject::connect(&brenu, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (brenu.state() != QProcess::NotRunning)
        loop.exec();
    if (brenu.state() != QProcess::NotRunning) {
        brenu.kill();
        brenu.waitForFinished();
    }
    return {brenu.exitStatus() == QProcess::NormalExit ? brenu.exitCode() : -1,
            QString::fromUtf8(brenu.readAll())};
}

// Opens the store anew on each call, after the child may have rewritten the file. A missing key
// gives an empty string, which reads as 0 where a caller turns it into a number.
QString TestWidgetLink::feedValue(const QString& key) {
    IniKeyValueStore feed(WidgetChannel::sharedStorePath(WidgetChannel::appGroupId()));
    return feed.value(key).value_or(QVariant()).toString();
}

void TestWidgetLink::storeTokensInKeychain(const ApiClient& api) {
    KeychainSecureStorage keychain;
    test::waitFor(
        test::keepSession(keychain, api.apiUrl(), *api.sessionAccount(), *api.access(), *api.refresh()));
    QVERIFY2(!keychain.isInMemoryFallback(), "the keychain of the test session must answer");
}

void TestWidgetLink::withoutTheAppTheTickCompletesAndRewritesTheFeed() {
    TodoService owner(&m_owner->api);
    const Todo rent = resultOf(owner.createTodo(newTask(QStringLiteral("Pay rent"))));
    // The second task makes the feed's change visible: two open tasks become one. The exact count
    // of 1 holds because this test is the first to create tasks for this account.
    resultOf(owner.createTodo(newTask(QStringLiteral("Fix bike"))));
    storeTokensInKeychain(m_owner->api);
    // Proves that no receiver is on the bus; otherwise the tick below could be handed over and
    // this test would not cover the program completing the task itself.
    QVERIFY(!CompletionHandoff::sendToRunningApp(1));

    const Run run = tick(QString::number(rent.id()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QVERIFY(serverCopy(owner, rent.id()).completed());
    // The ticked task has left the feed.
    QCOMPARE(feedValue(QStringLiteral("open_count")), QStringLiteral("1"));
    QCOMPARE(feedValue(QStringLiteral("group_0_item_0_title")), QStringLiteral("Fix bike"));

    // The tick only ever completes: a second tap leaves the task done.
    QCOMPARE(tick(QString::number(rent.id())).exitCode, 0);
    QVERIFY(serverCopy(owner, rent.id()).completed());
}

void TestWidgetLink::badTicksChangeNothing_data() {
    QTest::addColumn<QString>("taskId");
    QTest::addColumn<QString>("why");

    // STRANGER is a placeholder, because the real id exists only once the test body has created
    // the task. Well-formed ids expect "failed", while the three values that are not positive
    // numbers expect "ignored".
    QTest::newRow("another user's task") << "STRANGER"
                                         << "Widget tick failed: ";
    QTest::newRow("no such task") << "99999"
                                  << "Widget tick failed: ";
    QTest::newRow("not a number") << "abc"
                                  << "Widget tick ignored: ";
    QTest::newRow("negative") << "-4"
                              << "Widget tick ignored: ";
    QTest::newRow("empty") << ""
                           << "Widget tick ignored: ";
}

void TestWidgetLink::badTicksChangeNothing() {
    QFETCH(QString, taskId);
    QFETCH(QString, why);
    TodoService stranger(&m_stranger->api);
    const Todo theirs = resultOf(stranger.createTodo(newTask(QStringLiteral("Not yours"))));
    storeTokensInKeychain(m_owner->api);
    // Compared with itself rather than a fixed number, because the count depends on what earlier
    // tests left in the feed.
    const QString feedBefore = feedValue(QStringLiteral("open_count"));

    // Rows without the placeholder pass through replace() unchanged.
    const Run run = tick(taskId.replace(QStringLiteral("STRANGER"), QString::number(theirs.id())));
    QVERIFY2(run.log.contains(why), qPrintable(run.log));
    QVERIFY(!serverCopy(stranger, theirs.id()).completed());
    QCOMPARE(feedValue(QStringLiteral("open_count")), feedBefore);
}

// The widget's row names the occurrence of a repeating task it shows; a second tap on it, before the
// feed is rewritten, does not move the task on again.
// With several accounts signed in, the widget's tick names its account: the task is completed on
// that account's server with its own session, whichever account the service's start resumes; an
// account no longer signed in here ticks nothing.
void TestWidgetLink::aTickNamesItsAccount() {
    TodoService owner(&m_owner->api);
    TodoService stranger(&m_stranger->api);
    const Todo theirs = resultOf(stranger.createTodo(newTask(QStringLiteral("Stranger's chore"))));
    storeTokensInKeychain(m_owner->api);
    storeTokensInKeychain(m_stranger->api);
    // The service's start resumes the owner: the stranger's session is only one of two kept.
    storeTokensInKeychain(m_owner->api);
    const User strangerUser = resultOf(AuthService(&m_stranger->api).me());
    const local_accounts::SignedInAccount strangerAccount{QUrl(m_server->apiUrl()), strangerUser.id()};
    local_accounts::addSignedIn(strangerAccount);
    const auto forget = qScopeGuard([&] { local_accounts::removeSignedIn(strangerAccount); });

    const Run gone = start({QStringLiteral("--complete-task"), QString::number(theirs.id()),
                            QStringLiteral("--account"), QStringLiteral("http://127.0.0.1:1/api 5")});
    QCOMPARE(gone.exitCode, 1);
    QVERIFY2(gone.log.contains(QStringLiteral("its account is not signed in here")), qPrintable(gone.log));
    QVERIFY(!serverCopy(stranger, theirs.id()).completed());

    const Run run = start({QStringLiteral("--complete-task"), QString::number(theirs.id()),
                           QStringLiteral("--account"), local_accounts::keyOf(strangerAccount)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QTRY_VERIFY(serverCopy(stranger, theirs.id()).completed());
}

// The widget's row names the occurrence of a repeating task it shows; a second tap on it, before the
// feed is rewritten, does not move the task on again.
void TestWidgetLink::aRepeatingTaskMovesOnOnce() {
    TodoService owner(&m_owner->api);
    NewTodo values = newTask(QStringLiteral("Water the plants"), QDate(2031, 1, 6));
    // Weekly from 2031-01-06, so one completion moves the due date to 2031-01-13 and a wrongly
    // counted second one would make it 2031-01-20.
    values.recurrence = QStringLiteral("FREQ=WEEKLY");
    const Todo plants = resultOf(owner.createTodo(values));
    storeTokensInKeychain(m_owner->api);
    const QString id = QString::number(plants.id());
    // Used unchanged for both taps: the second still names 6 January although the task is by then
    // due on the 13th.
    const QStringList tap{QStringLiteral("--complete-task"), id, QStringLiteral("--occurrence"),
                          QStringLiteral("2031-01-06")};

    const Run first = start(tap);
    QVERIFY2(first.exitCode == 0, qPrintable(first.log));
    QCOMPARE(serverCopy(owner, plants.id()).dueDate(), QDate(2031, 1, 13));
    // The rewritten feed names the next occurrence for the next tap.
    QString shown;
    // Searches by title because other tests' tasks share the account, so the row's position is not
    // fixed. If the count is missing or the title is not found, shown stays empty and the
    // comparison fails.
    for (int j = 0; j < feedValue(QStringLiteral("group_0_count")).toInt(); ++j) {
        if (feedValue(QStringLiteral("group_0_item_%1_title").arg(j)) == u"Water the plants")
            shown = feedValue(QStringLiteral("group_0_item_%1_occurrence").arg(j));
    }
    QCOMPARE(shown, QStringLiteral("2031-01-13"));

    const Run again = start(tap);
    // The stale tap still counts as success; only the task's state shows that it changed nothing.
    QVERIFY2(again.exitCode == 0, qPrintable(again.log));
    const Todo after = serverCopy(owner, plants.id());
    QCOMPARE(after.dueDate(), QDate(2031, 1, 13));
    QVERIFY(!after.completed());
    // One completion after two taps; the due date alone would not show a second entry in the
    // history.
    QCOMPARE(after.completions().size(), 1);

    const Run nonsense = start(
        {QStringLiteral("--complete-task"), id, QStringLiteral("--occurrence"), QStringLiteral("soon")});
    QVERIFY2(nonsense.log.contains(QStringLiteral("Widget tick ignored: soon is not a date")),
             qPrintable(nonsense.log));
    QCOMPARE(serverCopy(owner, plants.id()).dueDate(), QDate(2031, 1, 13));
}

void TestWidgetLink::signedOutTheTickDoesNothing() {
    TodoService owner(&m_owner->api);
    const Todo task = resultOf(owner.createTodo(newTask(QStringLiteral("Signed out"))));
    KeychainSecureStorage keychain;
    test::waitFor(test::forgetResumedSession(keychain, QUrl(m_server->apiUrl())));

    const Run run = tick(QString::number(task.id()));
    QVERIFY2(run.log.contains(QStringLiteral("Widget tick ignored: nobody is signed in")),
             qPrintable(run.log));
    QVERIFY(!serverCopy(owner, task.id()).completed());
}

void TestWidgetLink::theRunningAppTakesTheTick() {
    SignedInClient account(*m_server, QStringLiteral("rune"));
    TodoService todos(&account.api);
    const Todo task = resultOf(todos.createTodo(newTask(QStringLiteral("Mow the lawn"))));
    // The keychain holds nobody: only the running app, signed in, can make the tick.
    KeychainSecureStorage keychain;
    test::waitFor(test::forgetResumedSession(keychain, QUrl(m_server->apiUrl())));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    AppActivation running;
    QVERIFY(running.registerOnBus());
    const std::unique_ptr<CompletionReceiver> ticks = listenForCompletions(
        &app.api, app.root->todoProvider(), [&app] { return app.root->shownAccountKey(); });
    QVERIFY(ticks);
    QTRY_VERIFY(app.find(tileName(task.id())));

    const Run run = tick(QString::number(task.id()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QTRY_VERIFY(serverCopy(todos, task.id()).completed());
    // The app's list shows the tick without waiting for its poll.
    QTRY_VERIFY(!app.root->todoProvider()->todos().isEmpty() &&
                app.root->todoProvider()->todos().first().completed());
    QCOMPARE(app.sent(QStringLiteral("/todos/%1/").arg(task.id())), 1);

    // The occurrence travels with the handoff: two taps on one occurrence move the task on once.
    NewTodo values = newTask(QStringLiteral("Take out the bins"), QDate(2031, 1, 6));
    values.recurrence = QStringLiteral("FREQ=WEEKLY");
    const Todo bins = resultOf(todos.createTodo(values));
    const QStringList tap{QStringLiteral("--complete-task"), QString::number(bins.id()),
                          QStringLiteral("--occurrence"), QStringLiteral("2031-01-06")};
    for (int i = 0; i < 2; ++i) {
        const Run tapped = start(tap);
        QVERIFY2(tapped.exitCode == 0, qPrintable(tapped.log));
        QTRY_COMPARE(app.sent(QStringLiteral("/todos/%1/").arg(bins.id())), i + 1);
    }
    QCOMPARE(serverCopy(todos, bins.id()).dueDate(), QDate(2031, 1, 13));
    QCOMPARE(serverCopy(todos, bins.id()).completions().size(), 1);
}

void TestWidgetLink::theAppsBusNameHasOneOwner() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.interface();
    CompletionReceiver ticks;
    QVERIFY(ticks.listen());
    // The tick receiver alone claims nothing.
    QVERIFY(!names->isServiceRegistered(AppActivation::serviceName).value());
    {
        AppActivation first;
        QVERIFY(first.registerOnBus(bus));
        // baseService() is the connection's unique bus name, so this shows that the name belongs
        // to this very connection.
        QCOMPARE(names->serviceOwner(AppActivation::serviceName).value(), bus.baseService());
        // A second app, on a connection of its own, finds the name taken.
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second app"));
        {
            // Bus names are owned per connection, so a rival needs a separate one to be turned
            // away. The inner scope destroys it before its connection is closed.
            AppActivation second;
            QVERIFY(!second.registerOnBus(other));
        }
        // Checked again after the rival is gone: its destruction must not release a name it never
        // owned.
        QCOMPARE(names->serviceOwner(AppActivation::serviceName).value(), bus.baseService());
        QDBusConnection::disconnectFromBus(QStringLiteral("second app"));
    }
    // Closing the app frees the name while the receiver object is still there.
    QTRY_VERIFY(!names->isServiceRegistered(AppActivation::serviceName).value());
}

void TestWidgetLink::linksOnlyOpenTheTask_data() {
    QTest::addColumn<QString>("link");
    // Even the toggle action must leave the task open and merely show it, just like open.
    QTest::newRow("the old tick link") << "brenu://toggle?id=ID";
    QTest::newRow("open") << "brenu://open?id=ID";
}

void TestWidgetLink::linksOnlyOpenTheTask() {
    QFETCH(QString, link);
    TodoService owner(&m_owner->api);
    const Todo task = resultOf(owner.createTodo(newTask(QStringLiteral("Leave me open"))));
    // Signed in, so a link that could tick would.
    storeTokensInKeychain(m_owner->api);
    // The running app, as far as opening goes.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only the activation object is registered, without a completion receiver, and pendingTask()
    // records what the link asked to open.
    AppActivation running;
    QVERIFY(running.registerOnBus(bus));

    const Run run = start({link.replace(QStringLiteral("ID"), QString::number(task.id()))});
    bus.unregisterObject(AppActivation::objectPath);
    bus.unregisterService(AppActivation::serviceName);
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    // The child's request may still be queued when start() returns, so this check runs the event
    // loop until it has been handled.
    QTRY_COMPARE(running.pendingTask(), task.id());
    QVERIFY(!serverCopy(owner, task.id()).completed());
}

// A link may name its server: the task opens in the account signed in here on that server, and a
// link to a server no account here is signed in to opens nothing.
void TestWidgetLink::aLinkNamingItsServerOpensInThatAccount() {
    TodoService owner(&m_owner->api);
    const Todo task = resultOf(owner.createTodo(newTask(QStringLiteral("Open me there"))));
    storeTokensInKeychain(m_owner->api);
    const User user = resultOf(AuthService(&m_owner->api).me());
    const local_accounts::SignedInAccount account{QUrl(m_server->apiUrl()), user.id()};
    local_accounts::addSignedIn(account);
    const auto forget = qScopeGuard([&] { local_accounts::removeSignedIn(account); });
    QDBusConnection bus = QDBusConnection::sessionBus();
    AppActivation running;
    QStringList chosen;
    running.setAccountChooser([&chosen](const QString& key) {
        chosen.append(key);
        return true;
    });
    QVERIFY(running.registerOnBus(bus));

    const QString server = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
    const Run elsewhere =
        start({QStringLiteral("brenu://open?id=%1&server=todo.example.org").arg(task.id())});
    QCOMPARE(elsewhere.exitCode, 1);
    QVERIFY2(elsewhere.log.contains(QStringLiteral("no account is signed in here to todo.example.org")),
             qPrintable(elsewhere.log));
    const Run run = start({QStringLiteral("brenu://open?id=%1&server=%2").arg(task.id()).arg(server)});
    bus.unregisterObject(AppActivation::objectPath);
    bus.unregisterService(AppActivation::serviceName);
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QTRY_COMPARE(running.pendingTask(), task.id());
    QCOMPARE(chosen, QStringList{local_accounts::keyOf(account)});
    QVERIFY(!serverCopy(owner, task.id()).completed());
}

void TestWidgetLink::badLinksAreRefused_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("why");
    QTest::newRow("not a number") << "brenu://open?id=abc"
                                  << "Link ignored: the task id abc is not a task number";
    // Zero parses as a number but is no task id, so it is refused with the same message as abc.
    QTest::newRow("zero") << "brenu://toggle?id=0"
                          << "Link ignored: the task id 0 is not a task number";
    QTest::newRow("missing id") << "brenu://open"
                                << "Link ignored: no task id";
    // The id is well formed here, so the refusal can only come from the action.
    QTest::newRow("another action") << "brenu://delete?id=4"
                                    << "Link ignored: not a task link";
}

void TestWidgetLink::badLinksAreRefused() {
    QFETCH(QString, link);
    QFETCH(QString, why);
    const Run run = start({link});
    // Refused links exit with 1, unlike the accepted links above, which exit with 0. Neither
    // tokens nor a running app are set up for this.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.log.contains(why), qPrintable(run.log));
}

QTEST_MAIN(TestWidgetLink)
#include "tst_widget_link.moc"
