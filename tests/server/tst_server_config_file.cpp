// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <httplib.h>

namespace {

// A loopback port that nothing listens on at the moment of asking, below the kernel's range for
// outgoing connections (32768 and up), so that the many clients of tests running beside this one
// cannot take it before the server binds it.
int freePort() {
    QTcpServer probe;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(20000 + QRandomGenerator::global()->bounded(12000));
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

// A running brenu-server started with `args`, stopped when it goes out of scope.
class ServerProcess {
public:
    explicit ServerProcess(const QStringList& args) {
        // Both output streams arrive as one, so the search for the listening line works whichever
        // stream carries it.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(TestServer::serverPath(), args);
    }
    ~ServerProcess() {
        // Asks the server to end and gives it up to 10 seconds; a process still running after that
        // is killed by the destructor of QProcess.
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    // The port from its "listening on HOST:PORT" line; 0 when it ended first or never said so.
    int listeningPort() {
        // One limit of 60 seconds covers the whole wait; the short waits below only set how often
        // the loop looks again.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            // Searches everything read so far, because the line may arrive in pieces. The newline
            // in the pattern matters: without it a first piece ending in ":80" would be taken for
            // port 80 when the port is 8000.
            const auto said =
                QRegularExpression("listening on \\S+:(\\d+)\n").match(QString::fromUtf8(m_output));
            if (said.hasMatch())
                return said.captured(1).toInt();
            // Checked after the match, so that the last output of a process that has just ended is
            // still searched before giving up.
            if (m_process.state() == QProcess::NotRunning)
                return 0;
            m_process.waitForReadyRead(200);
            m_output += m_process.readAll();
        }
        return 0;
    }
    // Holds only what listeningPort() has read, so call that first; anything printed after it
    // returned is not included.
    QString output() const { return QString::fromUtf8(m_output); }

private:
    QProcess m_process;
    // Kept as raw bytes and decoded as a whole each time, so a UTF-8 character split between two
    // reads comes out right.
    QByteArray m_output;
};

// Runs brenu-server to its end; returns its exit code and everything it printed.
std::pair<int, QString> runToEnd(const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TestServer::serverPath(), args);
    // False on a timeout and also when the program could not be started. The -1 matches none of
    // the exit codes the tests expect, so the comparison in the test fails.
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("did not end")};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

class ServerConfigFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path, or an empty string when the file cannot be opened or is not written
    // completely. An existing file of the same name is replaced, which lets the rows of one test
    // reuse "bad.conf".
    QString writeConfig(const QString& name, const QByteArray& content,
                        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return {};
        file.close();
        // Set explicitly after writing, because the mode of a newly created file depends on the
        // umask of whoever runs the tests.
        file.setPermissions(permissions);
        return path;
    }

