// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stores write SQLite's placeholders; the PostgreSQL back end numbers them its way, leaving
// text in quotes and comments as it is.
#include "storage/postgres_backend.h"

#include <QtTest>

class PostgresPlaceholders : public QObject {
    Q_OBJECT
private slots:
    void translates_data() {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("postgres");
        QTest::newRow("in order") << "SELECT a FROM t WHERE b = ? AND c = ?"
                                  << "SELECT a FROM t WHERE b = $1 AND c = $2";
        QTest::newRow("numbered, used twice") << "WHERE email = ?1 OR username = ?1"
                                              << "WHERE email = $1 OR username = $1";
        QTest::newRow("two digits") << "VALUES (?9, ?10, ?11)"
                                    << "VALUES ($9, $10, $11)";
        // As SQLite counts: a bare ? takes the next number after the largest so far.
        QTest::newRow("bare after numbered") << "?2 AND ? AND ?1"
                                             << "$2 AND $3 AND $1";
        QTest::newRow("question mark in text") << "SELECT 'why?' , ? FROM t WHERE n = 'a''?b'"
                                               << "SELECT 'why?' , $1 FROM t WHERE n = 'a''?b'";
        QTest::newRow("quoted name") << "SELECT \"odd?\" FROM t WHERE x = ?"
                                     << "SELECT \"odd?\" FROM t WHERE x = $1";
        QTest::newRow("comment") << "SELECT ? -- why?\nFROM t WHERE x = ?"
                                 << "SELECT $1 -- why?\nFROM t WHERE x = $2";
        QTest::newRow("cast after a placeholder")
            << "SELECT value::bigint FROM json_array_elements_text(?1::json)"
            << "SELECT value::bigint FROM json_array_elements_text($1::json)";
    }
    void translates() {
        QFETCH(QString, sqlite);
        QFETCH(QString, postgres);
        QCOMPARE(QString::fromStdString(postgresPlaceholders(sqlite.toStdString())), postgres);
    }

    void redactsPasswords_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user and password") << "postgresql://brenu:s3cret@db.internal:5432/brenu"
                                           << "postgresql://brenu:***@db.internal:5432/brenu";
        QTest::newRow("password with @") << "postgresql://brenu:p@ss@db/brenu"
                                         << "postgresql://brenu:***@db/brenu";
        QTest::newRow("no password") << "postgresql://brenu@db/brenu"
                                     << "postgresql://brenu@db/brenu";
        QTest::newRow("password parameter") << "postgres://db/brenu?sslmode=require&password=s3cret&x=1"
                                            << "postgres://db/brenu?sslmode=require&password=***&x=1";
    }
    void redactsPasswords() {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(redactedDatabaseUrl(url.toStdString())), shown);
    }
};

QTEST_GUILESS_MAIN(PostgresPlaceholders)
#include "tst_postgres_placeholders.moc"
