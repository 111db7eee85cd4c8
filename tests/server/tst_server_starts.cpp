// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server_database.h"
#include "test_server.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <httplib.h>

class ServerStarts : public QObject {
    Q_OBJECT
private slots:
    void answersOnLoopback() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        httplib::Client client(server.host().toStdString(), server.port());
        auto response = client.Get("/api/todos/");
        QVERIFY(response);
        QCOMPARE(response->status, 401);
    }

    // A database that a newer version has migrated further is left alone: the node stops and says
    // why, and an older node after it still finds the database as it was.
    void refusesASchemaNewerThanItKnows() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        execOnServerDatabase(server, "INSERT INTO schema_migrations (name, applied_at) "
                                     "VALUES ('999_from_a_newer_version.sql', 0)");
        QVERIFY(!server.restart());

        QProcess process;
        QStringList args{"--data", server.dataDir(), "--port", "0"};
        if (server.usesPostgres())
            args << "--database" << server.databaseUrl();
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(TestServer::serverPath(), args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains("999_from_a_newer_version.sql") && output.contains("newer version"),
                 qPrintable(output));
        QVERIFY(!output.contains("listening"));

        // Nothing was applied or removed on the way out.
        const auto names = serverDatabaseColumn(server, "SELECT name FROM schema_migrations ORDER BY name");
        QCOMPARE(names.back(), std::string("999_from_a_newer_version.sql"));
    }

    // Every line of the running server's log says its level and its part; under systemd it begins
    // with the journal's priority as well.
    void everyLogLineNamesItsLevelAndPart_data() {
        QTest::addColumn<bool>("underSystemd");
        QTest::newRow("run by hand") << false;
        QTest::newRow("under systemd") << true;
    }
    void everyLogLineNamesItsLevelAndPart() {
        QFETCH(bool, underSystemd);
        QTemporaryDir data;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("JOURNAL_STREAM"));
        if (underSystemd)
            environment.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("8:12345"));
        process.setProcessEnvironment(environment);
        process.start(TestServer::serverPath(), {"--data", data.path(), "--port", "0"});
        QVERIFY(process.waitForStarted());
        QByteArray said;
        QRegularExpressionMatch listening;
        QDeadlineTimer deadline(60000);
        while (!listening.hasMatch() && !deadline.hasExpired() && process.state() == QProcess::Running) {
            process.waitForReadyRead(200);
            said += process.readAllStandardOutput();
            listening = QRegularExpression("listening on \\S+:(\\d+)\n").match(QString::fromUtf8(said));
        }
        QVERIFY2(listening.hasMatch(), said.constData());
        httplib::Client client("127.0.0.1", listening.captured(1).toInt());
        QVERIFY(client.Get("/api/todos/"));
        process.terminate();
        QVERIFY(process.waitForFinished(10000));

        const QStringList lines =
            QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString priority = underSystemd ? QStringLiteral("<6>") : QString();
        QVERIFY2(lines.contains(priority + QStringLiteral("info main: Stopping on signal 15")),
                 qPrintable(lines.join('\n')));
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString& line) {
                                 return line.startsWith(priority + "info http: GET /api/todos/ 401 ");
                             }),
                 qPrintable(lines.join('\n')));
        const QRegularExpression shape(underSystemd ? "^<[346]>(info|warning|error) [a-z]+: \\S"
                                                    : "^(info|warning|error) [a-z]+: \\S");
        for (const QString& line : lines)
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }

    // A password in the database URL never reaches the output, even when the connection fails.
    void keepsTheDatabasePasswordOutOfItsMessages() {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Port 1 on loopback: nothing listens there, so the connection is refused at once.
        process.start(TestServer::serverPath(),
                      {"--port", "0", "--database", "postgresql://brenu:hunter2secret@127.0.0.1:1/brenu"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains("cannot connect"), qPrintable(output));
        QVERIFY2(!output.contains("hunter2secret"), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(ServerStarts)
#include "tst_server_starts.moc"
