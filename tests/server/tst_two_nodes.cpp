// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two server nodes on one database, as behind a load balancer: whatever one node did, the other
// knows, and a node killed mid-way loses no change it acknowledged. On SQLite the nodes share the
// data folder (two processes on one file); the real target is PostgreSQL (server-pg/tst_two_nodes).
#include "server_test_client.h"

#include <QtTest>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

std::int64_t createTodo(ApiSession& session, const std::string& title) {
    auto reply = session.post("/todos/", {{"title", title}});
    if (reply.status != 201)
        qFatal("could not create a task: %s", describe(reply).constData());
    return reply.body["id"].get<std::int64_t>();
}

// A session on `node` that carries `other`'s tokens.
ApiSession sameSessionOn(const TestServer& node, const ApiSession& other) {
    ApiSession session(node);
    session.access = other.access;
    session.refresh = other.refresh;
    return session;
}

std::set<std::int64_t> listedIds(ApiSession& session) {
    auto reply = session.get("/todos/");
    if (reply.status != 200)
        qFatal("could not list tasks: %s", describe(reply).constData());
    std::set<std::int64_t> ids;
    for (const auto& todo : reply.body)
        ids.insert(todo["id"].get<std::int64_t>());
    return ids;
}

} // namespace

class TwoNodes : public QObject {
    Q_OBJECT
private slots:
    void whatOneNodeStoresTheOtherServes() {
        TestServer a;
        QVERIFY2(a.isRunning(), qPrintable(a.errorString()));
        auto b = a.secondNode();
        QVERIFY2(b->isRunning(), qPrintable(b->errorString()));

        ApiSession onA(a);
        EXPECT_STATUS(onA.signUp("ada@example.com", "ada"), 201);
        auto onB = sameSessionOn(*b, onA);
        // The token A issued works on B.
        EXPECT_STATUS(onB.get("/auth/me/"), 200);

        const auto todoId = createTodo(onA, "Created through A");
        QCOMPARE(listedIds(onB), std::set<std::int64_t>{todoId});
        auto patched = onB.patch("/todos/" + std::to_string(todoId) + "/", {{"completed", true}});
        EXPECT_STATUS(patched, 200);
        QCOMPARE(onA.get("/todos/" + std::to_string(todoId) + "/").body["completed"], json(true));
    }

    // Renewing on B rotates the refresh token for both nodes: A no longer takes the old one, and
    // takes it as stolen: the sign-in ends on both nodes.
    void renewalOnOneNodeCountsOnTheOther() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession onA(a);
        EXPECT_STATUS(onA.signUp("ada@example.com", "ada"), 201);
        const std::string oldRefresh = onA.refresh;

        auto onB = sameSessionOn(*b, onA);
        auto renewed = onB.post("/auth/token/refresh/", {{"refresh", oldRefresh}});
        EXPECT_STATUS(renewed, 200);
        const std::string newAccess = renewed.body["access"].get<std::string>();
        const std::string newRefresh = renewed.body["refresh"].get<std::string>();
        QVERIFY(newRefresh != oldRefresh);

