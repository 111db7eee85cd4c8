// Attacks on accounts rather than on connections: a stolen refresh token used after the app has
// already exchanged it.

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
};

QTEST_GUILESS_MAIN(HostileAccountsTest)
#include "tst_hostile_accounts.moc"
