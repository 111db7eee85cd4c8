// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A connection keeps the statements it compiled and runs them again. What that must not change:
// a statement run again starts from its first row with nothing of its last bindings, two of the
// same text can be open at once, one left half read does not hold the reader's old snapshot, and
// a connection that meets more texts than it keeps still answers every one.
#include "storage/database.h"
#include "storage/sqlite_backend.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

class SqliteStatements : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::string m_path;

    std::unique_ptr<Database> reader() {
        auto backend = std::make_unique<SqliteBackend>(m_path);
        backend->onlyRead();
        return std::make_unique<Database>(std::move(backend));
    }

private slots:
    void init() {
        m_path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + ".sqlite").toStdString();
        Database db(m_path);
        db.run("CREATE TABLE numbers (n INTEGER NOT NULL, name TEXT)");
        for (int n = 1; n <= 5; ++n)
            db.run("INSERT INTO numbers (n, name) VALUES (?, ?)", n, "n" + std::to_string(n));
    }

    void aStatementRunAgainStartsAfresh() {
        Database db(m_path);
        const std::string sql = "SELECT n FROM numbers WHERE n >= ? ORDER BY n";
        {
            auto rows = db.query(sql, 2);
            QVERIFY(rows.step());
            QCOMPARE(rows.int64(0), 2);
        }
        // Left after one row: the next run begins at the first row of its own bindings.
        auto rows = db.query(sql, 4);
        QVERIFY(rows.step());
        QCOMPARE(rows.int64(0), 4);
        QVERIFY(rows.step());
        QCOMPARE(rows.int64(0), 5);
        QVERIFY(!rows.step());
        // A NULL bound where a value was before matches nothing, as SQL says.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM numbers WHERE name = ?", std::string("n3")).value_or(-1), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM numbers WHERE name = ?", nullptr).value_or(-1), 0);
    }

    void twoOfTheSameTextAtOnce() {
        Database db(m_path);
        const std::string sql = "SELECT n FROM numbers WHERE n > ? ORDER BY n";
        auto outer = db.query(sql, 3);
        QVERIFY(outer.step());
        QCOMPARE(outer.int64(0), 4);
        {
            auto inner = db.query(sql, 0);
            int count = 0;
            while (inner.step())
                ++count;
            QCOMPARE(count, 5);
        }
        QVERIFY(outer.step());
        QCOMPARE(outer.int64(0), 5);
        QVERIFY(!outer.step());
    }

    void aHalfReadStatementLetsTheReaderSeeLaterWrites() {
        Database writer(m_path);
        auto read = reader();
        // Outside a transaction of its own, a statement is its own snapshot for as long as it is
        // not finished: kept unfinished, it would keep this one.
        {
            auto rows = read->query("SELECT n FROM numbers ORDER BY n");
            QVERIFY(rows.step());
        }
        writer.run("INSERT INTO numbers (n, name) VALUES (6, 'n6')");
        QCOMPARE(read->scalar("SELECT COUNT(*) FROM numbers").value_or(-1), 6);
        auto rows = read->query("SELECT n FROM numbers ORDER BY n");
        int count = 0;
        while (rows.step())
            ++count;
        QCOMPARE(count, 6);
    }

    void moreTextsThanItKeeps() {
        Database db(m_path);
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 700; ++k) {
                const auto sql = "SELECT n + " + std::to_string(k) + " FROM numbers WHERE n = ?";
                QCOMPARE(db.scalar(sql, 2).value_or(-1), 2 + k);
            }
        }
    }
};

QTEST_GUILESS_MAIN(SqliteStatements)
#include "tst_sqlite_statements.moc"
