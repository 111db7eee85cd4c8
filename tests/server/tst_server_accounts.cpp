// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server_test_client.h"

#include <QThread>

// Accounts over loopback: sign-up, sign-in, token expiry and rotation, the profile.
class ServerAccounts : public QObject {
    Q_OBJECT
private slots:
    void signUpSignInAndMe() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession alice(server);
        auto reply = alice.signUp("Alice@Example.com", "alice", "Alice Liddell");
        EXPECT_STATUS(reply, 201);
        QVERIFY(reply.body["access"].is_string() && reply.body["refresh"].is_string());
        // Two distinct tokens are needed because they have different uses: the access token opens
        // requests, the refresh token buys a new pair. That one is not taken for the other is
        // checked in accessTokensExpireAndRefreshTokensRotate.
        QVERIFY(reply.body["access"] != reply.body["refresh"]);
        QVERIFY(reply.body["access"].get<std::string>().size() >= 40);
        const auto user = reply.body["user"];
        QVERIFY(user["id"].is_number_integer());
        QCOMPARE(user["email"], json("Alice@Example.com"));
        QCOMPARE(user["username"], json("alice"));
        QCOMPARE(user["name"], json("Alice Liddell"));
        // These are the settings of an account that has chosen nothing yet. profileChanges leans
        // on the second one, expecting show_weekend to be still false after it has changed the
        // week start alone.
        QCOMPARE(user["week_starts_on"], json(0));
        QCOMPARE(user["show_weekend"], json(false));

