// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server_test_client.h"

// Names that other users see are kept without the invisible characters that disguise them: a
// right-to-left override turns "Invoice \u202Efdp.exe" into "Invoice exe.pdf" on screen, and a
// zero-width space makes "admin" and "ad\u200Bmin" two different people who look alike.
class HiddenControls : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test and skips the rest if it fails, so a server that did
    // not start is reported once with its own error.
    void initTestCase() { QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString())); }

    void strippedWhereverANameIsKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("kept");
        // Each character is spelled out as its three UTF-8 bytes, because the rows compare raw
        // bytes and an invisible character in the source could not be checked by eye.
        const QByteArray override = "\xE2\x80\xAE";  // U+202E
        const QByteArray zeroWidth = "\xE2\x80\x8B"; // U+200B
        const QByteArray isolate = "\xE2\x81\xA6";   // U+2066
        const QByteArray byteOrder = "\xEF\xBB\xBF"; // U+FEFF
        const QByteArray mark = "\xE2\x80\x8F";      // U+200F
        QTest::newRow("task title") << "title"
                                    << "Pay " + override + "exe.pdf" << QByteArray("Pay exe.pdf");
        // One character leads and the other trails, so both ends of a name are covered as well as
        // the middle.
        QTest::newRow("group name") << "group" << isolate + "Home" + byteOrder << QByteArray("Home");
        QTest::newRow("display name") << "name"
                                      << "Ad" + zeroWidth + "min" << QByteArray("Admin");
        QTest::newRow("email") << "email"
                               << "boss" + mark + "@example.com" << QByteArray("boss@example.com");
        // The counterpart to the other rows: plain Hebrew letters must come back byte for byte, so
        // a filter that dropped all right-to-left text would fail here.
        QTest::newRow("right-to-left text kept") << "title" << QByteArray("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D")
                                                 << QByteArray("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    }

    void strippedWhereverANameIsKept() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, kept);
        const std::string text = sent.toStdString();
        ApiSession user(m_server);
        // Every row signs up on the same server, so the counter keeps addresses and user names
        // apart: the first row run gets "p1" and "user1", the next "p2" and "user2".
        const std::string tag = std::to_string(++m_users);
        if (kind == "email") {
            EXPECT_STATUS(user.signUp("p" + tag + "+" + text, "user" + tag), 201);
            QCOMPARE(user.user["email"].get<std::string>(), "p" + tag + "+" + kept.toStdString());
            // The address signs in as typed, hidden characters or not.
            ApiSession again(m_server);
            EXPECT_STATUS(again.signIn("p" + tag + "+" + text), 200);
            return;
        }
        EXPECT_STATUS(user.signUp("p" + tag + "@example.com", "user" + tag), 201);
        Reply reply;
        // Group and display name both come back under "name"; only a task overrides this.
        std::string field = "name";
        if (kind == "title") {
            reply = user.post("/todos/", {{"title", text}});
            field = "title";
        } else if (kind == "group") {
            reply = user.post("/categories/", {{"name", text}});
        } else {
            reply = user.patch("/auth/me/", {{"name", text}});
        }
        // Creating and patching may answer with different success codes, so any 2xx passes: 201 /
        // 100 is 2.
        QVERIFY2(reply.status / 100 == 2, describe(reply).constData());
        QCOMPARE(QByteArray::fromStdString(reply.body[field].get<std::string>()), kept);
    }

    void nothingButHiddenControlsIsNoTitle() {
        ApiSession user(m_server);
        EXPECT_STATUS(user.signUp("blank@example.com", "blank"), 201);
        // A zero-width space, a right-to-left override and an ordinary space: with the first two
        // stripped, only blank space is left, which must be refused like an empty title.
        const auto reply = user.post("/todos/", {{"title", "\xE2\x80\x8B\xE2\x80\xAE "}});
        EXPECT_STATUS(reply, 400);
        QCOMPARE(fieldSentence(reply, "title"), std::string("Give the task a title."));
    }

private:
    // Shared by all tests and rows, so accounts made in one are still there in the next.
    TestServer m_server;
    int m_users = 0;
};

QTEST_MAIN(HiddenControls)
#include "tst_hidden_controls.moc"
