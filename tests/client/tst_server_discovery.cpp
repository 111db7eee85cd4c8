// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "build_config.h"
#include "platform/in_memory_secure_storage.h"
#include "providers/auth_provider.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/server_discovery.h"

#include "fixed_answer_server.h"
#include "silent_server.h"
#include "test_server.h"
#include "wait_for.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace server_discovery;

namespace {

QString sentenceOf(QCoro::Task<ServerDescription> task) {
    try {
        test::waitFor(std::move(task));
    } catch (const ApiException& error) {
        return error.message();
    }
    return QStringLiteral("<described>");
}

ServerAddress addressOf(const QString& typed) {
    QString refusal;
    const std::optional<ServerAddress> address = readAddress(typed, &refusal);
    if (!address)
        qFatal("refused: %s", qPrintable(refusal));
    return *address;
}

QByteArray description(const QByteArray& version) {
    return R"({"service":"brenu","version":")" + version + R"(","api":null,"sign_up":true,"name":null})";
}

} // namespace

class TestServerDiscovery : public QObject {
    Q_OBJECT

private slots:
    void readsWhatUsersType_data();
    void readsWhatUsersType();
    void describesABrenuServer();
    void eachFailureHasItsSentence_data();
    void eachFailureHasItsSentence();
    void neverTrustsACertificateSilently();
    void aServerThatNeverAnswersIsNotWaitedForLong();
    void theVersionsThisAppSpeaks_data();
    void theVersionsThisAppSpeaks();
    void theSignInGoesToTheServerItFound();
    void withoutAServerTheSignInAsksForOne();
};

void TestServerDiscovery::readsWhatUsersType_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a host") << "todo.example.org"
                            << "https://todo.example.org"
                            << "todo.example.org"
                            << "";
    QTest::newRow("with scheme and slash") << " https://todo.example.org/ "
                                           << "https://todo.example.org"
                                           << "todo.example.org"
                                           << "";
    QTest::newRow("the api address") << "https://todo.example.org/api/"
                                     << "https://todo.example.org"
                                     << "todo.example.org"
                                     << "";
    QTest::newRow("under a path") << "todo.example.org/brenu"
                                  << "https://todo.example.org/brenu"
                                  << "todo.example.org/brenu"
                                  << "";
    QTest::newRow("another port") << "todo.example.org:8443"
                                  << "https://todo.example.org:8443"
                                  << "todo.example.org:8443"
                                  << "";
    QTest::newRow("plain http to this machine") << "http://127.0.0.1:8000"
                                                << "http://127.0.0.1:8000"
                                                << "127.0.0.1:8000"
                                                << "";
    QTest::newRow("localhost") << "http://localhost:8000"
                               << "http://localhost:8000"
                               << "localhost:8000"
                               << "";
    QTest::newRow("IPv6 loopback") << "http://[::1]:8000"
                                   << "http://[::1]:8000"
                                   << "[::1]:8000"
                                   << "";
    QTest::newRow("plain http elsewhere") << "http://todo.example.org"
                                          << ""
                                          << ""
                                          << "brenu only talks to other computers over https.";
    QTest::newRow("plain http to a LAN address") << "http://192.168.1.10:8000"
                                                 << ""
                                                 << ""
                                                 << "brenu only talks to other computers over https.";
    QTest::newRow("nothing") << "   "
                             << ""
                             << ""
                             << "Enter your server's address";
    QTest::newRow("another scheme") << "ftp://todo.example.org"
                                    << ""
                                    << ""
                                    << "ftp://todo.example.org is not a server address.";
    QTest::newRow("a password in it") << "https://me:secret@todo.example.org"
                                      << ""
                                      << ""
                                      << "https://me:secret@todo.example.org is not a server address.";
    QTest::newRow("spaces inside") << "todo example org"
                                   << ""
                                   << ""
                                   << "todo example org is not a server address.";
}

