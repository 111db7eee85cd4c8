// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a client sends ends up in the server's log one line per request, whatever it contains.
#include "http/log_text.h"

#include <QtTest>

class LogTextTest : public QObject {
    Q_OBJECT
private slots:
    void escapedForLog_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("plain path") << QByteArray("/api/todos/3/") << QByteArray("/api/todos/3/");
        QTest::newRow("forged line") << QByteArray("/x\nPOST /api/auth/token/ 200 1ms")
                                     << QByteArray("/x\\x0APOST /api/auth/token/ 200 1ms");
        QTest::newRow("carriage return and tab") << QByteArray("a\r\tb") << QByteArray("a\\x0D\\x09b");
        QTest::newRow("terminal escape") << QByteArray("\x1b[2J") << QByteArray("\\x1B[2J");
        QTest::newRow("backslash cannot fake an escape") << QByteArray("\\x0A") << QByteArray("\\x5Cx0A");
        QTest::newRow("utf-8 kept") << QByteArray("/caf\xC3\xA9") << QByteArray("/caf\xC3\xA9");
    }
    void escapedForLog() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, logged);
        QCOMPARE(QByteArray::fromStdString(::escapedForLog(text.toStdString())), logged);
    }
};

QTEST_APPLESS_MAIN(LogTextTest)
#include "tst_log_text.moc"
