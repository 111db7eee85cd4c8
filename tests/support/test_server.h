// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Starts the built brenu-server on a free loopback port with a fresh data folder, and stops it
// when destroyed. Every integration test talks to one of these; nothing leaves the machine.
//
// When BRENU_TEST_DATABASE names a PostgreSQL server (the URL of a database to connect to for
// administration, on loopback; tests/support/postgres_cluster.sh starts one), each TestServer
// creates a fresh database there, runs on it and drops it afterwards; the data folder stays empty.
class TestServer {
public:
    // extraArgs are passed to the server, e.g. {"--access-ttl", "2"}. A "--data DIR" among them
    // replaces the temporary data folder (the server creates DIR when it is missing).
    explicit TestServer(const QStringList& extraArgs = {});
    ~TestServer();

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QString apiUrl() const;  // baseUrl() + "/api"
    QString dataDir() const { return dataPath(); }
    QString errorString() const { return m_error; }
    // The server process's id while it runs (for reading /proc), 0 otherwise.
    qint64 processId() const;
    // The PostgreSQL database's URL, or empty when the server runs on SQLite in dataDir().
    QString databaseUrl() const { return m_databaseUrl; }
    bool usesPostgres() const { return !m_databaseUrl.isEmpty(); }
    // The maintenance URL from BRENU_TEST_DATABASE, or empty.
    static QString postgresAdminUrl();

    // Another node on the same database (and the same data folder): what a second server behind
    // a load balancer would be. Shares this server's database; stops when destroyed.
    std::unique_ptr<TestServer> secondNode(const QStringList& extraArgs = {}) const;
    // Stops the server as a crash would (SIGKILL), without cleaning up.
    void kill();
    // Starts a killed or stopped server again (a new port).
    bool start();
    // Starts a killed server again on the port it had, as a service that comes back at its
    // address: clients pointed at it find it again.
    bool startOnPort(quint16 port);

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
    struct SharedDatabase; // a PostgreSQL database of its own, dropped with the last node on it
    TestServer(const QStringList& extraArgs, std::shared_ptr<SharedDatabase> database,
               const QString& dataDir);
    void stop();
    QStringList databaseArgs() const;
    QString dataPath() const {
        if (!m_ownDataDir.isEmpty())
            return m_ownDataDir;
        return m_sharedDataDir.isEmpty() ? m_dataDir.path() : m_sharedDataDir;
    }

    QStringList m_extraArgs;
    QTemporaryDir m_dataDir;
    QString m_sharedDataDir;                    // a second node's: the first node's folder
    QString m_ownDataDir;                       // one the test named with --data
    std::shared_ptr<SharedDatabase> m_database; // dropped when the last node on it goes
    QString m_databaseUrl;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    quint16 m_wantedPort = 0; // 0: any free port
    QString m_error;
};
