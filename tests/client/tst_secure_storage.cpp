// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/keychain_secure_storage.h"
#include "services/net/api_client.h"

#include "session_entries.h"
#include "wait_for.h"

#include <QCoroTask>
#include <QTest>
#include <QUuid>

// The real platform keychain. scripts/test runs this inside a private D-Bus session with an
// unlocked gnome-keyring, so nothing touches the user's own keychain.
class TestSecureStorage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsValuesAcrossInstances();
    void sessionReadBegunEarlyIsTakenOnce();

private:
    QString m_service;
};

void TestSecureStorage::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    // A fresh service name per run, so leftovers of an earlier run cannot make a check pass.
    m_service = QStringLiteral("brenu-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TestSecureStorage::keepsValuesAcrossInstances() {
    KeychainSecureStorage writer(m_service);
    QCOMPARE(test::waitFor(writer.read(QStringLiteral("brenu_access"))), std::nullopt);
    test::waitFor(writer.write(QStringLiteral("brenu_access"), QStringLiteral("access-1")));
    test::waitFor(writer.write(QStringLiteral("brenu_refresh"), QStringLiteral("refresh-1")));
    QVERIFY2(!writer.isInMemoryFallback(), "the keychain of the test session must answer");

    // A second instance has no memory of its own: it can only find the values in the keychain.
    KeychainSecureStorage reader(m_service);
    QCOMPARE(test::waitFor(reader.read(QStringLiteral("brenu_access"))), QStringLiteral("access-1"));
    test::waitFor(reader.write(QStringLiteral("brenu_access"), QStringLiteral("access-2")));
    QCOMPARE(test::waitFor(writer.read(QStringLiteral("brenu_access"))), QStringLiteral("access-2"));

    test::waitFor(reader.remove(QStringLiteral("brenu_access")));
    test::waitFor(reader.remove(QStringLiteral("brenu_refresh")));
    test::waitFor(reader.remove(QStringLiteral("never-written")));
    QVERIFY(!reader.isInMemoryFallback());
    KeychainSecureStorage later(m_service);
    QCOMPARE(test::waitFor(later.read(QStringLiteral("brenu_access"))), std::nullopt);
    QCOMPARE(test::waitFor(later.read(QStringLiteral("brenu_refresh"))), std::nullopt);
}

// A start asks the keychain for the session before it needs it, and the sign-in takes that answer
// (waiting for it while it is on its way) instead of asking again. A later read asks the keychain
// afresh: it finds a session another program saved since.
void TestSecureStorage::sessionReadBegunEarlyIsTakenOnce() {
    const QUrl service(QStringLiteral("http://127.0.0.1:9/api"));
    const test::SessionEntries entries = test::sessionEntries(service, 7);
    KeychainSecureStorage saved(m_service);
    test::waitFor(saved.write(entries.access, QStringLiteral("access-1")));
    test::waitFor(saved.write(entries.refresh, QStringLiteral("refresh-1")));
    test::waitFor(saved.write(entries.currentAccount, QStringLiteral("7")));

    KeychainSecureStorage keychain(m_service);
    ApiClient api(service, &keychain);
    api.beginLoadingTokens();
    QVERIFY(api.readingTokens());
    QCOMPARE(api.access(), std::nullopt);
    test::waitFor(api.loadTokens());
    QVERIFY(!api.readingTokens());
    QCOMPARE(api.access(), QStringLiteral("access-1"));
    QCOMPARE(api.refresh(), QStringLiteral("refresh-1"));
    QCOMPARE(api.sessionAccount(), 7);

    // Renewed by the reminder agent meanwhile.
    test::waitFor(saved.write(entries.access, QStringLiteral("access-2")));
    test::waitFor(api.loadTokens());
    QCOMPARE(api.access(), QStringLiteral("access-2"));
    QVERIFY(!keychain.isInMemoryFallback());

    for (const QString& key : {entries.access, entries.refresh, entries.currentAccount})
        test::waitFor(saved.remove(key));
}

QTEST_GUILESS_MAIN(TestSecureStorage)
#include "tst_secure_storage.moc"
