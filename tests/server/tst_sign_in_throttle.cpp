// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sign-in throttling: guesses from one address slow down that address only, never the owner
// signing in from elsewhere; X-Forwarded-For counts only from a proxy named --trusted-proxy.
#include "server_test_client.h"

#include <QtTest>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

Reply signInFrom(const TestServer& server, const std::string& forwardedFor, const std::string& account,
                 const std::string& password) {
    httplib::Client client(server.host().toStdString(), server.port());
    httplib::Headers headers;
    if (!forwardedFor.empty())
        headers.emplace("X-Forwarded-For", forwardedFor);
    Reply reply;
    const json body = {{"email", account}, {"password", password}};
    if (auto result = client.Post("/api/auth/token/", headers, body.dump(), "application/json")) {
        reply.status = result->status;
        reply.text = result->body;
        reply.headers = result->headers;
        reply.body = json::parse(result->body, nullptr, false);
    }
    return reply;
}

Reply signUpFrom(const TestServer& server, const std::string& forwardedFor, int n) {
    httplib::Client client(server.host().toStdString(), server.port());
    const json body = {{"email", "user" + std::to_string(n) + "@example.com"}, {"password", "password1"}};
    Reply reply;
    if (auto result = client.Post("/api/auth/register/", {{"X-Forwarded-For", forwardedFor}}, body.dump(),
                                  "application/json")) {
        reply.status = result->status;
        reply.headers = result->headers;
    }
    return reply;
}

int retryAfter(const Reply& reply) {
    return std::atoi(reply.header("Retry-After").c_str());
}

} // namespace

class SignInThrottleTest : public QObject {
    Q_OBJECT
private slots:
    void ownerSignsInFromElsewhereWhileAGuesserWaits() {
        TestServer server({"--trusted-proxy", "127.0.0.1"});
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("alice@example.com", "alice"), 201);

        const std::string guesser = "203.0.113.7";
        const std::string home = "198.51.100.20";
        // The account is named both ways: either counts against the same account.
        for (int attempt = 0; attempt < 30; ++attempt) {
            const auto reply = signInFrom(server, guesser, attempt % 2 ? "alice" : "ALICE@example.com",
                                          "guess-" + std::to_string(attempt));
            QVERIFY2(reply.status == (attempt < 10 ? 401 : 429), describe(reply).constData());
        }
        const auto blocked = signInFrom(server, guesser, "alice", "password1");
        EXPECT_STATUS(blocked, 429);
        QVERIFY(blocked.body["detail"].is_string());
        QVERIFY2(retryAfter(blocked) > 0 && retryAfter(blocked) <= 15 * 60,
                 blocked.header("Retry-After").c_str());

        EXPECT_STATUS(signInFrom(server, home, "alice", "password1"), 200);
        // A proxy chain: the nearest hop before our proxy is the client.
        EXPECT_STATUS(signInFrom(server, guesser + ", " + home, "alice@example.com", "password1"), 200);
        EXPECT_STATUS(signInFrom(server, home + ", " + guesser, "alice", "password1"), 429);
    }

    // The password check takes a while: guesses sent all at once must not slip past the limit
    // while the first ones are still being checked. The right password still works elsewhere and
    // a right password takes its attempt back.
    void parallelGuessesCountLikeSerialOnes() {
        TestServer server({"--trusted-proxy", "127.0.0.1"});
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("bob@example.com", "bobby"), 201);
        const std::string guesser = "203.0.113.40";
        // Fewer than the server's workers, so that every guess is answered.
        std::vector<int> statuses(24, 0);
        std::vector<std::thread> guesses;
        for (int n = 0; n < 24; ++n)
            guesses.emplace_back([&, n] {
                statuses[n] = signInFrom(server, guesser, "bobby", "guess-" + std::to_string(n)).status;
            });
        for (auto& guess : guesses)
            guess.join();
        const auto count = [&](int status) {
            return int(std::count(statuses.begin(), statuses.end(), status));
        };
        QCOMPARE(count(401) + count(429), 24);
        QVERIFY2(count(401) <= 10, qPrintable(QStringLiteral("%1 guesses were checked").arg(count(401))));
        EXPECT_STATUS(signInFrom(server, guesser, "bobby", "password1"), 429);
        EXPECT_STATUS(signInFrom(server, "198.51.100.40", "bobby", "password1"), 200);

        // Signing in rightly over and over never adds up to a wait for the address.
        for (int n = 0; n < 60; ++n)
            EXPECT_STATUS(signInFrom(server, "198.51.100.41", "bobby", "password1"), 200);
    }

    void oneAddressGuessingManyAccountsWaits() {
        TestServer server({"--trusted-proxy", "127.0.0.1"});
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("alice@example.com", "alice"), 201);
        const std::string guesser = "203.0.113.9";
        for (int n = 0; n < 50; ++n)
            EXPECT_STATUS(signInFrom(server, guesser, "name" + std::to_string(n), "password1"), 401);
        const auto blocked = signInFrom(server, guesser, "alice", "password1");
        EXPECT_STATUS(blocked, 429);
        QVERIFY(retryAfter(blocked) > 0);
        EXPECT_STATUS(signInFrom(server, "198.51.100.20", "alice", "password1"), 200);
    }

    void forwardedForIsIgnoredWithoutATrustedProxy() {
        TestServer server;
        ApiSession owner(server);
        EXPECT_STATUS(owner.signUp("alice@example.com", "alice"), 201);
        // Every guess claims another address; all of them come from loopback all the same.
        for (int attempt = 0; attempt < 10; ++attempt)
            EXPECT_STATUS(
                signInFrom(server, "203.0.113." + std::to_string(attempt), "alice", "wrong-password"), 401);
        EXPECT_STATUS(signInFrom(server, "198.51.100.20", "alice", "password1"), 429);
        EXPECT_STATUS(signInFrom(server, "", "alice", "password1"), 429);
    }

    void signUpsFromOneAddressAreLimited() {
        TestServer server({"--trusted-proxy", "127.0.0.1"});
        for (int n = 0; n < 50; ++n)
            EXPECT_STATUS(signUpFrom(server, "203.0.113.7", n), 201);
        const auto blocked = signUpFrom(server, "203.0.113.7", 50);
        EXPECT_STATUS(blocked, 429);
        QVERIFY(retryAfter(blocked) > 0);
        EXPECT_STATUS(signUpFrom(server, "198.51.100.20", 51), 201);
    }

    void trustedProxyMustBeAnAddress() {
        QProcess process;
        process.start(TestServer::serverPath(),
                      {"--data", QDir::tempPath(), "--trusted-proxy", "proxy.local"});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(SignInThrottleTest)
#include "tst_sign_in_throttle.moc"
