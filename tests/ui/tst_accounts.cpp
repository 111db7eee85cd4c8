// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app_under_test.h"
#include "platform/app_activation.h"
#include "platform/pending_reminder_file.h"
#include "providers/account_switcher.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "services/net/auth_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_accounts.h"
#include "services/sync/local_store.h"
#include "session_entries.h"
#include "test_server.h"

#include "wait_for.h"

#include <QDBusConnection>
#include <QFile>
#include <QTest>

// Several accounts on two servers in one app: added from the account menu, switched with the
// menu and Ctrl+1..9, kept over a restart, and signed out one at a time.
class TestAccounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoServersTwoAccountsSwitchedAndSignedOutOneAtATime();

private:
    // A fresh account on `server` with one task of its own.
    static void makeAccount(const TestServer& server, const QString& name, const QString& task);
    static QStringList titles(const AppUnderTest& app);
    // "title|body" of every reminder waiting to be shown, sorted.
    static QStringList reminderTitles() {
        QStringList shown;
        for (const NotificationRequest& request : PendingReminderFile().read())
            shown.append(request.title + QLatin1Char('|') + request.body);
        shown.sort();
        return shown;
    }
    static void retype(AppUnderTest& app, QQuickItem* field, const QString& text) {
        field->forceActiveFocus();
        app.press(Qt::Key_A, Qt::ControlModifier);
        app.type(field, text);
    }
    static void signIn(AppUnderTest& app, const QString& server, const QString& name);

    std::unique_ptr<TestServer> m_first;
    std::unique_ptr<TestServer> m_second;
};

namespace {
const QString password = QStringLiteral("a long password");
}

void TestAccounts::initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    registerBrenuQml();
    m_first = std::make_unique<TestServer>();
    m_second = std::make_unique<TestServer>();
    QVERIFY2(m_first->isRunning() && m_second->isRunning(),
             qPrintable(m_first->errorString() + m_second->errorString()));
    makeAccount(*m_first, QStringLiteral("ana"), QStringLiteral("Ana's task"));
    makeAccount(*m_second, QStringLiteral("ben"), QStringLiteral("Ben's task"));
}

void TestAccounts::makeAccount(const TestServer& server, const QString& name, const QString& task) {
    InMemorySecureStorage storage;
    ApiClient api(QUrl(server.apiUrl()), &storage);
    test::waitFor(
        AuthService(&api).registerAccount(name + QStringLiteral("@example.com"), name, password, name));
    NewTodo todo;
    todo.title = task;
    // Due tomorrow at ten: a due notice to remind of it.
    todo.dueDate = QDate::currentDate().addDays(1);
    todo.dueTime = QStringLiteral("10:00");
    test::waitFor(TodoService(&api).createTodo(todo));
}

QStringList TestAccounts::titles(const AppUnderTest& app) {
    QStringList shown;
    for (const Todo& todo : app.root->todoProvider()->todos())
        shown.append(todo.title());
    return shown;
}

void TestAccounts::signIn(AppUnderTest& app, const QString& server, const QString& name) {
    QTRY_VERIFY(app.find("loginScreen"));
    retype(app, app.find("loginServerField"), server);
    app.type(app.find("loginAccountField"), name);
    app.type(app.find("loginPasswordField"), password);
    app.press(Qt::Key_Return);
}

