// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_server.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <pqxx/pqxx>

#include <csignal>
#include <sys/prctl.h>

// Runs the real server as a child process for a test and, when an admin URL is configured, gives
// it a PostgreSQL database of its own. The constructor creates the database, then start() launches
// the process and learns its port from the first line on stdout; the URLs are usable only after
// that. Failures end up in m_error instead of being thrown. A second node shares the database
// through a shared pointer, so the database is dropped when the last node holding it goes.
struct TestServer::SharedDatabase {
    QString adminUrl;
    QString name;
    QString url;

    explicit SharedDatabase(const QString& admin)
        : adminUrl(admin) {
        name =
            QStringLiteral("brenu_test_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
        // The name is made of hex digits only, so it can stand in the SQL text.
        pqxx::connection connection(adminUrl.toStdString());
        // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the statement runs
        // without one.
        pqxx::nontransaction work(connection);
        work.exec("CREATE DATABASE " + name.toStdString());
        url = adminUrl.left(adminUrl.lastIndexOf('/') + 1) + name;
    }
    ~SharedDatabase() {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // only a warning.
        try {
            pqxx::connection connection(adminUrl.toStdString());
            pqxx::nontransaction work(connection);
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail.
            work.exec("DROP DATABASE IF EXISTS " + name.toStdString() + " WITH (FORCE)");
        } catch (const std::exception& error) {
            qWarning("could not drop the test database %s: %s", qPrintable(name), error.what());
        }
    }
    SharedDatabase(const SharedDatabase&) = delete;
    SharedDatabase& operator=(const SharedDatabase&) = delete;
};

QString TestServer::postgresAdminUrl() {
    return qEnvironmentVariable("BRENU_TEST_DATABASE");
}

TestServer::TestServer(const QStringList& extraArgs)
    : m_extraArgs(extraArgs) {
    // start() passes --data itself, so the caller's pair is taken out of the extra arguments to
    // keep the option from appearing twice. A trailing --data with no value stays where it is.
    if (const auto at = m_extraArgs.indexOf(QStringLiteral("--data"));
        at >= 0 && at + 1 < m_extraArgs.size()) {
        m_ownDataDir = m_extraArgs.at(at + 1);
        m_extraArgs.remove(at, 2);
    }
    if (!postgresAdminUrl().isEmpty()) {
        try {
            m_database = std::make_shared<SharedDatabase>(postgresAdminUrl());
            m_databaseUrl = m_database->url;
        } catch (const std::exception& error) {
            m_error = QStringLiteral("could not create a PostgreSQL test database: ") + error.what();
            return;
        }
    }
    start();
}

TestServer::TestServer(const QStringList& extraArgs, std::shared_ptr<SharedDatabase> database,
                       const QString& dataDir)
    : m_extraArgs(extraArgs)
    , m_sharedDataDir(dataDir)
    , m_database(std::move(database))
    , m_databaseUrl(m_database ? m_database->url : QString()) {
    start();
}

std::unique_ptr<TestServer> TestServer::secondNode(const QStringList& extraArgs) const {
    return std::unique_ptr<TestServer>(new TestServer(extraArgs, m_database, dataPath()));
}

QStringList TestServer::databaseArgs() const {
    if (m_databaseUrl.isEmpty())
        return {};
    return {QStringLiteral("--database"), m_databaseUrl};
}

void TestServer::kill() {
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
    m_port = 0;
}

// The destructor body runs before the members are destroyed, so this node's server has been
// stopped before its share of the database is released.
TestServer::~TestServer() {
    stop();
}

QString TestServer::serverPath() {
    return QStringLiteral(BRENU_SERVER_PATH);
}
QString TestServer::testDataDir() {
    return QStringLiteral(BRENU_TEST_DATA_DIR);
}

qint64 TestServer::processId() const {
    return m_process && m_process->state() == QProcess::Running ? m_process->processId() : 0;
}

QString TestServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
QString TestServer::apiUrl() const {
    return baseUrl() + QStringLiteral("/api");
}

bool TestServer::start() {
    if (m_sharedDataDir.isEmpty() && !m_dataDir.isValid()) {
        m_error = QStringLiteral("could not create a temporary data folder");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(serverPath());
    m_process->setArguments(QStringList{QStringLiteral("--data"), dataPath(), QStringLiteral("--host"),
                                        host(), QStringLiteral("--port"), QString::number(m_wantedPort)} +
                            databaseArgs() + m_extraArgs);
    // The request log goes to stderr; let it show in the test output for diagnosis.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test killed by a timeout never runs its destructors; the server must not outlive it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Everything set above, the parent-death signal included, must be in place before this call,
    // because it applies to the child launched here.
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        m_error = m_process->errorString();
        return false;
    }
    // The server's first line on stdout names the port it bound: "... 127.0.0.1:PORT".
    static const QRegularExpression portPattern(QStringLiteral(":(\\d+)\\s*$"));
    QDeadlineTimer deadline(10000);
    QByteArray line;
    while (!deadline.hasExpired()) {
        // A complete line is looked for before the process state, so a line already buffered is
        // still read if the server has since exited.
        if (m_process->canReadLine()) {
            line = m_process->readLine();
            break;
        }
        if (m_process->state() != QProcess::Running) {
            m_error = QStringLiteral("brenu-server exited early");
            return false;
        }
        // Waiting in slices of 100 ms lets the loop notice an early exit without using up the full
        // ten seconds.
        m_process->waitForReadyRead(100);
    }
    // If the deadline passes, the line is still empty and the missing match reports the failure.
    const auto match = portPattern.match(QString::fromUtf8(line).trimmed());
    if (!match.hasMatch()) {
        m_error = QStringLiteral("brenu-server printed no port: ") + QString::fromUtf8(line);
        return false;
    }
    // A number above 65535 does not fit and converts to 0, which counts as a failed start.
    m_port = match.captured(1).toUShort();
    return m_port != 0;
}

bool TestServer::startOnPort(quint16 port) {
    m_wantedPort = port;
    const bool started = start();
    // The requested port holds for this one start; a later restart() passes 0 again.
    m_wantedPort = 0;
    return started;
}

void TestServer::stop() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
    m_port = 0;
}

bool TestServer::restart() {
    stop();
    return start();
}

bool TestServer::restart(const QStringList& extraArgs) {
    m_extraArgs = extraArgs;
    return restart();
}

int TestServer::runCommand(const QStringList& args, QString* output) const {
    QProcess process;
    QStringList all = args;
    // The subcommand comes first, then the data folder.
    const qsizetype at = args.isEmpty() ? 0 : 1;
    all.insert(at, dataPath());
    all.insert(at, QStringLiteral("--data"));
    const QStringList database = databaseArgs();
    // Inserting backwards at the same index keeps the option before its value: arguments x y
    // become x --database URL --data DIR y.
    for (qsizetype i = database.size() - 1; i >= 0; --i)
        all.insert(at, database[i]);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(serverPath(), all);
    process.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
