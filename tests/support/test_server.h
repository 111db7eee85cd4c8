#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Starts the built brenu-server on a free loopback port with a fresh data folder, and stops it
// when destroyed. Every integration test talks to one of these; nothing leaves the machine.
class TestServer {
public:
    // extraArgs are passed to the server, e.g. {"--access-ttl", "2"}.
    explicit TestServer(const QStringList& extraArgs = {});
    ~TestServer();

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QString apiUrl() const;  // baseUrl() + "/api"
    QString dataDir() const { return m_dataDir.path(); }
    QString errorString() const { return m_error; }

    // Runs the server binary once with a subcommand on this server's data folder,
    // e.g. runCommand({"import-ics", "--user", "a@b.c", "--feed", "Work", file}).
    // Returns the exit code; output is collected into *output when given.
    int runCommand(const QStringList& args, QString* output = nullptr) const;

    // Stops and starts the server again on the same data folder (a new port).
    bool restart();
    // The same with other extra arguments from now on.
    bool restart(const QStringList& extraArgs);

    static QString serverPath();
    static QString testDataDir();

private:
    bool start();
    void stop();

    QStringList m_extraArgs;
    QTemporaryDir m_dataDir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};