void TestServerDiscovery::readsWhatUsersType() {
    QFETCH(QString, typed);
    QFETCH(QString, base);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QString said;
    const std::optional<ServerAddress> address = readAddress(typed, &said);
    QCOMPARE(said, refusal);
    QCOMPARE(address.has_value(), refusal.isEmpty());
    if (address) {
        QCOMPARE(address->base.toString(), base);
        QCOMPARE(address->shown, shown);
        // The field shows a server as a user would type it again.
        QCOMPARE(shownAddress(QUrl(base + QStringLiteral("/api"))),
                 base.startsWith(u"https") && !base.contains(QLatin1String(":8443")) ? shown : base);
    }
}

void TestServerDiscovery::describesABrenuServer() {
    TestServer open;
    TestServer closed({QStringLiteral("--sign-up"), QStringLiteral("closed"), QStringLiteral("--name"),
                       QStringLiteral("Team todos")});
    QVERIFY2(open.isRunning() && closed.isRunning(), qPrintable(open.errorString() + closed.errorString()));

    const ServerDescription first = test::waitFor(describe(addressOf(open.baseUrl())));
    QCOMPARE(first.apiUrl, QUrl(open.apiUrl()));
    QCOMPARE(first.version, QStringLiteral(BRENU_VERSION));
    QVERIFY(first.signUpOpen);
    QVERIFY(first.name.isEmpty());

    // Typed with "/api", as some users copy it from a browser.
    const ServerDescription second =
        test::waitFor(describe(addressOf(closed.apiUrl() + QStringLiteral("/"))));
    QCOMPARE(second.apiUrl, QUrl(closed.apiUrl()));
    QVERIFY(!second.signUpOpen);
    QCOMPARE(second.name, QStringLiteral("Team todos"));
}

void TestServerDiscovery::eachFailureHasItsSentence_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("sentence");
    const QByteArray html = "text/html";
    const QByteArray json = "application/json";
    QTest::newRow("a web page") << QByteArray("200 OK") << html
                                << QByteArray("<html><body>Hello</body></html>")
                                << "%1 does not look like a brenu server.";
    QTest::newRow("nothing there") << QByteArray("404 Not Found") << html << QByteArray("<h1>Not found</h1>")
                                   << "%1 does not look like a brenu server.";
    QTest::newRow("another service's JSON")
        << QByteArray("200 OK") << json << QByteArray(R"({"service":"vikunja"})")
        << "%1 does not look like a brenu server.";
    QTest::newRow("a newer brenu")
        << QByteArray("200 OK") << json << description("7.0.0")
        << "%1 runs a brenu server too new for this app (version 7.0.0). Update brenu to "
           "sign in there.";
    QTest::newRow("an older brenu") << QByteArray("200 OK") << json << description("0.0.3")
                                    << "%1 runs a brenu server too old for this app (version 0.0.3). Ask its "
                                       "administrator to update it.";
    QTest::newRow("an api sent in the clear")
        << QByteArray("200 OK") << json
        << QByteArray(R"({"service":"brenu","version":"0.1.0","api":"http://todo.example.org/api"})")
        << "brenu only talks to other computers over https.";
}

void TestServerDiscovery::eachFailureHasItsSentence() {
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, sentence);
    FixedAnswerServer server(status, contentType, body);
    QVERIFY(server.start());
    const QString shown = QStringLiteral("127.0.0.1:%1").arg(server.port());
    QCOMPARE(sentenceOf(describe(addressOf(server.origin()))), sentence.arg(shown));
    QVERIFY(server.requests() >= 1);
}

void TestServerDiscovery::neverTrustsACertificateSilently() {
    QTemporaryDir folder;
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
    QFile certificateFile(certificate);
    QFile keyFile(key);
    QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    FixedAnswerServer server("200 OK", "application/json", description(BRENU_VERSION));
    QVERIFY(server.start(certificateFile.readAll(), keyFile.readAll()));

    const QString sentence = sentenceOf(describe(addressOf(server.origin(QStringLiteral("localhost")))));
    const QString expected =
        QStringLiteral("The certificate of localhost:%1 cannot be trusted: ").arg(server.port());
    QVERIFY2(sentence.startsWith(expected), qPrintable(sentence));
    QVERIFY2(sentence.contains(QLatin1String("self-signed"), Qt::CaseInsensitive), qPrintable(sentence));
    // The question went no further than the handshake.
    QCOMPARE(server.requests(), 0);
}

