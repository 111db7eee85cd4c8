// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Attacks on accounts rather than on connections: a stolen refresh token used after the app has
// already exchanged it, taking over a share by claiming its address, and finding out who has an
// account by sharing with them.

#include "server_database.h"
#include "server_test_client.h"

class HostileAccountsTest : public QObject {
    Q_OBJECT

private slots:
    // A refresh token that comes back after it was exchanged has been copied. The sign-in it
    // belongs to ends for both holders, however far the chain has moved on since; the same
    // account's other sign-ins carry on.
    void replayedRefreshTokenRevokesItsSignIn_data() {
        QTest::addColumn<int>("rotationsBeforeReplay");
        QTest::newRow("replayed after one rotation") << 1;
        QTest::newRow("replayed after three rotations") << 3;
    }
    void replayedRefreshTokenRevokesItsSignIn() {
        QFETCH(int, rotationsBeforeReplay);
        TestServer server;
        ApiSession laptop(server);
        EXPECT_STATUS(laptop.signUp("ada@example.com", "ada"), 201);
        ApiSession phone(server);
        EXPECT_STATUS(phone.signIn("ada"), 200);

        const std::string stolen = laptop.refresh;
        for (int i = 0; i < rotationsBeforeReplay; ++i) {
            auto renewed = laptop.post("/auth/token/refresh/", {{"refresh", laptop.refresh}});
            EXPECT_STATUS(renewed, 200);
            laptop.access = renewed.body["access"];
            laptop.refresh = renewed.body["refresh"];
        }
        EXPECT_STATUS(laptop.get("/auth/me/"), 200);

        ApiSession thief(server);
        EXPECT_STATUS(thief.post("/auth/token/refresh/", {{"refresh", stolen}}), 401);
        EXPECT_STATUS(laptop.get("/auth/me/"), 401);
        EXPECT_STATUS(laptop.post("/auth/token/refresh/", {{"refresh", laptop.refresh}}), 401);
        EXPECT_STATUS(thief.post("/auth/token/refresh/", {{"refresh", stolen}}), 401);

        EXPECT_STATUS(phone.get("/auth/me/"), 200);
        EXPECT_STATUS(phone.post("/auth/token/refresh/", {{"refresh", phone.refresh}}), 200);
        // Signing in again starts a new sign-in that works as usual.
        EXPECT_STATUS(laptop.signIn("ada"), 200);
        EXPECT_STATUS(laptop.get("/auth/me/"), 200);
    }

    // Tokens issued before sign-ins had families still rotate, and a replay still ends them.
    void tokensFromBeforeFamiliesAreGuardedToo() {
        TestServer server;
        ApiSession laptop(server);
        EXPECT_STATUS(laptop.signUp("ada@example.com", "ada"), 201);
        const std::string old = laptop.refresh;
        execOnServerDatabase(server, "UPDATE auth_tokens SET family = NULL");
        ApiSession again(server);
        auto renewed = again.post("/auth/token/refresh/", {{"refresh", old}});
        EXPECT_STATUS(renewed, 200);
        again.access = renewed.body["access"];
        EXPECT_STATUS(again.post("/auth/token/refresh/", {{"refresh", old}}), 401);
        EXPECT_STATUS(again.get("/auth/me/"), 401);
    }

    // Someone who registers with, or changes their address to, the address a share waits for
    // gets nothing: an address typed in proves nothing until its owner confirms it.
    void sharesCannotBeTakenOverByClaimingTheAddress_data() {
        QTest::addColumn<bool>("byRegistration");
        QTest::newRow("by registration") << true;
        QTest::newRow("by changing the address") << false;
    }
    void sharesCannotBeTakenOverByClaimingTheAddress() {
        QFETCH(bool, byRegistration);
        TestServer server;
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("olga@example.com", "olga"), 201);
        auto group =
            owner.post("/categories/", {{"name", "Payroll"}, {"color", nullptr}, {"parent", nullptr}});
        EXPECT_STATUS(group, 201);
        auto share = owner.post(
            "/shares/",
            {{"email", "accountant@example.com"}, {"access", "write"}, {"category", group.body["id"]}});
        EXPECT_STATUS(share, 201);