void TestAccounts::twoServersTwoAccountsSwitchedAndSignedOutOneAtATime() {
    InMemorySecureStorage keychain;
    {
        AppUnderTest app(m_first->apiUrl(), &keychain);
        // Nobody has signed in on this computer yet.
        QTRY_VERIFY(app.find("loginScreen"));
        QCOMPARE(textOf(app.find("signInHeading")), QStringLiteral("Sign in to brenu"));
        signIn(app, m_first->baseUrl(), QStringLiteral("ana"));
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ana's task")});
        AccountSwitcher* accounts = app.root->accountSwitcher();
        QCOMPARE(accounts->count(), 1);

        // Add account, from the side panel: the sign-in screen, with the way back.
        app.click(app.find("panelAccounts"));
        QTRY_VERIFY(app.find("addAccount"));
        app.click(app.find("addAccount"));
        QTRY_VERIFY(app.find("loginScreen"));
        QVERIFY(app.find("cancelAddAccount")->isVisible());
        app.screenshot(QStringLiteral("accounts-add"));
        QVERIFY(titles(app).isEmpty());
        app.click(app.find("cancelAddAccount"));
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ana's task")});
        QCOMPARE(accounts->count(), 1);

        app.click(app.find("panelAccounts"));
        QTRY_VERIFY(app.find("addAccount"));
        app.click(app.find("addAccount"));
        signIn(app, m_second->baseUrl(), QStringLiteral("ben"));
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ben's task")});
        QCOMPARE(app.api.apiUrl(), QUrl(m_second->apiUrl()));
        QCOMPARE(accounts->count(), 2);
        // Both accounts' reminders, each naming its account.
        QTRY_COMPARE(reminderTitles(), (QStringList{"Task due · ana@example.com|Ana's task",
                                                    "Task due · ben@example.com|Ben's task"}));

        // Ctrl+1 and Ctrl+2, in the order the accounts were added; each its own list and session.
        app.press(Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ana's task")});
        QCOMPARE(app.api.apiUrl(), QUrl(m_first->apiUrl()));
        QCOMPARE(app.root->authProvider()->user()->username(), QStringLiteral("ana"));
        app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ben's task")});
        QCOMPARE(app.root->authProvider()->user()->username(), QStringLiteral("ben"));

        // The menu names each account with its server; the shown one is ticked.
        app.click(app.find("panelAccounts"));
        QTRY_VERIFY(app.find("switchAccount0"));
        QCOMPARE(app.find("switchAccount0")->property("checked").toBool(), false);
        QCOMPARE(app.find("switchAccount1")->property("checked").toBool(), true);
        QVERIFY(app.findByAccessibleName(QStringLiteral("ana, %1").arg(m_first->baseUrl())));
        app.screenshot(QStringLiteral("accounts-menu"));
        app.click(app.find("switchAccount0"));
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ana's task")});

        // A clicked reminder of Ben's shows his account and his task, though Ana's has the same
        // number; one of an account no longer signed in opens nothing.
        const QList<local_accounts::SignedInAccount> both = local_accounts::signedInAccounts();
        QCOMPARE(both.size(), 2);
        const Todo anasTask = app.root->todoProvider()->todos().first();
        AppActivation::instance().OpenAccountTask(QStringLiteral("https://gone.example.org/api 1"),
                                                  anasTask.id());
        QCOMPARE(AppActivation::instance().pendingTask(), 0);
        QCOMPARE(app.root->authProvider()->user()->username(), QStringLiteral("ana"));
        AppActivation::instance().OpenAccountTask(local_accounts::keyOf(both.at(1)), anasTask.id());
        QTRY_VERIFY(app.find("detailPanel"));
        QCOMPARE(textOf(AppUnderTest::findIn(app.find("detailPanel"), QStringLiteral("detailTitle"))),
                 QStringLiteral("Ben's task"));
        QCOMPARE(app.root->authProvider()->user()->username(), QStringLiteral("ben"));
        app.press(Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(titles(app), QStringList{QStringLiteral("Ana's task")});
    }

    // A restart: both accounts still signed in from the keychain, the server's last one shown.
    AppUnderTest again(m_first->apiUrl(), &keychain);
    QTRY_COMPARE(titles(again), QStringList{QStringLiteral("Ana's task")});
    QCOMPARE(again.sent(QStringLiteral("/auth/token/")), 0);
    AccountSwitcher* accounts = again.root->accountSwitcher();
    QTRY_COMPARE(accounts->count(), 2);
    again.press(Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(titles(again), QStringList{QStringLiteral("Ben's task")});
    const qint64 benId = again.root->authProvider()->user()->id();
    QVERIFY(QFile::exists(LocalStore::pathFor(QUrl(m_second->apiUrl()), benId)));

    // Signing out of ben leaves ana: her session, her copy, her list.
    again.click(again.find("panelLogout"));
    QTRY_VERIFY(again.find("confirmMessage"));
    QVERIFY(textOf(again.find("confirmMessage"))
                .endsWith(QStringLiteral(" Your other accounts stay signed in.")));
    again.click(again.find("confirmAction"));
    QTRY_COMPARE(titles(again), QStringList{QStringLiteral("Ana's task")});
    QCOMPARE(again.root->authProvider()->status(), AuthProvider::AuthStatus::Authenticated);
    QCOMPARE(again.root->authProvider()->user()->username(), QStringLiteral("ana"));
    QCOMPARE(accounts->count(), 1);
    QVERIFY(!QFile::exists(LocalStore::pathFor(QUrl(m_second->apiUrl()), benId)));
    QVERIFY(!keychain.contains(session_keys::access(QUrl(m_second->apiUrl()), benId)));
    const qint64 anaId = again.root->authProvider()->user()->id();
    QVERIFY(keychain.contains(session_keys::access(QUrl(m_first->apiUrl()), anaId)));
    // Ben's reminders went with him; Ana's stay, no longer naming her.
    QTRY_COMPARE(reminderTitles(), QStringList{"Task due|Ana's task"});

    // And out of ana, the last one: the sign-in screen, nothing left signed in.
    again.click(again.find("panelLogout"));
    QTRY_VERIFY(again.find("confirmAction"));
    QVERIFY(!textOf(again.find("confirmMessage")).contains(QLatin1String("other accounts")));
    again.click(again.find("confirmAction"));
    QTRY_VERIFY(again.find("loginScreen"));
    QCOMPARE(accounts->count(), 0);
    QVERIFY(!test::holdsAnyToken(keychain));
    QVERIFY(!again.find("cancelAddAccount"));
    QCOMPARE(textOf(again.find("signInHeading")), QStringLiteral("Welcome back"));
}

QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
