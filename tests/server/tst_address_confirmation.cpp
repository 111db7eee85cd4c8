// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Confirming an account's address: the link mailed over SMTP at sign-up and after a change of
// address, asking for another, and a server that sends no mail.

#include "server_test_client.h"
#include "smtp_sink.h"

#include <QRegularExpression>

namespace {

// Starts a TestServer whose mail goes to an SmtpSink, signs accounts up through ApiSession,
// follows the mailed links with page(), and compares the outcome with what /auth/me/ and
// /invitations/ report. linkIn takes the link out of a raw message. The sink works on the test's
// own event loop and keeps messages of different accounts in one list, so a test waits for an
// exact count before it reads one by position. The remaining tests cover a server started without
// --smtp and mail options that stop it from starting.
std::string linkIn(const QByteArray& message) {
    // The pattern stops at whitespace, so a link folded over two lines would not match and the
    // result would be empty.
    const auto match = QRegularExpression(QStringLiteral("http://[^\\s]+/confirm/[A-Za-z0-9_-]+/"))
                           .match(QString::fromUtf8(message));
    return match.hasMatch() ? match.captured(0).toStdString() : std::string();
}

} // namespace

class AddressConfirmationTest : public QObject {
    Q_OBJECT

private slots:
    void theMailedLinkConfirmsTheAddressOnce() {
        // Declared before the server because the server's arguments need its port; it is also
        // destroyed after the server.
        SmtpSink sink;
        TestServer server({"--smtp", sink.url(), "--mail-from", "brenu@example.com"});
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("olga@example.com", "olga"), 201);
        auto group = owner.post("/categories/", {{"name", "Plans"}, {"color", nullptr}, {"parent", nullptr}});
        // No account has this address yet, so the share has to wait for whoever signs up with it
        // and confirms it.
        EXPECT_STATUS(
            owner.post("/shares/",
                       {{"email", "ada@example.com"}, {"access", "read"}, {"category", group.body["id"]}}),
            201);

        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        // Olga's sign-up mail is the first and Ada's the second, so only at two is last() the one
        // to read.
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages().size(), 2, 20000);
        const QByteArray mail = sink.messages().last();
        QVERIFY2(mail.contains("To: ada@example.com\r\n"), mail.constData());
        QVERIFY2(mail.contains("Subject: Confirm your address for brenu\r\n"), mail.constData());
        const std::string link = linkIn(mail);
        QVERIFY2(!link.empty(), mail.constData());
        // Signed in but unconfirmed, Ada is not told of the waiting share; the same request yields
        // one invitation after the link is opened.
        QCOMPARE(ada.get("/invitations/").body, json::array());

        // page() sends no Authorization header, so the link alone has to confirm the address.
        auto page = ApiSession(server).page(link);
        EXPECT_STATUS(page, 200);
        QVERIFY2(page.text.find("ada@example.com") != std::string::npos, page.text.c_str());
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(true));
        QCOMPARE(ada.get("/invitations/").body.size(), std::size_t(1));
        // Opening the link used it up.
        EXPECT_STATUS(ApiSession(server).page(link), 404);
        // With nothing left to confirm the answer is 200; the 202 in the next test is for a
        // request that sends a mail.
        auto already = ada.post("/auth/confirm-email/");
        EXPECT_STATUS(already, 200);
        QCOMPARE(already.body["email_confirmed"], json(true));
    }

    // A new address gets a link of its own; a link sent before the change confirms nothing.
    void aLinkConfirmsOnlyTheAddressItWasSentTo() {
        SmtpSink sink;
        TestServer server({"--smtp", sink.url(), "--mail-from", "brenu@example.com"});
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages().size(), 1, 20000);
        const std::string oldLink = linkIn(sink.messages().last());

        EXPECT_STATUS(ada.patch("/auth/me/", {{"email", "ada@new.example"}}), 200);
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages().size(), 2, 20000);
        QVERIFY(sink.messages().last().contains("To: ada@new.example\r\n"));
        EXPECT_STATUS(ApiSession(server).page(oldLink), 404);
        // The 404 alone would not prove it: the flag shows that the old link left the new address
        // unconfirmed.
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(false));

        auto another = ada.post("/auth/confirm-email/");
        EXPECT_STATUS(another, 202);
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages().size(), 3, 20000);
        // The link from the address change, at(1), is tried before this one. In the other order
        // the account would already be confirmed, and a 404 would not show that asking again had
        // voided it.
        const std::string newest = linkIn(sink.messages().last());
        // Asking again voids the link before it.
        EXPECT_STATUS(ApiSession(server).page(linkIn(sink.messages().at(1))), 404);
        EXPECT_STATUS(ApiSession(server).page(newest), 200);
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(true));
    }

    // Without --smtp there is no link to send, so asking for one is a conflict (409) and the
    // command line takes its place.
    void withoutMailTheAdministratorConfirms() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        auto refused = ada.post("/auth/confirm-email/");
        EXPECT_STATUS(refused, 409);
        QVERIFY(refused.body["detail"].get<std::string>().find("administrator") != std::string::npos);
        // The account signed up in lower case; the command must find it whatever the case.
        QCOMPARE(server.runCommand({"confirm-email", "--email", "ADA@example.com"}), 0);
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(true));
    }

    void mailSettingsAreChecked_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("no sender") << QStringList{"--smtp", "smtp://127.0.0.1:25"} << "--mail-from";
        // A sender is given here, so the URL is the only thing left to complain about.
        QTest::newRow("not an SMTP URL")
            << QStringList{"--smtp", "http://mail", "--mail-from", "a@b.c"} << "smtp:// or smtps://";
    }
    void mailSettingsAreChecked() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        QProcess process;
        // The complaint is found whether it is written to standard output or standard error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QTemporaryDir data;
        process.start(TestServer::serverPath(), QStringList{"--data", data.path(), "--port", "0"} + args);
        // A server that accepted the settings would keep running and fail here by timeout.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        const QString output = QString::fromUtf8(process.readAll());
        QVERIFY2(output.contains(complaint), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(AddressConfirmationTest)
#include "tst_address_confirmation.moc"