void TestServerDiscovery::aServerThatNeverAnswersIsNotWaitedForLong() {
    SilentServer silent;
    const QString typed = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
    QCOMPARE(sentenceOf(describe(addressOf(typed), 300)),
             QStringLiteral("Could not reach 127.0.0.1:%1.").arg(silent.serverPort()));
    QVERIFY(silent.held() > 0);
}

void TestServerDiscovery::theVersionsThisAppSpeaks_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<VersionFit>("fit");
    QTest::newRow("this app's own") << QStringLiteral(BRENU_VERSION) << VersionFit::Fits;
    QTest::newRow("a later minor one") << "0.9.4" << VersionFit::Fits;
    QTest::newRow("the next major one") << "1.0.0" << VersionFit::TooNew;
    QTest::newRow("before the first") << "0.0.9" << VersionFit::TooOld;
    QTest::newRow("no version") << "" << VersionFit::TooOld;
    QTest::newRow("not a version") << "banana" << VersionFit::TooOld;
}

void TestServerDiscovery::theVersionsThisAppSpeaks() {
    QFETCH(QString, version);
    QFETCH(VersionFit, fit);
    QCOMPARE(versionFit(version), fit);
}

// The store behind the sign-in screens: a refused address is never asked, a failed question changes
// nothing, and a good one points the session at the server it found.
void TestServerDiscovery::theSignInGoesToTheServerItFound() {
    TestServer first;
    TestServer second({QStringLiteral("--sign-up"), QStringLiteral("closed")});
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorString() + second.errorString()));
    InMemorySecureStorage storage;
    ApiClient api(QUrl(first.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.server(), first.baseUrl());

    const auto failure = [&](const QString& typed, bool signingUp) {
        try {
            test::waitFor(auth.useServer(typed, signingUp));
        } catch (const ApiException& error) {
            return error.message();
        }
        return QString();
    };
    QCOMPARE(failure(QStringLiteral("http://todo.example.org"), false),
             QStringLiteral("brenu only talks to other computers over https."));
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QCOMPARE(failure(QStringLiteral("http://127.0.0.1:%1").arg(closedPort), false),
             QStringLiteral("Could not reach 127.0.0.1:%1.").arg(closedPort));
    QCOMPARE(failure(second.baseUrl(), true), QStringLiteral("Ask the administrator for an account."));
    QCOMPARE(api.apiUrl(), QUrl(first.apiUrl()));
    QVERIFY(!auth.busy());

    QCOMPARE(failure(second.baseUrl(), false), QString());
    QCOMPARE(api.apiUrl(), QUrl(second.apiUrl()));
    QCOMPARE(auth.server(), second.baseUrl());
}

// A build without a default server starts with none: nothing is asked of anyone, the field is
// empty, and the server the user names is where the sign-in goes.
void TestServerDiscovery::withoutAServerTheSignInAsksForOne() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    ApiClient api{QUrl(), &storage};
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthProvider::AuthStatus::Unauthenticated);
    QCOMPARE(auth.server(), QString());
    QVERIFY_THROWS_EXCEPTION(TransportException, test::waitFor(api.get(QStringLiteral("/auth/me/"))));

    test::waitFor(auth.useServer(server.baseUrl(), true));
    test::waitFor(auth.registerAccount(QStringLiteral("nia@example.com"), QStringLiteral("nia"), QString(),
                                       QStringLiteral("long enough")));
    QCOMPARE(auth.status(), AuthProvider::AuthStatus::Authenticated);
    QCOMPARE(api.apiUrl(), QUrl(server.apiUrl()));
}

QTEST_GUILESS_MAIN(TestServerDiscovery)
#include "tst_server_discovery.moc"
