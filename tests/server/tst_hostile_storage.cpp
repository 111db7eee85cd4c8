// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the server keeps on disk, and what one account can make it keep or compute: no secret in
// the database after repeatable writes, a data folder nobody else can read whatever the umask, a
// bound on app passwords, and repeat rules whose dates are rare or start long ago.
#include "server_database.h"
#include "server_test_client.h"
#include "storage/data_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

std::string idOf(const json& id) {
    return std::to_string(id.get<std::int64_t>());
}

// Everything the database holds, as bytes: the SQLite file with its write-ahead log, or every
// kept answer of a PostgreSQL database.
QByteArray storedBytes(const TestServer& server) {
    if (server.usesPostgres()) {
        QByteArray all;
        for (const auto& row : serverDatabaseColumn(server, "SELECT headers || body FROM idempotency_keys"))
            all += QByteArray::fromStdString(row);
        return all;
    }
    QByteArray all;
    for (const char* suffix : {"", "-wal"}) {
        QFile file(server.dataDir() + "/brenu.sqlite3" + suffix);
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 0777);
}

} // namespace

class HostileStorage : public QObject {
    Q_OBJECT
private slots:
    // A repeat of a write whose answer held a password or tokens is told the answer was given,
    // and the database never holds the secret.
    void repeatableWritesKeepNoSecret_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("an app password") << "/app-passwords/"
                                         << R"({"name": "Phone"})" << QStringList{"password"};
        QTest::newRow("a new password's tokens")
            << "/auth/password/"
            << R"({"current_password": "password1", "new_password": "password2"})"
            << QStringList{"access", "refresh"};
    }
    void repeatableWritesKeepNoSecret() {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QStringList, secrets);
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto request = json::parse(body.toStdString());
        const httplib::Headers key{{"Idempotency-Key", "op-1"}};

        const auto first = ada.send("POST", path.toStdString(), request, key);
        QVERIFY2(first.status / 100 == 2, describe(first).constData());
        // A new password ends every other session: the repeat comes with the new one.
        ada.access = first.body.value("access", ada.access);
        const auto repeat = ada.send("POST", path.toStdString(), request, key);
        EXPECT_STATUS(repeat, 409);
        QVERIFY(repeat.body.value("detail", "").find("already answered") != std::string::npos);
        const auto stored = storedBytes(server);
        for (const auto& name : secrets) {
            const auto secret = first.body.value(name.toStdString(), "");
            QVERIFY(!secret.empty());
            QVERIFY2(repeat.text.find(secret) == std::string::npos, qPrintable(name));
            QVERIFY2(!stored.contains(QByteArray::fromStdString(secret)), qPrintable(name));
        }
        // The key still stands for that request: another body with it is another request.
        EXPECT_STATUS(ada.send("POST", path.toStdString(), json{{"name", "Other"}}, key), 422);
    }

    // Started under the usual umask 022 on a folder that does not exist yet, the server makes it
    // its own: 0700, and 0600 for the database, its log and every attachment (on SQLite).
    void theDataFolderIsTheServersAlone() {
        QTemporaryDir parent;
        const QString folder = parent.filePath("new/data");
        const mode_t before = ::umask(022);
        TestServer server({"--data", folder});
        ::umask(before);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto task = ada.post("/todos/", {{"title", "With a file"}}).body["id"];
        httplib::Client client(server.host().toStdString(), server.port());
        httplib::MultipartFormDataItems items{{"file", "hello", "hello.txt", "text/plain"}};
        const auto upload = client.Post(("/api/todos/" + idOf(task) + "/attachments/").c_str(),
                                        {{"Authorization", "Bearer " + ada.access}}, items);
        QVERIFY(upload && upload->status == 201);

        QCOMPARE(modeOf(folder), 0700);
        QStringList files;
        for (const auto& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            files << entry.absoluteFilePath();
        for (const auto& entry : QDir(folder + "/attachments").entryInfoList(QDir::Files))
            files << entry.absoluteFilePath();
        // On PostgreSQL the folder stays empty: the files live in the database.
        if (!server.usesPostgres()) {
            QVERIFY(files.contains(folder + "/brenu.sqlite3"));
            QVERIFY(files.contains(folder + "/attachments"));
        }
        for (const auto& path : files)
            QCOMPARE(modeOf(path), QFileInfo(path).isDir() ? 0700 : 0600);
    }

    // A folder or database others can read was made so by someone: the server says so at start
    // and leaves it be.
    void aFolderOthersCanReadIsWarnedAbout() {
        QTemporaryDir folder;
        const QString database = folder.filePath("brenu.sqlite3");
        QFile(database).open(QIODevice::WriteOnly);
        QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0755) == 0);
        QVERIFY(::chmod(database.toLocal8Bit().constData(), 0644) == 0);
        const auto warnings = prepareDataFolder(folder.path().toStdString(), database.toStdString());
        QCOMPARE(warnings.size(), std::size_t(2));
        QCOMPARE(modeOf(folder.path()), 0755);
        QVERIFY(::chmod(folder.path().toLocal8Bit().constData(), 0700) == 0);
        QVERIFY(::chmod(database.toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(prepareDataFolder(folder.path().toStdString(), database.toStdString()).empty());
    }

    void anAccountHoldsAtMostFiftyAppPasswords() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        json last;
        for (int i = 0; i < 50; ++i) {
            const auto made = ada.post("/app-passwords/", {{"name", "Device " + std::to_string(i)}});
            EXPECT_STATUS(made, 201);
            last = made.body["id"];
        }
        const auto refused = ada.post("/app-passwords/", {{"name", "One more"}});
        EXPECT_STATUS(refused, 400);
        QVERIFY(refused.body.value("detail", "").find("at most 50") != std::string::npos);
        EXPECT_STATUS(ada.del("/app-passwords/" + idOf(last) + "/"), 204);
        EXPECT_STATUS(ada.post("/app-passwords/", {{"name", "One more"}}), 201);
    }

    // A series may not start before 1900, and a rule that matches once in decades is found from
    // the open occurrence: ticks stay quick, and nobody else waits for them.
    void rareRulesNeitherStallTheServerNorOthers_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("next");
        QTest::newRow("from the year 1") << "0001-01-01"
                                         << "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO" << 400 << "";
        QTest::newRow("a Monday 29 February, from 1900")
            << "1900-01-01"
            << "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO" << 201 << "2044-02-29";
        QTest::newRow("a yearly one, from 1900")
            << "1900-01-01"
            << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO" << 201 << "2044-02-29";
    }
    void rareRulesNeitherStallTheServerNorOthers() {
        QFETCH(QString, due);
        QFETCH(QString, rule);
        QFETCH(int, status);
        QFETCH(QString, next);
        TestServer server;
        ApiSession ada(server), bo(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        EXPECT_STATUS(bo.signUp("bo@example.com", "bobo"), 201);
        const auto made = ada.post("/todos/", {{"title", "Rare"},
                                               {"due_date", due.toStdString()},
                                               {"recurrence", rule.toStdString()},
                                               {"time_zone", "UTC"}});
        EXPECT_STATUS(made, status);
        if (status != 201) {
            QCOMPARE(fieldSentence(made, "due_date"),
                     std::string("A repeating task starts in 1900 or later."));
            return;
        }
        const auto id = idOf(made.body["id"]);

        std::atomic<bool> done = false;
        std::atomic<long long> slowestMs = 0;
        std::thread bystander([&] {
            ApiSession other(server);
            other.signIn("bobo");
            while (!done) {
                const auto started = std::chrono::steady_clock::now();
                other.get("/auth/me/");
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
                slowestMs = std::max<long long>(slowestMs, ms);
            }
        });
        std::vector<std::thread> ticks;
        for (int i = 0; i < 12; ++i)
            ticks.emplace_back([&] {
                // Tabs of one signed-in session: twelve sign-ins at once would be throttled.
                ApiSession tab(server);
                tab.access = ada.access;
                tab.patch("/todos/" + id + "/", {{"completed", true}});
            });
        for (auto& tick : ticks)
            tick.join();
        done = true;
        bystander.join();

        const auto after = ada.get("/todos/" + id + "/");
        EXPECT_STATUS(after, 200);
        QCOMPARE(after.body["completed"], json(false));
        // Twelve ticks moved it on twelve times, or fewer where two raced for one occurrence.
        QVERIFY2(after.body["due_date"].get<std::string>() >= next.toStdString(), after.text.c_str());
        QVERIFY2(slowestMs < 1000, std::to_string(slowestMs).c_str());
    }
};

QTEST_GUILESS_MAIN(HostileStorage)
#include "tst_hostile_storage.moc"
