#include "test_server.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

TestServer::TestServer(const QStringList& extraArgs)
    : m_extraArgs(extraArgs) {
    start();
}

TestServer::~TestServer() {
    stop();
}

QString TestServer::serverPath() {
    return QStringLiteral(BRENU_SERVER_PATH);
}
QString TestServer::testDataDir() {
    return QStringLiteral(BRENU_TEST_DATA_DIR);
}

QString TestServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
QString TestServer::apiUrl() const {
    return baseUrl() + QStringLiteral("/api");
}

bool TestServer::start() {
    if (!m_dataDir.isValid()) {
        m_error = QStringLiteral("could not create a temporary data folder");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(serverPath());
    m_process->setArguments(QStringList{QStringLiteral("--data"), m_dataDir.path(), QStringLiteral("--host"),
                                        host(), QStringLiteral("--port"), QStringLiteral("0")} +
                            m_extraArgs);
    // The request log goes to stderr; let it show in the test output for diagnosis.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test killed by a timeout never runs its destructors; the server must not outlive it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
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
        if (m_process->canReadLine()) {
            line = m_process->readLine();
            break;
        }
        if (m_process->state() != QProcess::Running) {
            m_error = QStringLiteral("brenu-server exited early");
            return false;
        }
        m_process->waitForReadyRead(100);
    }
    const auto match = portPattern.match(QString::fromUtf8(line).trimmed());
    if (!match.hasMatch()) {
        m_error = QStringLiteral("brenu-server printed no port: ") + QString::fromUtf8(line);
        return false;
    }
    m_port = match.captured(1).toUShort();
    return m_port != 0;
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
    all.insert(args.isEmpty() ? 0 : 1, m_dataDir.path());
    all.insert(args.isEmpty() ? 0 : 1, QStringLiteral("--data"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(serverPath(), all);
    process.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
