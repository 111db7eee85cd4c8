// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/keychain_secure_storage.h"
#include "providers/auth_provider.h"
#include "services/net/api_client.h"
#include "test_server.h"

#include "wait_for.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Global because qInstallMessageHandler takes a plain function pointer, which cannot carry state
// of its own.
QStringList g_debugLines;

void collectDebugLines(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_debugLines.append(message);
}

} // namespace

// Without any reachable keychain the session lives in memory for the run, the log says so once,
// and nothing is written to disk.
class TestSecureStorageFallback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsTokensInMemoryOnly();
    void theUserIsToldOnceAtSignIn();

private:
    QTemporaryDir m_home;
};

void TestSecureStorageFallback::initTestCase() {
    // A bus address that leads nowhere: the D-Bus connection is made on first use, after this.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brenu-test-bus");
    // Files that follow HOME or the XDG folders land in this temporary directory, where the scan
    // for stored tokens looks.
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
}

void TestSecureStorageFallback::keepsTokensInMemoryOnly() {
    qInstallMessageHandler(collectDebugLines);
    KeychainSecureStorage storage(QStringLiteral("brenu-fallback-test"));
    QCOMPARE(test::waitFor(storage.read(QStringLiteral("brenu_access"))), std::nullopt);
    test::waitFor(storage.write(QStringLiteral("brenu_access"), QStringLiteral("secret-access")));
    test::waitFor(storage.write(QStringLiteral("brenu_refresh"), QStringLiteral("secret-refresh")));
    QCOMPARE(test::waitFor(storage.read(QStringLiteral("brenu_access"))), QStringLiteral("secret-access"));
    test::waitFor(storage.remove(QStringLiteral("brenu_access")));
    QCOMPARE(test::waitFor(storage.read(QStringLiteral("brenu_access"))), std::nullopt);
    QCOMPARE(test::waitFor(storage.read(QStringLiteral("brenu_refresh"))), QStringLiteral("secret-refresh"));
    // Puts Qt's default handler back, so later messages are printed again and no longer gathered.
    qInstallMessageHandler(nullptr);

    QVERIFY(storage.isInMemoryFallback());
    const QStringList notices = g_debugLines.filter(QStringLiteral("Secure storage unavailable"));
    // Seven storage calls ran above, and together they may log the notice just once.
    QCOMPARE(notices.size(), 1);
    for (const QString& line : std::as_const(g_debugLines))
        QVERIFY2(!line.contains(QLatin1String("secret-")), "a token reached the log");

    // Nothing in the clear anywhere under the home folder.
    QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Both stored values begin with "secret-", so one search covers them. An empty folder passes;
    // a file that exists must open, or its content would go unchecked.
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("secret-"), qPrintable(file.fileName()));
    }
}

void TestSecureStorageFallback::theUserIsToldOnceAtSignIn() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    KeychainSecureStorage storage(QStringLiteral("brenu-fallback-test"));
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QVERIFY(auth.storageNotice().isEmpty()); // nothing was stored yet
    QSignalSpy notices(&auth, &AuthProvider::storageNoticeChanged);

    const QString email = QStringLiteral("kim@example.com");
    const QString password = QStringLiteral("long enough password");
    const QString none;
    test::waitFor(auth.registerAccount(email, none, none, password));
    QCOMPARE(notices.size(), 1);
    QVERIFY(auth.storageNotice().contains(QStringLiteral("sign in again")));
    test::waitFor(auth.logout());
    test::waitFor(auth.login(email, password));
    // The spy has watched since before the registration, so a count still at 1 shows that the
    // second sign-in raised no further notice.
    QCOMPARE(notices.size(), 1);
}

QTEST_GUILESS_MAIN(TestSecureStorageFallback)
#include "tst_secure_storage_fallback.moc"
