// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `brenu-server migrate-to-postgresql`: a SQLite data folder (the demo account, plus a second
// account with a share, a public link and a file) moves into an empty PostgreSQL database, and a
// node on that database answers everything as the SQLite node did. Needs the PostgreSQL cluster
// of the server-pg tests (BRENU_TEST_DATABASE).
#include "server_database.h"
#include "server_test_client.h"

#include <QProcess>
#include <QtTest>

namespace {

const QStringList kDemoArgs{"--seed-demo", "--demo-email", "demo@example.com", "--demo-password",
                            "demo-pass-1",
                            // Both nodes hand out the same addresses, so answers compare as they are.
                            "--public-base", "https://brenu.example"};

int migrate(const QString& dataDir, const QString& url, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TestServer::serverPath(), {"migrate-to-postgresql", "--data", dataDir, "--database", url});
    process.waitForFinished(300000);
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Everything a signed-in person can read, by path.
std::map<std::string, json> everythingOf(ApiSession& session) {
    std::map<std::string, json> answers;
    for (const std::string path : {"/auth/me/", "/todos/", "/categories/", "/invitations/", "/public-links/",
                                   "/calendar-events/?from=2000-01-01&to=2100-01-01"}) {
        auto reply = session.get(path);
        answers[path] = reply.status == 200 ? reply.body : json(reply.status);
    }
    for (const auto& todo : answers["/todos/"]) {
        const auto id = std::to_string(todo["id"].get<std::int64_t>());
        answers["/shares/?todo=" + id] = session.get("/shares/?todo=" + id).body;
        for (const auto& attachment : todo["attachments"]) {
            const auto path =
                "/attachments/" + std::to_string(attachment["id"].get<std::int64_t>()) + "/download/";
            auto file = session.get(path);
            // As numbers: the bytes need not be text.
            answers[path] = file.status == 200
                                ? json(std::vector<unsigned char>(file.text.begin(), file.text.end()))
                                : json(file.status);
        }
    }
    for (const auto& group : answers["/categories/"]) {
        const auto id = std::to_string(group["id"].get<std::int64_t>());
        answers["/shares/?category=" + id] = session.get("/shares/?category=" + id).body;
    }
    return answers;
}

} // namespace

