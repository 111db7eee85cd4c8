#include "link_command.h"
#include "platform/ini_key_value_store.h"
#include "platform/keychain_secure_storage.h"
#include "platform/link_handoff.h"
#include "platform/widget_channel.h"
#include "providers/todo_provider.h"
#include "tst_todo_list_fixture.h"
#include "wait_for.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// brenu://toggle?id=N end to end: the real `brenu` program started for the link, the real keychain
// of the test session, the real server; once with no app running and once with one.
class TestWidgetLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutTheAppTheLinkCompletesAndRewritesTheFeed();
    void badLinksChangeNothing_data();
    void badLinksChangeNothing();
    void signedOutTheLinkDoesNothing();
    void theRunningAppTakesTheLink();
    void cleanupTestCase();

private:
    struct Run {
        int exitCode = -1;
        QString log;
    };
    Run openLink(const QString& link);
    QString feedValue(const QString& key);
    void storeTokensInKeychain(const ApiClient& api);

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<SignedInClient> m_owner;
    std::unique_ptr<SignedInClient> m_stranger;
    QTemporaryDir m_config;
};

void TestWidgetLink::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    // The feed file of the link's process and of this one: a throwaway config folder.
    QVERIFY(m_config.isValid());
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
    test::waitFor(keychain.remove(QStringLiteral("brenu_access")));
    test::waitFor(keychain.remove(QStringLiteral("brenu_refresh")));
}

TestWidgetLink::Run TestWidgetLink::openLink(const QString& link) {
    QProcess brenu;
    brenu.setProgram(QStringLiteral(BRENU_APP_PATH));
    brenu.setArguments({QStringLiteral("--api-base"), m_server->baseUrl(), link});
    brenu.setProcessChannelMode(QProcess::MergedChannels);
    brenu.start();
    if (!brenu.waitForFinished(60000))
        brenu.kill();
    return {brenu.exitStatus() == QProcess::NormalExit ? brenu.exitCode() : -1,
            QString::fromUtf8(brenu.readAll())};
}

QString TestWidgetLink::feedValue(const QString& key) {
    IniKeyValueStore feed(WidgetChannel::sharedStorePath(WidgetChannel::appGroupId()));
    return feed.value(key).value_or(QVariant()).toString();
}

void TestWidgetLink::storeTokensInKeychain(const ApiClient& api) {
    KeychainSecureStorage keychain;
    test::waitFor(keychain.write(QStringLiteral("brenu_access"), *api.access()));
    test::waitFor(keychain.write(QStringLiteral("brenu_refresh"), *api.refresh()));
    QVERIFY2(!keychain.isInMemoryFallback(), "the keychain of the test session must answer");
}

void TestWidgetLink::withoutTheAppTheLinkCompletesAndRewritesTheFeed() {
    TodoService owner(&m_owner->api);
    const Todo rent = resultOf(owner.createTodo(newTask(QStringLiteral("Pay rent"))));
    resultOf(owner.createTodo(newTask(QStringLiteral("Fix bike"))));
    storeTokensInKeychain(m_owner->api);
    QVERIFY(!LinkHandoff::sendToRunningApp(QUrl(QStringLiteral("brenu://toggle?id=1"))));

    const Run run = openLink(QStringLiteral("brenu://toggle?id=%1").arg(rent.id()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QVERIFY(serverCopy(owner, rent.id()).completed());
    // The ticked task has left the feed.
    QCOMPARE(feedValue(QStringLiteral("open_count")), QStringLiteral("1"));
    QCOMPARE(feedValue(QStringLiteral("group_0_item_0_title")), QStringLiteral("Fix bike"));

    // The link only ever completes: a second tap leaves the task done.
    QCOMPARE(openLink(QStringLiteral("brenu://toggle?id=%1").arg(rent.id())).exitCode, 0);
    QVERIFY(serverCopy(owner, rent.id()).completed());
}

void TestWidgetLink::badLinksChangeNothing_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("why");

    QTest::newRow("another user's task") << "brenu://toggle?id=STRANGER"
                                         << "Widget toggle failed: ";
    QTest::newRow("no such task") << "brenu://toggle?id=99999"
                                  << "Widget toggle failed: ";
    QTest::newRow("not a number") << "brenu://toggle?id=abc"
                                  << "Widget link ignored: ";
    QTest::newRow("negative") << "brenu://toggle?id=-4"
                              << "Widget link ignored: ";
    QTest::newRow("missing id") << "brenu://toggle"
                                << "Widget link ignored: ";
    QTest::newRow("other host") << "brenu://delete?id=STRANGER"
                                << "Widget link ignored: ";
}

void TestWidgetLink::badLinksChangeNothing() {
    QFETCH(QString, link);
    QFETCH(QString, why);
    TodoService stranger(&m_stranger->api);
    const Todo theirs = resultOf(stranger.createTodo(newTask(QStringLiteral("Not yours"))));
    storeTokensInKeychain(m_owner->api);
    const QString feedBefore = feedValue(QStringLiteral("open_count"));

    const Run run = openLink(link.replace(QStringLiteral("STRANGER"), QString::number(theirs.id())));
    QVERIFY2(run.log.contains(why), qPrintable(run.log));
    QVERIFY(!serverCopy(stranger, theirs.id()).completed());
    QCOMPARE(feedValue(QStringLiteral("open_count")), feedBefore);
}

void TestWidgetLink::signedOutTheLinkDoesNothing() {
    TodoService owner(&m_owner->api);
    const Todo task = resultOf(owner.createTodo(newTask(QStringLiteral("Signed out"))));
    KeychainSecureStorage keychain;
    test::waitFor(keychain.remove(QStringLiteral("brenu_access")));
    test::waitFor(keychain.remove(QStringLiteral("brenu_refresh")));

    const Run run = openLink(QStringLiteral("brenu://toggle?id=%1").arg(task.id()));
    QVERIFY2(run.log.contains(QStringLiteral("Widget link ignored: nobody is signed in")),
             qPrintable(run.log));
    QVERIFY(!serverCopy(owner, task.id()).completed());
}

void TestWidgetLink::theRunningAppTakesTheLink() {
    SignedInClient account(*m_server, QStringLiteral("rune"));
    TodoService todos(&account.api);
    const Todo task = resultOf(todos.createTodo(newTask(QStringLiteral("Mow the lawn"))));
    // The keychain holds nobody: only the running app, signed in, can act on the link.
    KeychainSecureStorage keychain;
    test::waitFor(keychain.remove(QStringLiteral("brenu_access")));
    test::waitFor(keychain.remove(QStringLiteral("brenu_refresh")));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    const std::unique_ptr<LinkReceiver> links = listenForLinks(&app.api, app.root->todoProvider());
    QVERIFY(links);
    QTRY_VERIFY(app.find(tileName(task.id())));

    const Run run = openLink(QStringLiteral("brenu://toggle?id=%1").arg(task.id()));
    QVERIFY2(run.exitCode == 0, qPrintable(run.log));
    QTRY_VERIFY(serverCopy(todos, task.id()).completed());
    // The app's list shows the tick without waiting for its poll.
    QTRY_VERIFY(!app.root->todoProvider()->todos().isEmpty() &&
                app.root->todoProvider()->todos().first().completed());
    QCOMPARE(app.sent(QStringLiteral("/todos/%1/").arg(task.id())), 1);
}

QTEST_MAIN(TestWidgetLink)
#include "tst_widget_link.moc"