        // The account name is an e-mail address or a user name, in any case.
        for (const char* account : {"alice@example.com", "ALICE", " alice "}) {
            // A new session for each spelling holds no token from the sign-up, so the profile read
            // below can succeed only with what this sign-in brought. The last spelling has spaces
            // around it, so the name must also be trimmed before the lookup.
            ApiSession again(server);
            EXPECT_STATUS(again.signIn(account), 200);
            QCOMPARE(again.user["id"], user["id"]);
            auto me = again.get("/auth/me/");
            EXPECT_STATUS(me, 200);
            QCOMPARE(me.body["email"], json("Alice@Example.com"));
        }
    }

    void signUpRefusals_data() {
        QTest::addColumn<QString>("bodyText");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("word"); // a word the sentence must contain
        QTest::newRow("taken email")
            << R"({"email":"TAKEN@example.com","username":"fresh","name":"","password":"password1"})"
            << "email"
            << "email";
        // The reverse of the row above: the address is new and "Taken" differs from the existing
        // user name "taken" by its capital alone.
        QTest::newRow("taken username")
            << R"({"email":"fresh@example.com","username":"Taken","name":"","password":"password1"})"
            << "username"
            << "username";
        QTest::newRow("no at sign") << R"({"email":"nobody","username":"fresh","password":"password1"})"
                                    << "email"
                                    << "email";
        // "short" has 5 characters. The word looked for is the limit itself, so the sentence must
        // tell the user that 8 are needed.
        QTest::newRow("short password")
            << R"({"email":"f@example.com","username":"fresh","password":"short"})"
            << "password"
            << "8";
        // Two characters are one below the limit, and the sentence must name the 3.
        QTest::newRow("short username")
            << R"({"email":"f@example.com","username":"ab","password":"password1"})"
            << "username"
            << "3";
        // A number where text belongs must end as an ordinary refusal under the field, not as a
        // failure of the server.
        QTest::newRow("email not text") << R"({"email":5,"username":"fresh","password":"password1"})"
                                        << "email"
                                        << "";
        QTest::newRow("password missing") << R"({"email":"f@example.com","username":"fresh"})"
                                          << "password"
                                          << "";
    }
    // Runs once for each row, each time against a server of its own, so nothing that one row
    // creates can affect the next.
    void signUpRefusals() {
        QFETCH(QString, bodyText);
        QFETCH(QString, field);
        QFETCH(QString, word);
        TestServer server;
        ApiSession first(server);
        // This account has to exist before the row's body is sent, because the two "taken" rows
        // are refused only for clashing with it.
        EXPECT_STATUS(first.signUp("taken@example.com", "taken"), 201);

        ApiSession second(server);
        // The body goes out as text, which lets a row leave a field out or give it the wrong type.
        auto reply = second.postRaw("/auth/register/", bodyText.toStdString());
        EXPECT_STATUS(reply, 400);
        const auto sentence = fieldSentence(reply, field.toStdString());
        QVERIFY2(!sentence.empty(), describe(reply).constData());
        QVERIFY2(sentence.find(word.toStdString()) != std::string::npos, sentence.c_str());
        // Nothing was created: the would-be account cannot sign in.
        EXPECT_STATUS(second.signIn("fresh"), 401);
        // The "taken username" row carries this address and no user name "fresh", so for that row
        // the sign-in by address is the one that would uncover an account created by mistake.
        EXPECT_STATUS(second.signIn("fresh@example.com"), 401);
    }

    // Both the accounts and the access tokens already handed out must outlive the server process.
    void accountsAndSessionsSurviveARestart() {
        TestServer server;
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        QVERIFY(server.restart());
        ApiSession again(server);
        // The token issued before the restart is carried over by hand. A sign-in here would fetch
        // a new token and prove nothing about the old one.
        again.access = alice.access;
        EXPECT_STATUS(again.get("/auth/me/"), 200);
        EXPECT_STATUS(ApiSession(server).signIn("alice"), 200);
    }

    // A wrong password for a real account and an account that does not exist get the same status,
    // so the status does not tell which names are registered.
    void wrongCredentialsAnswer401WithDetail() {
        TestServer server;
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        ApiSession stranger(server);
        // The first element spells out std::pair because a list made of bare braces gives the loop
        // no element type to deduce; the second element then takes its type from the first.
        for (const auto& [account, password] :
             {std::pair{"alice", "wrong-password"}, {"nobody", "password1"}}) {
            auto reply = stranger.signIn(account, password);
            EXPECT_STATUS(reply, 401);
            QVERIFY(reply.body["detail"].is_string() && !reply.body["detail"].get<std::string>().empty());
            QVERIFY(!reply.body.contains("access"));
        }
        auto noToken = stranger.get("/auth/me/");
        EXPECT_STATUS(noToken, 401);
        // The session had no token in the request before this one. A made-up token must fare no
        // better than none.
        stranger.access = "not-a-real-token";
        EXPECT_STATUS(stranger.get("/auth/me/"), 401);
    }

    // Ten wrong passwords are each answered 401, and the eleventh attempt gets 429 although its
    // password is right. The block therefore has to be checked before the password decides the
    // answer.
    void repeatedFailedSignInsAreSlowedDown() {
        TestServer server;
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        ApiSession guesser(server);
        // Attempts 0 to 9 must all still answer 401, so a limit lowered below ten failures breaks
        // this loop, and one raised above ten breaks the 429 check after it.
        for (int attempt = 0; attempt < 10; ++attempt)
            EXPECT_STATUS(guesser.signIn("alice", "guess-" + std::to_string(attempt)), 401);
        // Even the right password waits now, so guessing cannot go on.
        auto blocked = guesser.signIn("alice");
        EXPECT_STATUS(blocked, 429);
        QVERIFY(blocked.body["detail"].is_string());
        // Other accounts are not affected.
        ApiSession bob(server);
        // Bob connects over the same loopback address as the guesser. A block on the client's
        // address alone would stop him too.
        EXPECT_STATUS(bob.signUp("bob@example.com", "bob"), 201);
        EXPECT_STATUS(bob.signIn("bob"), 200);
    }

    // Access tokens live one second here. The first profile read has to follow the sign-up
    // closely, within that second, and the second read comes after it has passed.
    void accessTokensExpireAndRefreshTokensRotate() {
        TestServer server({"--access-ttl", "1"});
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        EXPECT_STATUS(alice.get("/auth/me/"), 200);
        // 1100 ms is the one-second lifetime plus a margin of 100 ms.
        QThread::msleep(1100);
        EXPECT_STATUS(alice.get("/auth/me/"), 401);

        const auto oldRefresh = alice.refresh;
        // The session's access token has just expired, and the refresh must succeed all the same,
        // since this is the moment a client needs it.
        auto renewed = alice.post("/auth/token/refresh/", {{"refresh", oldRefresh}});
        EXPECT_STATUS(renewed, 200);
        QVERIFY(renewed.body["access"].is_string());
        QVERIFY(renewed.body["refresh"].is_string());
        QVERIFY(renewed.body["refresh"] != json(oldRefresh));
        alice.access = renewed.body["access"];
        EXPECT_STATUS(alice.get("/auth/me/"), 200);

        // The new refresh token rotates in turn (a spent one coming back is in tst_hostile_accounts).
        const auto newRefresh = renewed.body["refresh"].get<std::string>();
        auto again = alice.post("/auth/token/refresh/", {{"refresh", newRefresh}});
        EXPECT_STATUS(again, 200);
        QVERIFY(again.body["refresh"] != json(newRefresh));
        // A number is a malformed request and answers 400. Text that is merely not a valid refresh
        // token answers 401, as the next request shows.
        EXPECT_STATUS(alice.post("/auth/token/refresh/", {{"refresh", 42}}), 400);
        // An access token is no refresh token.
        EXPECT_STATUS(alice.post("/auth/token/refresh/", {{"refresh", alice.access}}), 401);
    }

    // A lifetime of zero gives an expired access token without any waiting. The refresh token does
    // not share that lifetime, so it still works.
    void zeroTtlTokensAreBornExpired() {
        TestServer server({"--access-ttl", "0"});
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        EXPECT_STATUS(alice.get("/auth/me/"), 401);
        EXPECT_STATUS(alice.post("/auth/token/refresh/", {{"refresh", alice.refresh}}), 200);
    }

    // With this option a refresh does not spend the token, and the reply carries a new access
    // token but no refresh field.
    void keptRefreshTokensStayValid() {
        TestServer server({"--keep-refresh-token"});
        ApiSession alice(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        // The second round is the real check: it sends the same refresh token again, which would
        // fail if the first round had used it up.
        for (int round = 0; round < 2; ++round) {
            auto renewed = alice.post("/auth/token/refresh/", {{"refresh", alice.refresh}});
            EXPECT_STATUS(renewed, 200);
            QVERIFY(renewed.body["access"].is_string());
            QVERIFY(!renewed.body.contains("refresh"));
            alice.access = renewed.body["access"];
            EXPECT_STATUS(alice.get("/auth/me/"), 200);
        }
    }

    // A PATCH changes the fields it names and leaves the others alone. The first two requests
    // change one setting each and then compare both.
    void profileChanges() {
        TestServer server;
        ApiSession alice(server), bob(server);
        EXPECT_STATUS(alice.signUp("alice@example.com", "alice"), 201);
        EXPECT_STATUS(bob.signUp("bob@example.com", "bob"), 201);

        auto week = alice.patch("/auth/me/", {{"week_starts_on", 6}});
        EXPECT_STATUS(week, 200);
        QCOMPARE(week.body["week_starts_on"], json(6));
        QCOMPARE(week.body["show_weekend"], json(false));
        auto weekend = alice.patch("/auth/me/", {{"show_weekend", true}});
        QCOMPARE(weekend.body["show_weekend"], json(true));
        QCOMPARE(weekend.body["week_starts_on"], json(6));

        // Three fields change in one request. The name is sent with spaces around it and must come
        // back trimmed, as "Alice".
        auto names =
            alice.patch("/auth/me/", {{"name", " Alice "}, {"username", "ally"}, {"email", "a@example.org"}});
        EXPECT_STATUS(names, 200);
        QCOMPARE(names.body["name"], json("Alice"));
        QCOMPARE(names.body["username"], json("ally"));
        QCOMPARE(names.body["email"], json("a@example.org"));
        EXPECT_STATUS(ApiSession(server).signIn("ally"), 200);

        // Refusals change nothing, not even the fields that were fine.
        const json refusals[] = {{{"name", "Changed"}, {"email", "BOB@example.com"}},
                                 {{"name", "Changed"}, {"username", "bob"}},
                                 {{"name", "Changed"}, {"week_starts_on", 7}},
                                 {{"name", "Changed"}, {"show_weekend", "yes"}},
                                 {{"name", "Changed"}, {"week_starts_on", 1.5}},
                                 // Taken without it, the change would pass for a password change.
                                 {{"name", "Changed"}, {"password", "new password 1"}}};
        // Each body joins a valid new name to one refused field. A week start of 6 was accepted
        // above, while 7 is out of range and 1.5 is refused rather than rounded.
        for (const auto& body : refusals) {
            auto reply = alice.patch("/auth/me/", body);
            EXPECT_STATUS(reply, 400);
        }
        // The loop above looks at the status alone. These two requests also check that the
        // sentence sits under the field at fault.
        QVERIFY(
            fieldSentence(alice.patch("/auth/me/", {{"email", "bob@example.com"}}), "email").find("email") !=
            std::string::npos);
        QVERIFY(fieldSentence(alice.patch("/auth/me/", {{"username", "BOB"}}), "username").find("username") !=
                std::string::npos);
        // This read proves that a refusal is all or nothing: had any of the six bodies been
        // applied in part, the name would now be "Changed".
        QCOMPARE(alice.get("/auth/me/").body["name"], json("Alice"));
    }

    // Signing out ends the session on the server: the refresh token the app held, and the access
    // token it sent along, stop working; other sessions of the account go on. Signing out
    // everywhere ends them all.
    void signOutAndSignOutEverywhere() {
        TestServer server;
        ApiSession laptop(server);
        EXPECT_STATUS(laptop.signUp("carol@example.com", "carol"), 201);
        // Three sessions of one account, each with its own pair of tokens: the laptop's from the
        // sign-up, the other two from sign-ins.
        ApiSession phone(server), tablet(server);
        EXPECT_STATUS(phone.signIn("carol"), 200);
        EXPECT_STATUS(tablet.signIn("carol"), 200);

        const std::string spentRefresh = laptop.refresh;
        EXPECT_STATUS(laptop.post("/auth/logout/", {{"refresh", spentRefresh}}), 204);
        EXPECT_STATUS(laptop.get("/auth/me/"), 401);
        // A session without an access token sends this, so the answer depends on the spent refresh
        // token alone.
        EXPECT_STATUS(ApiSession(server).post("/auth/token/refresh/", {{"refresh", spentRefresh}}), 401);
        EXPECT_STATUS(phone.get("/auth/me/"), 200);
        // Unknown tokens get the same answer: it tells nothing about anyone's sessions.
        EXPECT_STATUS(ApiSession(server).post("/auth/logout/", {{"refresh", "not-a-token"}}), 204);
        // A body without a token is malformed and answers 400, unlike an unknown token, which is
        // accepted in silence.
        EXPECT_STATUS(ApiSession(server).post("/auth/logout/", json::object()), 400);

        // Signing out everywhere finds the account through the access token, so a caller without
        // one is refused.
        EXPECT_STATUS(ApiSession(server).post("/auth/logout-all/"), 401);
        EXPECT_STATUS(phone.post("/auth/logout-all/"), 204);
        // The tablet never asked to be signed out; its tokens must have ended through the phone's
        // request.
        for (ApiSession* device : {&phone, &tablet}) {
            EXPECT_STATUS(device->get("/auth/me/"), 401);
            EXPECT_STATUS(ApiSession(server).post("/auth/token/refresh/", {{"refresh", device->refresh}}),
                          401);
        }
        EXPECT_STATUS(ApiSession(server).signIn("carol"), 200);
    }

    // A change of password ends the sessions opened before it, including the one that asked, and
    // the reply brings that caller a new pair to go on with.
    void changePasswordEndsTheOtherSessions() {
        TestServer server;
        ApiSession laptop(server), phone(server);
        EXPECT_STATUS(laptop.signUp("dave@example.com", "dave"), 201);
        EXPECT_STATUS(phone.signIn("dave"), 200);

        // The sentences are compared whole, not by a word, so rewording one on the server means
        // changing it here too.
        const struct {
            json body;
            const char* field;
            const char* sentence;
        } refusals[] = {
            {{{"current_password", "wrong one"}, {"new_password", "brand new 1"}},
             "current_password",
             "That is not your current password."},
            {{{"current_password", "password1"}, {"new_password", "short"}},
             "new_password",
             "Use at least 8 characters for the password."},
            {{{"new_password", "brand new 1"}}, "current_password", "Enter your current password."},
        };
        // The refusals run before the real change, while "password1" is still the current password
        // and the laptop's tokens still work.
        for (const auto& refusal : refusals) {
            const auto reply = laptop.post("/auth/password/", refusal.body);
            EXPECT_STATUS(reply, 400);
            QCOMPARE(fieldSentence(reply, refusal.field), std::string(refusal.sentence));
        }
        EXPECT_STATUS(phone.get("/auth/me/"), 200); // nothing changed yet

        const auto changed = laptop.post(
            "/auth/password/", {{"current_password", "password1"}, {"new_password", "brand new 1"}});
        EXPECT_STATUS(changed, 200);
        EXPECT_STATUS(laptop.get("/auth/me/"), 401); // the old pair is gone, even here
        laptop.access = changed.body["access"].get<std::string>();
        EXPECT_STATUS(laptop.get("/auth/me/"), 200);
        EXPECT_STATUS(ApiSession(server).post("/auth/token/refresh/", {{"refresh", changed.body["refresh"]}}),
                      200);
        // Both of the phone's tokens must fail. If its refresh token survived, the phone could
        // fetch a new access token without knowing the new password.
        EXPECT_STATUS(phone.get("/auth/me/"), 401);
        EXPECT_STATUS(ApiSession(server).post("/auth/token/refresh/", {{"refresh", phone.refresh}}), 401);
        EXPECT_STATUS(ApiSession(server).signIn("dave", "password1"), 401);
        EXPECT_STATUS(ApiSession(server).signIn("dave", "brand new 1"), 200);
    }
};

// Makes a main() with a QCoreApplication, so the test runs without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ServerAccounts)
#include "tst_server_accounts.moc"
