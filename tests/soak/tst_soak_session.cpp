// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_todo_service_fixture.h"
#include "app_under_test.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "services/net/todo_service.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// Resident memory of this process in kilobytes.
qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// The app left signed in over many access-token lifetimes with a fast poll: it never signs the
// user out, no load fails, no renewal is refused, and memory stays flat. Long, so it carries the
// CTest label "soak" and stays out of the default run (ctest -L soak runs it).
class TestSoakSession : public QObject {
    Q_OBJECT

private slots:
    void staysSignedInAndFlat();
};

void TestSoakSession::staysSignedInAndFlat() {
    registerBrenuQml();
    TestServer server({"--access-ttl", "2"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SignedInClient account(server, QStringLiteral("soak"));
    TodoService service(&account.api);
    for (int i = 0; i < 40; ++i)
        resultOf(service.createTodo([i] {
            NewTodo todo;
            todo.title = QStringLiteral("Task %1").arg(i);
            todo.dueDate = QDate::currentDate().addDays(i % 9 - 4);
            return todo;
        }()));

    AppUnderTest app(server.apiUrl(), &account.storage);
    QTRY_VERIFY(app.controller());
    TodoListController* controller = app.controller();
    TodoProvider* store = app.root->todoProvider();
    QTRY_COMPARE(store->todos().size(), 40);

    QStringList failures;
    QObject::connect(store, &TodoProvider::changed, store, [&] {
        if (!store->error().isEmpty() && !failures.contains(store->error()))
            failures.append(store->error());
    });
    int refusedRenewals = 0;
    auto* network = app.api.findChild<QNetworkAccessManager*>();
    QObject::connect(network, &QNetworkAccessManager::finished, network, [&](QNetworkReply* reply) {
        if (reply->request().url().path().endsWith(QLatin1String("/auth/token/refresh/")) &&
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            ++refusedRenewals;
    });
    QSignalSpy ticks(controller, &TodoListController::polled);
    controller->setPollIntervalMs(250);

    // Warm up over two lifetimes, then measure over ten more.
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 16, 60000);
    const qint64 memoryBefore = residentKb();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QTest::qWait(500);
        QCOMPARE(app.root->authProvider()->status(), AuthProvider::AuthStatus::Authenticated);
        QVERIFY(app.api.access() && app.api.refresh());
    }
    const qint64 memoryAfter = residentKb();
    controller->setPollIntervalMs(60 * 60 * 1000);

    QVERIFY2(ticks.size() >= 40, qPrintable(QString::number(ticks.size())));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QCOMPARE(refusedRenewals, 0);
    QVERIFY(app.sent(QStringLiteral("/auth/token/refresh/")) >= 8);
    QCOMPARE(store->todos().size(), 40);
    qDebug() << "Resident memory before and after (kB):" << memoryBefore << memoryAfter;
    QVERIFY2(memoryAfter - memoryBefore < 4 * 1024,
             qPrintable(QStringLiteral("grew by %1 kB").arg(memoryAfter - memoryBefore)));
}

QTEST_MAIN(TestSoakSession)
#include "tst_soak_session.moc"