    // Creates the folder if needed and returns its path. A folder that exists already is left as
    // it is, so tests call this again just to get the path.
    QString dataDir(const QString& name) {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

private slots:
    // What a packaged service does: every option comes from the file, and the server answers.
    void theServerRunsOnTheFilesOptions() {
        const int port = freePort();
        // The text mixes a comment, an empty line, spaces around names and values, and an equals
        // sign with and without spaces, so all of these must be accepted.
        const QString config = writeConfig(
            "service.conf", QStringLiteral("# brenu-server\n\n  data = %1  \nhost=127.0.0.1\nport = %2\n"
                                           "seed-demo = no\nkeep-refresh-token = yes\n")
                                .arg(dataDir("service"))
                                .arg(port)
                                .toUtf8());
        ServerProcess server({"--config", config});
        QCOMPARE(server.listeningPort(), port);
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Get("/api/todos/");
        QVERIFY(answer);
        // The request carries no credentials, so 401 is the answer that shows the API is up.
        QCOMPARE(answer->status, 401);
        QVERIFY(QFile::exists(dataDir("service") + "/brenu.sqlite3"));
    }

    // The command line wins over the file, option by option; repeated options are replaced whole.
    void theCommandLineWins() {
        const int filePort = freePort();
        const QString config =
            writeConfig("override.conf", QStringLiteral("data = %1\nport = %2\ntrusted-proxy = 10.0.0.1\n"
                                                        "trusted-proxy = not-an-address\n")
                                             .arg(dataDir("from-file"))
                                             .arg(filePort)
                                             .toUtf8());
        // The file's bad proxy is never read as an address: the command line's proxy replaces both.
        const int port = freePort();
        ServerProcess server({"--config", config, "--port", QString::number(port), "--data",
                              dataDir("from-command-line"), "--trusted-proxy", "10.0.0.2"});
        QCOMPARE(server.listeningPort(), port);
        QVERIFY(QFile::exists(dataDir("from-command-line") + "/brenu.sqlite3"));
        // dataDir() creates the folder itself, so the test looks for the database file to tell
        // whether the server used it.
        QVERIFY(!QFile::exists(dataDir("from-file") + "/brenu.sqlite3"));
    }

    void aBadFileStopsTheServerSayingWhere_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown name")
            << QByteArray("data = /tmp\nlisten = 80\n") << "bad.conf line 2: unknown option listen";
        QTest::newRow("no equals sign")
            << QByteArray("# comment\ndata /tmp\n") << "bad.conf line 2: expected name = value";
        QTest::newRow("flag with a value") << QByteArray("data = /tmp\nseed-demo = sometimes\n")
                                           << "bad.conf line 2: seed-demo expects yes or no";
        // A value of the wrong kind is reported under the option's command-line name, without a
        // place in the file.
        QTest::newRow("bad number") << QByteArray("data = /tmp\nport = eighty\n")
                                    << "--port expects a whole number";
        QTest::newRow("test-only fault injection")
            << QByteArray("data = /tmp\ncrash-during-upload = after-write\n")
            << "bad.conf line 2: unknown option crash-during-upload";
        // The file itself is well formed here; the error is about the option that neither the file
        // nor the command line gives.
        QTest::newRow("no data folder anywhere")
            << QByteArray("port = 0\n") << "--data DIR (or --database URL) is required";
    }
    void aBadFileStopsTheServerSayingWhere() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const auto [exitCode, output] = runToEnd({"--config", writeConfig("bad.conf", content)});
        QCOMPARE(exitCode, 2);
        QVERIFY2(output.contains(message), qPrintable(output));
        // The refusal has to come before the server opens its port.
        QVERIFY(!output.contains("listening"));
    }

    void aMissingFileIsAnError() {
        const auto [exitCode, output] = runToEnd({"--config", m_dir.filePath("nowhere.conf")});
        QCOMPARE(exitCode, 2);
        QVERIFY2(output.contains("cannot read the configuration file"), qPrintable(output));
    }

    // A password in a file that every user can read is pointed out, never printed.
    void aPasswordReadableByAllIsPointedOut_data() {
        QTest::addColumn<bool>("readableByAll");
        QTest::newRow("mode 0644") << true;
        QTest::newRow("mode 0600") << false;
    }
    void aPasswordReadableByAllIsPointedOut() {
        QFETCH(bool, readableByAll);
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        // Owner read and write plus these two give mode 0644; without them the file stays 0600.
        if (readableByAll)
            permissions |= QFile::ReadGroup | QFile::ReadOther;
        const int port = freePort();
        // Each row gets its own data folder, so the second server does not start on the first
        // one's accounts.
        const QString config = writeConfig(
            "demo.conf",
            QStringLiteral("data = %1\nport = %2\nseed-demo = yes\ndemo-password = correct-horse-battery\n")
                .arg(dataDir(readableByAll ? "open" : "closed"))
                .arg(port)
                .toUtf8(),
            permissions);
        ServerProcess server({"--config", config});
        QCOMPARE(server.listeningPort(), port);
        // One comparison covers both rows: the warning must appear for 0644 and must be absent for
        // 0600.
        QCOMPARE(server.output().contains("every user of this machine can read it"), readableByAll);
        QVERIFY(!server.output().contains("correct-horse-battery"));
        httplib::Client client("127.0.0.1", port);
        // Signing in proves that the password was really read from the file, and that the warning
        // does not keep the server from using it.
        const auto signIn = client.Post("/api/auth/token/",
                                        R"({"email":"demo@brenu.app","password":"correct-horse-battery"})",
                                        "application/json");
        QVERIFY(signIn);
        QCOMPARE(signIn->status, 200);
    }

    // The admin commands find the service's data through the same file.
    void confirmEmailReadsTheDataFolderFromTheFile() {
        const QString data = dataDir("admin");
        const QString config =
            writeConfig("admin.conf", QStringLiteral("data = %1\nport = 8000\n").arg(data).toUtf8());
        // Exit code 1 is expected for a command that fails on its data; the tests of faulty or
        // missing files expect 2.
        const auto [exitCode, output] =
            runToEnd({"confirm-email", "--config", config, "--email", "nobody@example.com"});
        // The folder holds no server data yet: the command looked in the file's folder.
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.contains(data + " holds no brenu-server data"), qPrintable(output));
    }

    // The manual page is made from --help: it goes to standard output and ends well.
    void helpAndVersionGoToStandardOutput() {
        // Does not use runToEnd(), which merges the streams: the test has to see that the text
        // goes to standard output.
        QProcess process;
        process.start(TestServer::serverPath(), {"--help"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(help.contains("--config FILE") && help.contains("confirm-email"), qPrintable(help));
        // The same QProcess can be started again because the first run has been waited for.
        process.start(TestServer::serverPath(), {"--version"});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).startsWith("brenu-server "));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc code must be included here,
// under this file's name.
QTEST_GUILESS_MAIN(ServerConfigFile)
#include "tst_server_config_file.moc"