        ApiSession mallory(server);
        if (byRegistration) {
            EXPECT_STATUS(mallory.signUp("accountant@example.com", "mallory"), 201);
        } else {
            EXPECT_STATUS(mallory.signUp("mallory@example.com", "mallory"), 201);
            auto changed = mallory.patch("/auth/me/", {{"email", "accountant@example.com"}});
            EXPECT_STATUS(changed, 200);
            QCOMPARE(changed.body["email_confirmed"], json(false));
        }
        QCOMPARE(mallory.get("/invitations/").body, json::array());
        EXPECT_STATUS(
            mallory.post("/invitations/" + std::to_string(share.body["id"].get<int>()) + "/accept/"), 404);
        QCOMPARE(mallory.get("/categories/").body, json::array());
        auto shares = owner.get("/shares/?category=" + std::to_string(group.body["id"].get<int>()));
        QCOMPARE(shares.body[0]["status"], json("invited"));
        QCOMPARE(shares.body[0]["person"], json(nullptr));
    }

    // A confirmed address stops counting once it changes: the new one must be confirmed again, and
    // an old confirmation link confirms nothing.
    void aChangedAddressIsUnconfirmedAgain() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        QCOMPARE(server.runCommand({"confirm-email", "--email", "ada@example.com"}), 0);
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(true));
        EXPECT_STATUS(ada.patch("/auth/me/", {{"name", "Ada"}}), 200);
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(true));
        EXPECT_STATUS(ada.patch("/auth/me/", {{"email", "ada@elsewhere.example"}}), 200);
        QCOMPARE(ada.get("/auth/me/").body["email_confirmed"], json(false));
    }

    // Sharing with an address that has an account and with one that has none gives the same answer,
    // so sharing cannot be used to find out who uses the service.
    void shareAnswersDoNotTellWhoHasAnAccount() {
        TestServer server;
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("olga@example.com", "olga"), 201);
        ApiSession member(server);
        EXPECT_STATUS(member.signUp("member@example.com", "member", "Mia Member"), 201);
        auto group = owner.post("/categories/", {{"name", "Plans"}, {"color", nullptr}, {"parent", nullptr}});
        const json target = group.body["id"];

        auto toMember = owner.post(
            "/shares/", {{"email", "member@example.com"}, {"access", "read"}, {"category", target}});
        auto toNobody = owner.post(
            "/shares/", {{"email", "nobody@example.com"}, {"access", "read"}, {"category", target}});
        EXPECT_STATUS(toMember, 201);
        EXPECT_STATUS(toNobody, 201);
        auto comparable = [](json share) {
            for (const char* differs : {"id", "email", "invite_url"})
                share.erase(differs);
            return share;
        };
        QCOMPARE(comparable(toMember.body), comparable(toNobody.body));
        QVERIFY(!toMember.body["invite_url"].get<std::string>().empty());
        QVERIFY(!toNobody.body["invite_url"].get<std::string>().empty());
        auto memberPage = ApiSession(server).page(toMember.body["invite_url"]);
        auto nobodyPage = ApiSession(server).page(toNobody.body["invite_url"]);
        auto withoutAddress = [](std::string text, const std::string& address) {
            for (auto at = text.find(address); at != std::string::npos; at = text.find(address))
                text.erase(at, address.size());
            return text;
        };
        QCOMPARE(withoutAddress(memberPage.text, "member@example.com"),
                 withoutAddress(nobodyPage.text, "nobody@example.com"));
        auto listed = owner.get("/shares/?category=" + std::to_string(target.get<int>()));
        QCOMPARE(comparable(listed.body[0]), comparable(listed.body[1]));
    }
};

QTEST_GUILESS_MAIN(HostileAccountsTest)
#include "tst_hostile_accounts.moc"
