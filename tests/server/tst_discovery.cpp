// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What an app asks before signing in, to know it has found a brenu server and whether it may make
// an account there; and a server whose sign-up is closed.
#include "server_test_client.h"

#include <QProcess>
#include <QTemporaryDir>

class Discovery : public QObject {
    Q_OBJECT

    static Reply ask(const TestServer& server, const std::string& path) {
        httplib::Client client(server.host().toStdString(), server.port());
        return replyOf(client.Get(path.c_str()));
    }

private slots:
    void bothAddressesDescribeTheServer_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("well-known") << QStringLiteral("/.well-known/brenu");
        QTest::newRow("under the api") << QStringLiteral("/api/server/");
    }

    void bothAddressesDescribeTheServer() {
        QFETCH(QString, path);
        TestServer server({"--name", "Team tasks", "--public-base", "https://todo.example.org/"});
        const auto reply = ask(server, path.toStdString());
        EXPECT_STATUS(reply, 200);
        QCOMPARE(reply.body["service"], json("brenu"));
        QVERIFY(!reply.body["version"].get<std::string>().empty());
        // Where the apps reach it, not where it is bound.
        QCOMPARE(reply.body["api"], json("https://todo.example.org/api"));
        QCOMPARE(reply.body["sign_up"], json(true));
        QCOMPARE(reply.body["name"], json("Team tasks"));
    }

    void aServerWithoutANameSaysNone() {
        TestServer server;
        const auto reply = ask(server, "/.well-known/brenu");
        EXPECT_STATUS(reply, 200);
        QVERIFY(reply.body["name"].is_null());
        QCOMPARE(reply.body["api"], json(server.apiUrl().toStdString()));
    }

    // Closed: nobody makes an account, the apps are told before they ask, and the accounts the
    // administrator made still sign in.
    void closedSignUpSendsPeopleToTheAdministrator() {
        TestServer server({"--sign-up", "closed", "--seed-demo", "--demo-email", "demo@example.com",
                           "--demo-password", "demo-password-1"});
        QCOMPARE(ask(server, "/api/server/").body["sign_up"], json(false));
        ApiSession stranger(server);
        const auto refused =
            stranger.post("/auth/register/", {{"email", "new@example.com"}, {"password", "password1"}});
        EXPECT_STATUS(refused, 403);
        QCOMPARE(refused.body["detail"], json("Ask the administrator for an account."));
        ApiSession demo(server);
        EXPECT_STATUS(
            demo.post("/auth/token/", {{"email", "demo@example.com"}, {"password", "demo-password-1"}}), 200);
    }

    void anUnknownSignUpChoiceStopsTheStart() {
        QTemporaryDir data;
        QProcess process;
        process.start(TestServer::serverPath(), {"--data", data.path(), "--port", "0", "--sign-up", "maybe"});
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(process.readAllStandardError().contains("--sign-up expects open or closed, got \"maybe\""));
    }
};

QTEST_GUILESS_MAIN(Discovery)
#include "tst_discovery.moc"
