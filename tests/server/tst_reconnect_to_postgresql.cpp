// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PostgreSQL ends the server's connections (a restart, a failover, an administrator's
// pg_terminate_backend): the next reads go through on new connections, statements that the old
// ones had prepared included, and the next write too.
#include "server_database.h"
#include "server_test_client.h"

#include <QtTest>

class DatabaseReconnect : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesGoOnAfterTheConnectionsEnd() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        // Registered as server-pg/ only; run by hand without BRENU_TEST_DATABASE it has nothing to do.
        if (!server.usesPostgres())
            QSKIP("runs against PostgreSQL only (server-pg/tst_reconnect_to_postgresql)");
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        EXPECT_STATUS(ada.post("/todos/", {{"title", "Water the plants"}}), 201);
        // Every reader and the writer have run, and prepared, the statements of a list.
        for (int i = 0; i < 20; ++i)
            EXPECT_STATUS(ada.get("/todos/"), 200);

        const auto ended =
            serverDatabaseColumn(server, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                         "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        QVERIFY(!ended.empty());

        for (int i = 0; i < 20; ++i) {
            const auto list = ada.get("/todos/");
            EXPECT_STATUS(list, 200);
            QCOMPARE(list.body.size(), 1u);
        }
        EXPECT_STATUS(ada.post("/todos/", {{"title", "Call the plumber"}}), 201);
        QCOMPARE(ada.get("/todos/").body.size(), 2u);
    }
};

QTEST_GUILESS_MAIN(DatabaseReconnect)
#include "tst_reconnect_to_postgresql.moc"