class MigrateToPostgres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        m_adminUrl = TestServer::postgresAdminUrl();
        if (m_adminUrl.isEmpty())
            QSKIP("runs against PostgreSQL only (server-pg/tst_migrate_to_postgresql)");
    }

    void demoDataMovesOverWhole() {
        // The source: a SQLite node, whatever this test runs against otherwise.
        qunsetenv("BRENU_TEST_DATABASE");
        auto sqlite = std::make_unique<TestServer>(kDemoArgs);
        qputenv("BRENU_TEST_DATABASE", m_adminUrl.toUtf8());
        QVERIFY2(sqlite->isRunning(), qPrintable(sqlite->errorString()));
        QVERIFY(!sqlite->usesPostgres());

        ApiSession demo(*sqlite);
        EXPECT_STATUS(demo.signIn("demo@example.com", "demo-pass-1"), 200);
        ApiSession bea(*sqlite);
        EXPECT_STATUS(bea.signUp("bea@example.com", "bea", "Bea"), 201);
        auto task = bea.post("/todos/", {{"title", "Shared with the demo"}});
        EXPECT_STATUS(task, 201);
        const auto taskId = task.body["id"].get<std::int64_t>();
        EXPECT_STATUS(
            bea.post("/shares/", {{"email", "demo@example.com"}, {"access", "write"}, {"todo", taskId}}),
            201);
        EXPECT_STATUS(
            bea.post("/shares/", {{"email", "nobody-yet@example.com"}, {"access", "read"}, {"todo", taskId}}),
            201);
        auto link = bea.post("/public-links/", {{"todo", taskId}});
        EXPECT_STATUS(link, 201);
        httplib::Client client(sqlite->host().toStdString(), sqlite->port());
        const httplib::MultipartFormDataItems items{
            {"file", std::string("\x00\x01binary\xff", 10), "b.bin", ""}};
        auto uploaded = client.Post(("/api/todos/" + std::to_string(taskId) + "/attachments/").c_str(),
                                    {{"Authorization", "Bearer " + bea.access}}, items);
        QVERIFY(uploaded && uploaded->status == 201);

        const auto demoBefore = everythingOf(demo);
        const auto beaBefore = everythingOf(bea);
        const auto beaCursor = bea.get("/changes/").body["cursor"].get<std::string>();
        QVERIFY(demoBefore.at("/todos/").size() >= 25);

        // The target: an empty database with a node already running on it.
        TestServer postgres({"--public-base", "https://brenu.example"});
        QVERIFY2(postgres.isRunning(), qPrintable(postgres.errorString()));
        QVERIFY(postgres.usesPostgres());
        QString output;
        QVERIFY2(migrate(sqlite->dataDir(), postgres.databaseUrl(), &output) == 0, qPrintable(output));
        std::size_t files = 1; // Bea's
        for (const auto& todo : demoBefore.at("/todos/"))
            files += todo["attachments"].size();
        QVERIFY2(output.contains(QString("attachment files: %1\n").arg(files)), qPrintable(output));

        // Sessions moved too: the tokens issued by the SQLite node work on the PostgreSQL one.
        ApiSession demoAfter(postgres);
        demoAfter.access = demo.access;
        ApiSession beaAfter(postgres);
        beaAfter.access = bea.access;
        const auto demoMoved = everythingOf(demoAfter);
        const auto beaMoved = everythingOf(beaAfter);
        for (const auto& [path, answer] : demoBefore)
            QVERIFY2(
                demoMoved.at(path) == answer,
                qPrintable(QString::fromStdString(path + "\nbefore: " + answer.dump().substr(0, 600) +
                                                  "\nafter:  " + demoMoved.at(path).dump().substr(0, 600))));
        for (const auto& [path, answer] : beaBefore)
            QVERIFY2(
                beaMoved.at(path) == answer,
                qPrintable(QString::fromStdString(path + "\nbefore: " + answer.dump().substr(0, 600) +
                                                  "\nafter:  " + beaMoved.at(path).dump().substr(0, 600))));

        // A client that had seen every change carries on from its cursor; an older cursor reloads.
        const auto carriedOn = beaAfter.get("/changes/?since=" + beaCursor);
        EXPECT_STATUS(carriedOn, 200);
        QCOMPARE(carriedOn.body["changes"], json::array());
        EXPECT_STATUS(beaAfter.get("/changes/?since=1"), 410);

        // Passwords, the public page and new rows after the copied ids all work.
        ApiSession again(postgres);
        EXPECT_STATUS(again.signIn("bea", "password1"), 200);
        const auto url = link.body["url"].get<std::string>();
        EXPECT_STATUS(again.page(url.substr(url.find("/p/"))), 200);
        auto added = again.post("/todos/", {{"title", "After the move"}});
        EXPECT_STATUS(added, 201);
        QVERIFY(added.body["id"].get<std::int64_t>() > taskId);
        ApiSession newcomer(postgres);
        EXPECT_STATUS(newcomer.signUp("nobody-yet@example.com", "newcomer"), 201);
        QCOMPARE(postgres.runCommand({"confirm-email", "--email", "nobody-yet@example.com"}), 0);
        EXPECT_STATUS(newcomer.get("/invitations/"), 200);
        QCOMPARE(newcomer.get("/invitations/").body.size(), std::size_t(1));

        // A second run finds data there and leaves it alone.
        QCOMPARE(migrate(sqlite->dataDir(), postgres.databaseUrl(), &output), 1);
        QVERIFY2(output.contains("already holds data"), qPrintable(output));
        QCOMPARE(everythingOf(demoAfter).at("/todos/"), demoMoved.at("/todos/"));
    }

private:
    QString m_adminUrl;
};

QTEST_GUILESS_MAIN(MigrateToPostgres)
#include "tst_migrate_to_postgresql.moc"