        onA.access = newAccess;
        EXPECT_STATUS(onA.get("/auth/me/"), 200);
        EXPECT_STATUS(onA.post("/auth/token/refresh/", {{"refresh", oldRefresh}}), 401);
        EXPECT_STATUS(onA.get("/auth/me/"), 401);
        EXPECT_STATUS(onB.post("/auth/token/refresh/", {{"refresh", newRefresh}}), 401);
    }

    // One refresh token sent to both nodes at the same moment renews one session, never two: the
    // loser's read of the token is part of its change and is found out.
    void oneRefreshTokenRenewsOnceAcrossNodes() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession owner(a);
        EXPECT_STATUS(owner.signUp("ada@example.com", "ada"), 201);
        int doubled = 0;
        for (int round = 0; round < 15; ++round) {
            const std::string refresh = owner.refresh;
            int statuses[2] = {0, 0};
            std::thread other([&] {
                ApiSession onB(*b);
                statuses[1] = onB.post("/auth/token/refresh/", {{"refresh", refresh}}).status;
            });
            ApiSession onA(a);
            const auto renewed = onA.post("/auth/token/refresh/", {{"refresh", refresh}});
            statuses[0] = renewed.status;
            other.join();
            QVERIFY2((statuses[0] == 200 || statuses[0] == 401) && (statuses[1] == 200 || statuses[1] == 401),
                     qPrintable(QString("%1 %2").arg(statuses[0]).arg(statuses[1])));
            doubled += statuses[0] == 200 && statuses[1] == 200 ? 1 : 0;
            QVERIFY(statuses[0] == 200 || statuses[1] == 200);
            // Carry on with a fresh session for the next round.
            EXPECT_STATUS(owner.signIn("ada"), 200);
        }
        QCOMPARE(doubled, 0);
    }

    // Failed sign-ins count on every node: guessing through two nodes in turn gets no more tries.
    void signInThrottleCountsAcrossNodes() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession owner(a);
        EXPECT_STATUS(owner.signUp("ada@example.com", "ada"), 201);

        ApiSession guessOnA(a);
        ApiSession guessOnB(*b);
        for (int n = 0; n < 10; ++n) {
            auto& session = n % 2 == 0 ? guessOnA : guessOnB;
            EXPECT_STATUS(session.signIn("ada@example.com", "wrong-" + std::to_string(n)), 401);
        }
        auto refusedOnA = guessOnA.signIn("ada@example.com", "password1");
        EXPECT_STATUS(refusedOnA, 429);
        EXPECT_STATUS(guessOnB.signIn("ada@example.com", "password1"), 429);
        QVERIFY(!refusedOnA.header("Retry-After").empty());
    }

    void attachmentUploadedThroughOneNodeDownloadsThroughTheOther() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession onA(a);
        EXPECT_STATUS(onA.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(onA, "With a file");

        // Bytes of every value, larger than one stored piece would be on a small limit.
        std::string bytes;
        for (int i = 0; i < 300000; ++i)
            bytes += static_cast<char>((i * 7 + i / 256) % 256);
        httplib::Client clientA(a.host().toStdString(), a.port());
        const httplib::MultipartFormDataItems items{{"file", bytes, "data.bin", "application/octet-stream"}};
        auto uploaded = clientA.Post(("/api/todos/" + std::to_string(todoId) + "/attachments/").c_str(),
                                     {{"Authorization", "Bearer " + onA.access}}, items);
        QVERIFY(uploaded);
        QCOMPARE(uploaded->status, 201);
        const auto id = json::parse(uploaded->body)["id"].get<std::int64_t>();

        httplib::Client clientB(b->host().toStdString(), b->port());
        auto downloaded = clientB.Get(("/api/attachments/" + std::to_string(id) + "/download/").c_str(),
                                      {{"Authorization", "Bearer " + onA.access}});
        QVERIFY(downloaded);
        QCOMPARE(downloaded->status, 200);
        QVERIFY(downloaded->body == bytes);

        // Removed through B, gone through A.
        auto onB = sameSessionOn(*b, onA);
        EXPECT_STATUS(onB.del("/attachments/" + std::to_string(id) + "/"), 204);
        auto gone = clientA.Get(("/api/attachments/" + std::to_string(id) + "/download/").c_str(),
                                {{"Authorization", "Bearer " + onA.access}});
        QVERIFY(gone);
        QCOMPARE(gone->status, 404);
    }

    void conditionalListSeesChangesMadeThroughTheOtherNode() {
        // Nodes behind one proxy share its public address, which answers name in their addresses.
        const QStringList behindOneProxy{"--public-base", "https://brenu.example"};
        TestServer a(behindOneProxy);
        auto b = a.secondNode(behindOneProxy);
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession onA(a);
        EXPECT_STATUS(onA.signUp("ada@example.com", "ada"), 201);
        createTodo(onA, "First");
        auto onB = sameSessionOn(*b, onA);

        const auto tag = onA.get("/todos/").header("ETag");
        QVERIFY(!tag.empty());
        EXPECT_STATUS(onA.get("/todos/", {{"If-None-Match", tag}}), 304);
        // Both nodes name the same state alike.
        EXPECT_STATUS(onB.get("/todos/", {{"If-None-Match", tag}}), 304);

        createTodo(onA, "Second");
        auto afterChange = onB.get("/todos/", {{"If-None-Match", tag}});
        EXPECT_STATUS(afterChange, 200);
        QCOMPARE(afterChange.body.size(), std::size_t(2));
        QVERIFY(afterChange.header("ETag") != tag);
    }

    // Two nodes rewriting one task at once: every write is answered, and the task ends as one
    // whole write left it (its notes and its reminders from the same writer), never a mixture.
    // A delete racing the writes through the other node leaves 404s, never a failure.
    void simultaneousWritesToOneTaskStayWhole() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession owner(a);
        EXPECT_STATUS(owner.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(owner, "Contended");
        const std::string path = "/todos/" + std::to_string(todoId) + "/";

        const json writes[2] = {
            {{"reminder_times", {"2030-01-01T09:00:00Z", "2030-01-01T10:00:00Z"}}},
            {{"reminder_times", {"2030-01-02T08:00:00Z"}}},
        };
        std::vector<std::string> failures[2];
        auto writer = [&](int who) {
            ApiSession session = who == 0 ? sameSessionOn(a, owner) : sameSessionOn(*b, owner);
            for (int n = 0; n < 25; ++n) {
                json body = writes[who];
                body["notes"] = std::string(who == 0 ? "A" : "B") + std::to_string(n);
                const auto reply = session.patch(path, body);
                if (reply.status != 200)
                    failures[who].push_back(std::to_string(reply.status) + " " + reply.text);
            }
        };
        std::thread first(writer, 0);
        std::thread second(writer, 1);
        first.join();
        second.join();
        QVERIFY2(failures[0].empty(), failures[0].empty() ? "" : failures[0].front().c_str());
        QVERIFY2(failures[1].empty(), failures[1].empty() ? "" : failures[1].front().c_str());
        const auto task = owner.get(path).body;
        const std::string notes = task["notes"].get<std::string>();
        QCOMPARE(task["reminders"].size(), notes[0] == 'A' ? std::size_t(2) : std::size_t(1));

        std::vector<int> statuses;
        std::thread editor([&] {
            ApiSession session = sameSessionOn(a, owner);
            for (int n = 0; n < 20; ++n)
                statuses.push_back(session.patch(path, {{"notes", "late " + std::to_string(n)}}).status);
        });
        auto onB = sameSessionOn(*b, owner);
        EXPECT_STATUS(onB.del(path), 204);
        editor.join();
        for (const int status : statuses)
            QVERIFY2(status == 200 || status == 404, qPrintable(QString::number(status)));
        EXPECT_STATUS(owner.get(path), 404);
    }

    // Several clients create, tick and delete through both nodes while B is killed and started
    // again. Every change a node acknowledged is there at the end; the only failures are the
    // dropped connections of the killed node.
    void noAcknowledgedChangeIsLostWhenANodeDies() {
        TestServer a;
        auto b = a.secondNode();
        QVERIFY(a.isRunning() && b->isRunning());
        ApiSession owner(a);
        EXPECT_STATUS(owner.signUp("ada@example.com", "ada"), 201);
        const std::string access = owner.access;

        constexpr int kClients = 4;
        constexpr int kRounds = 24;
        std::atomic<int> portB{b->port()};
        const int portA = a.port();
        std::mutex mutex;
        std::map<std::int64_t, bool> acknowledged; // task id -> ticked, for tasks that should exist
        std::set<std::int64_t> deleted;
        std::vector<std::string> unexpected;
        std::atomic<int> dropped{0};
        std::atomic<int> progress{0};

        auto send = [&](int client, int round, const std::function<httplib::Result(httplib::Client&)>& call) {
            // Alternate between the nodes; a connection the dying node dropped is tried on A.
            const bool toB = (client + round) % 2 == 0;
            httplib::Client http("127.0.0.1", toB ? portB.load() : portA);
            http.set_connection_timeout(5, 0);
            http.set_read_timeout(30, 0);
            auto result = call(http);
            if (!result && toB) {
                ++dropped;
                httplib::Client fallback("127.0.0.1", portA);
                fallback.set_read_timeout(30, 0);
                result = call(fallback);
            }
            return result;
        };
        const httplib::Headers headers{{"Authorization", "Bearer " + access}};
        auto worker = [&](int client) {
            std::vector<std::int64_t> mine;
            for (int round = 0; round < kRounds; ++round, ++progress) {
                auto created = send(client, round, [&](httplib::Client& http) {
                    return http.Post(
                        "/api/todos/", headers,
                        json{{"title", "c" + std::to_string(client) + "r" + std::to_string(round)}}.dump(),
                        "application/json");
                });
                if (!created || created->status != 201) {
                    std::lock_guard lock(mutex);
                    unexpected.push_back("create: " +
                                         (created ? std::to_string(created->status) : "no answer"));
                    continue;
                }
                const auto id = json::parse(created->body)["id"].get<std::int64_t>();
                {
                    std::lock_guard lock(mutex);
                    acknowledged[id] = false;
                }
                mine.push_back(id);
                const auto path = "/api/todos/" + std::to_string(id) + "/";
                if (round % 3 == 1) {
                    auto ticked = send(client, round + 1, [&](httplib::Client& http) {
                        return http.Patch(path.c_str(), headers, json{{"completed", true}}.dump(),
                                          "application/json");
                    });
                    std::lock_guard lock(mutex);
                    if (ticked && ticked->status == 200)
                        acknowledged[id] = true;
                    else
                        unexpected.push_back("tick: " +
                                             (ticked ? std::to_string(ticked->status) : "no answer"));
                } else if (round % 3 == 2 && mine.size() >= 2) {
                    const auto victim = mine[mine.size() - 2];
                    const auto victimPath = "/api/todos/" + std::to_string(victim) + "/";
                    auto removed = send(client, round + 1, [&](httplib::Client& http) {
                        return http.Delete(victimPath.c_str(), headers);
                    });
                    std::lock_guard lock(mutex);
                    // A delete retried on A after B committed it answers 404: gone either way.
                    if (removed && (removed->status == 204 || removed->status == 404)) {
                        acknowledged.erase(victim);
                        deleted.insert(victim);
                    } else {
                        unexpected.push_back("delete: " +
                                             (removed ? std::to_string(removed->status) : "no answer"));
                    }
                }
            }
        };

        std::vector<std::thread> clients;
        for (int client = 0; client < kClients; ++client)
            clients.emplace_back(worker, client);
        // Kill B a third of the way through and bring it back while the clients go on.
        QTRY_VERIFY_WITH_TIMEOUT(progress.load() >= kClients * kRounds / 3, 120000);
        b->kill();
        QTRY_VERIFY_WITH_TIMEOUT(progress.load() >= kClients * kRounds / 2, 120000);
        const bool restarted = b->start();
        if (restarted)
            portB = b->port();
        for (auto& thread : clients)
            thread.join();
        QVERIFY2(restarted, qPrintable(b->errorString()));

        QVERIFY2(unexpected.empty(), unexpected.empty() ? "" : unexpected.front().c_str());
        ApiSession check(*b);
        check.access = access;
        auto listed = check.get("/todos/");
        EXPECT_STATUS(listed, 200);
        std::map<std::int64_t, bool> stored;
        for (const auto& todo : listed.body)
            stored[todo["id"].get<std::int64_t>()] = todo["completed"].get<bool>();
        for (const auto& [id, ticked] : acknowledged) {
            QVERIFY2(stored.count(id), qPrintable(QString("task %1 was acknowledged but is gone").arg(id)));
            if (ticked)
                QVERIFY2(stored[id], qPrintable(QString("task %1 lost its acknowledged tick").arg(id)));
        }
        for (const auto id : deleted)
            QVERIFY2(!stored.count(id), qPrintable(QString("deleted task %1 is back").arg(id)));
        qInfo("%zu tasks kept, %zu deleted, %d requests dropped by the killed node", acknowledged.size(),
              deleted.size(), dropped.load());
    }
};

QTEST_GUILESS_MAIN(TwoNodes)
#include "tst_two_nodes.moc"
