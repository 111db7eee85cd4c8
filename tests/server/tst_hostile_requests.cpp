// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clients that try to exhaust the server: slow and silent connections, endless and oversized
// bodies, header floods, a burst beyond what the workers can take. A normal client must still be
// answered, and each abuser must get a refusal or a closed connection, never the server's memory.

#include "raw_connection.h"
#include "server_test_client.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

const std::string kRegisterHead = "POST /api/auth/register/ HTTP/1.1\r\nHost: brenu\r\n";

std::string chunk(const std::string& bytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

} // namespace

class HostileRequestsTest : public QObject {
    Q_OBJECT

private slots:
    // Hundreds of connections that send a header a byte at a time hold nothing a normal client
    // needs: each of its requests is answered while they keep trickling.
    void slowClientsDoNotStarveOthers() {
        TestServer server({"--request-timeout", "120"});
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);

        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 300; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.port()));
            QVERIFY(slow.back()->isOpen());
            slow.back()->send("GET /api/todos/ HTTP/1.1\r\n");
        }
        std::atomic<bool> stop = false;
        std::thread trickle([&] {
            while (!stop) {
                for (auto& connection : slow)
                    connection->send("X");
                std::this_thread::sleep_for(200ms);
            }
        });
        std::vector<int> statuses;
        for (int i = 0; i < 10; ++i)
            statuses.push_back(ada.get("/todos/").status);
        stop = true;
        trickle.join();
        QCOMPARE(statuses, std::vector<int>(10, 200));
    }

    // A header that never ends, or a kept-alive connection that never asks again, is closed at
    // its deadline however it trickles.
    void deadlinesCloseStalledConnections() {
        TestServer server({"--request-timeout", "2", "--idle-timeout", "1"});
        RawConnection trickler(server.port());
        trickler.send("GET /api/todos/ HTTP/1.1\r\n");
        bool closed = false;
        for (int i = 0; i < 60 && !closed; ++i) {
            trickler.send("X");
            closed = trickler.closesWithin(250ms);
        }
        QVERIFY2(closed, "a trickled header kept its connection open for 15 s");

        RawConnection idle(server.port());
        idle.send("GET /api/nothing/ HTTP/1.1\r\nHost: brenu\r\n\r\n");
        QCOMPARE(idle.status(5s), std::optional<int>(404));
        QVERIFY(idle.closesWithin(10s));
    }

    // Bodies are counted while they arrive, chunked or not: past the route's limit the answer is
    // 413 at once, long before the client has sent what it meant to.
    void oversizedBodiesAreRefusedWhileTheyArrive_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("detail");
        QTest::newRow("chunked JSON, no account") << false << "/api/auth/register/"
                                                  << "That request is too large.";
        QTest::newRow("chunked upload") << true << "/api/todos/{task}/attachments/"
                                        << "This file is larger than the 100 KB limit.";
    }
    void oversizedBodiesAreRefusedWhileTheyArrive() {
        QFETCH(bool, signedIn);
        QFETCH(QString, path);
        QFETCH(QString, detail);
        TestServer server({"--max-upload-bytes", "102400"});
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto task = ada.post("/todos/", {{"title", "Report"}});
        EXPECT_STATUS(task, 201);
        path.replace("{task}", QString::number(task.body["id"].get<int>()));

        RawConnection client(server.port());
        std::string head =
            "POST " + path.toStdString() + " HTTP/1.1\r\nHost: brenu\r\nTransfer-Encoding: chunked\r\n";
        if (signedIn)
            head += "Authorization: Bearer " + ada.access + "\r\n";
        QVERIFY(client.send(head + "Content-Type: multipart/form-data; boundary=x\r\n\r\n"));
        const std::string piece(64 * 1024, 'x');
        std::size_t sent = 0;
        std::string answer;
        while (sent < 256 * 1024 * 1024 && answer.empty()) {
            if (!client.send(chunk(piece)))
                break;
            sent += piece.size();
            answer = client.receiveHead(0ms);
        }
        answer = client.receiveHead(5s);
        QVERIFY2(answer.rfind("HTTP/1.1 413", 0) == 0, answer.substr(0, 200).c_str());
        QVERIFY2(sent < 16 * 1024 * 1024, std::to_string(sent).c_str());
        const std::string whole = answer + client.receive(2s);
        QVERIFY2(whole.find(detail.toStdString()) != std::string::npos, whole.c_str());
    }

    // A route that needs an account answers 401 from the headers alone: a stranger's declared
    // 20 MB upload is refused before its first byte.
    void tokenIsCheckedBeforeTheBody() {
        TestServer server;
        RawConnection stranger(server.port());
        stranger.send("POST /api/todos/1/attachments/ HTTP/1.1\r\nHost: brenu\r\n"
                      "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 20000000\r\n\r\n");
        QCOMPARE(stranger.status(10s), std::optional<int>(401));

        RawConnection declared(server.port());
        declared.send(kRegisterHead + "Content-Type: application/json\r\nContent-Length: 2000000\r\n\r\n");
        QCOMPARE(declared.status(10s), std::optional<int>(413));
    }

    void headerFloodsAreRefused_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineLength");
        QTest::newRow("many tiny headers") << 5000 << 4;
        QTest::newRow("just over a hundred lines") << 101 << 10;
        QTest::newRow("one huge header") << 1 << 20000;
    }
    void headerFloodsAreRefused() {
        QFETCH(int, lines);
        QFETCH(int, lineLength);
        TestServer server;
        RawConnection client(server.port());
        std::string head = "GET /api/todos/ HTTP/1.1\r\n";
        for (int i = 0; i < lines; ++i)
            head += "X" + std::to_string(i) + ": " + std::string(static_cast<std::size_t>(lineLength), 'v') +
                    "\r\n";
        client.send(head + "\r\n");
        QCOMPARE(client.status(10s), std::optional<int>(431));
        QVERIFY(client.closesWithin(10s));

        // A hundred lines is still a request.
        RawConnection fine(server.port());
        head = "GET /api/nothing/ HTTP/1.1\r\n";
        for (int i = 0; i < 99; ++i)
            head += "X" + std::to_string(i) + ": v\r\n";
        fine.send(head + "\r\n");
        QCOMPARE(fine.status(10s), std::optional<int>(404));
    }

    // More requests at once than the workers and their queue can hold: the surplus is told to
    // come back (503 with Retry-After) instead of waiting without end.
    void aFullQueueAnswersBusy() {
        TestServer server({"--workers", "1", "--queue-limit", "1"});
        std::vector<int> statuses(40);
        std::vector<std::string> retryAfter(40);
        std::atomic<int> ready = 0;
        std::vector<std::thread> clients;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            clients.emplace_back([&, i] {
                ApiSession guesser(server);
                ++ready;
                while (ready < static_cast<int>(statuses.size()))
                    std::this_thread::yield();
                const auto reply =
                    guesser.post("/auth/token/", {{"email", "nobody@example.com"}, {"password", "guess"}});
                statuses[i] = reply.status;
                retryAfter[i] = reply.header("Retry-After");
            });
        }
        for (auto& client : clients)
            client.join();
        int busy = 0;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            QVERIFY2(statuses[i] == 401 || statuses[i] == 429 || statuses[i] == 503,
                     std::to_string(statuses[i]).c_str());
            if (statuses[i] == 503) {
                ++busy;
                QCOMPARE(retryAfter[i], std::string("1"));
            }
        }
        QVERIFY(busy > 0);
        // Once the burst is over the server answers as before.
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
    }

    // curl and other clients ask before sending a large body; they are told to go on.
    void askingBeforeTheBodyIsAnswered() {
        TestServer server;
        RawConnection client(server.port());
        const std::string body = R"({"email":"ada@example.com","username":"ada","password":"password1"})";
        client.send(kRegisterHead +
                    "Content-Type: application/json\r\nExpect: 100-continue\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n");
        const std::string interim = client.receive(1s);
        QCOMPARE(interim, std::string("HTTP/1.1 100 Continue\r\n\r\n"));
        client.send(body);
        const std::string answer = client.receive(1s);
        QVERIFY2(answer.rfind("HTTP/1.1 201", 0) == 0, answer.c_str());
    }
};

QTEST_GUILESS_MAIN(HostileRequestsTest)
#include "tst_hostile_requests.moc"
