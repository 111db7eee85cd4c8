// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a client that keeps its own copy relies on: versions with If-Match (412 on a stale copy),
// Idempotency-Key (a repeated write is answered once), and the change feed with tombstones.
#include "server_database.h"
#include "server_test_client.h"

#include <QtTest>

#include <map>

namespace {

std::string idText(const Reply& reply) {
    return std::to_string(reply.body["id"].get<std::int64_t>());
}

json task(const std::string& title, const json& category) {
    return {{"title", title}, {"category", category}, {"priority", 2}, {"reminder_times", json::array()}};
}

// One change feed answer by "kind/id": the record, or the string "deleted".
std::map<std::string, json> byKindAndId(const Reply& reply) {
    std::map<std::string, json> found;
    for (const auto& change : reply.body["changes"]) {
        const auto key =
            change["kind"].get<std::string>() + "/" + std::to_string(change["id"].get<std::int64_t>());
        found[key] = change.value("deleted", false) ? json("deleted") : change["item"];
    }
    return found;
}

std::string feedSince(const std::string& cursor) {
    return "/changes/?since=" + cursor;
}

// Alice owns "Family" (with the sub-group "Chores") and a private group "Work", a task in each;
// Bob has accepted a share of Family for writing. Carol has an account and nothing else.
struct Household {
    TestServer server;
    ApiSession alice{server}, bob{server}, carol{server};
    std::string family, chores, work, dinner, dishes, report, bobShare;

    Household() {
        alice.signUp("alice@example.com", "alice", "Alice");
        bob.signUp("bob@example.com", "bob", "Bob");
        carol.signUp("carol@example.com", "carol", "Carol");
        family = idText(alice.post("/categories/", {{"name", "Family"}}));
        chores = idText(alice.post("/categories/", {{"name", "Chores"}, {"parent", std::stoll(family)}}));
        work = idText(alice.post("/categories/", {{"name", "Work"}}));
        dinner = idText(alice.post("/todos/", task("Cook dinner", std::stoll(family))));
        dishes = idText(alice.post("/todos/", task("Do the dishes", std::stoll(chores))));
        report = idText(alice.post("/todos/", task("Write the report", std::stoll(work))));
        bobShare = idText(alice.post(
            "/shares/",
            {{"email", "bob@example.com"}, {"access", "write"}, {"category", std::stoll(family)}}));
        for (const auto& invitation : bob.get("/invitations/").body)
            bob.post("/invitations/" + std::to_string(invitation["id"].get<std::int64_t>()) + "/accept/");
    }

    std::string cursorOf(ApiSession& who) { return who.get("/changes/").body["cursor"].get<std::string>(); }
};

} // namespace

class SyncApiTest : public QObject {
    Q_OBJECT

private slots:
    // Every record carries its version, as its ETag too; a write that names an older one is
    // refused with 412 and the current tag, and leaves the record as it was.
    void ifMatch_data() {
        QTest::addColumn<QString>("path");      // "todos", "categories" or "shares"
        QTest::addColumn<QByteArray>("change"); // a PATCH body that the owner may send

        QTest::newRow("task") << "todos" << QByteArray(R"({"title": "Cook lunch"})");
        QTest::newRow("group") << "categories" << QByteArray(R"({"name": "Home"})");
        QTest::newRow("share") << "shares" << QByteArray(R"({"access": "read"})");
    }
    void ifMatch() {
        QFETCH(QString, path);
        QFETCH(QByteArray, change);
        Household h;
        const std::string id = path == "todos" ? h.dinner : path == "categories" ? h.family : h.bobShare;
        const std::string at = "/" + path.toStdString() + "/" + id + "/";
        const auto body = json::parse(change.toStdString());

        const auto first = h.alice.send("PATCH", at, body, {});
        EXPECT_STATUS(first, 200);
        const auto version = first.body["version"].get<std::int64_t>();
        QCOMPARE(first.header("ETag"), "\"" + std::to_string(version) + "\"");

        // Another device changes it meanwhile.
        const auto elsewhere = h.alice.send("PATCH", at, body, {{"If-Match", first.header("ETag")}});
        EXPECT_STATUS(elsewhere, 200);
        QVERIFY(elsewhere.body["version"].get<std::int64_t>() > version);
        const auto stale = h.alice.send("PATCH", at, body, {{"If-Match", first.header("ETag")}});
        EXPECT_STATUS(stale, 412);
        QVERIFY(!stale.body["detail"].get<std::string>().empty());
        QCOMPARE(stale.header("ETag"), elsewhere.header("ETag"));
        EXPECT_STATUS(h.alice.send("DELETE", at, nullptr, {{"If-Match", first.header("ETag")}}), 412);

        // Any of several tags, or "*", matches; a weak tag never does.
        EXPECT_STATUS(h.alice.send("PATCH", at, body, {{"If-Match", "W/" + stale.header("ETag")}}), 412);
        const auto listed = h.alice.send("PATCH", at, body, {{"If-Match", "\"1\", " + stale.header("ETag")}});
        EXPECT_STATUS(listed, 200);
        EXPECT_STATUS(h.alice.send("PATCH", at, body, {{"If-Match", "*"}}), 200);
        EXPECT_STATUS(h.alice.send("DELETE", at, nullptr, {{"If-Match", "*"}}), 204);
        // What someone cannot see stays a plain 404, tag or no tag.
        if (path != "shares")
            EXPECT_STATUS(h.carol.send("PATCH", at, body, {{"If-Match", "\"1\""}}), 404);
    }

    // The parts of a task's record (reminders, ticks of a repeating task) move its version, and so
    // does a change that came another way (the group's delete taking its tasks along).
    void versionFollowsTheWholeRecord() {
        Household h;
        auto version = [&](const std::string& id) {
            return h.alice.get("/todos/" + id + "/").body["version"].get<std::int64_t>();
        };
        auto before = version(h.dinner);
        EXPECT_STATUS(
            h.alice.patch("/todos/" + h.dinner + "/",
                          {{"due_date", "2026-12-20"}, {"reminder_times", {"2026-12-20T09:00:00Z"}}}),
            200);
        QVERIFY(version(h.dinner) > before);
        before = version(h.dinner);
        EXPECT_STATUS(h.alice.patch("/todos/" + h.dinner + "/", {{"completed", true}}), 200);
        QVERIFY(version(h.dinner) > before);
        const auto getter = h.alice.get("/todos/" + h.dinner + "/");
        QCOMPARE(getter.header("ETag"),
                 "\"" + std::to_string(getter.body["version"].get<std::int64_t>()) + "\"");
    }

    // A repeated write with the same key gets the first answer, status, body and tags included,
    // and changes nothing more.
    void idempotentRepeats_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path"); // "dinner" stands for the task's path
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        QTest::newRow("create") << "POST"
                                << "/todos/" << QByteArray(R"({"title": "Buy milk"})") << 201;
        QTest::newRow("edit") << "PATCH"
                              << "dinner" << QByteArray(R"({"title": "Cook lunch"})") << 200;
        QTest::newRow("delete") << "DELETE"
                                << "dinner" << QByteArray() << 204;
        QTest::newRow("refused") << "POST"
                                 << "/todos/" << QByteArray(R"({"notes": "no title"})") << 400;
    }
    void idempotentRepeats() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        Household h;
        const std::string at = path == "dinner" ? "/todos/" + h.dinner + "/" : path.toStdString();
        const json sent = body.isEmpty() ? json(nullptr) : json::parse(body.toStdString());
        const httplib::Headers key{{"Idempotency-Key", "3f1c8a2e-op-1"}};
        const auto tasksBefore = h.alice.get("/todos/").body.size();

        const auto first = h.alice.send(method.toStdString(), at, sent, key);
        EXPECT_STATUS(first, status);
        const auto again = h.alice.send(method.toStdString(), at, sent, key);
        EXPECT_STATUS(again, status);
        QCOMPARE(again.text, first.text);
        QCOMPARE(again.header("ETag"), first.header("ETag"));
        QCOMPARE(again.header("Idempotent-Replayed"), std::string("true"));

        const auto tasksAfter = h.alice.get("/todos/").body.size();
        const int expectedChange = method == "POST" && status == 201 ? 1 : method == "DELETE" ? -1 : 0;
        QCOMPARE(static_cast<int>(tasksAfter) - static_cast<int>(tasksBefore), expectedChange);

        // The same key with another request is a client fault; another account's key is its own.
        EXPECT_STATUS(h.alice.send("POST", "/todos/", json{{"title", "Something else"}}, key), 422);
        if (method == "POST")
            EXPECT_STATUS(h.bob.send(method.toStdString(), at, sent, key), status);
    }

    void idempotencyKeyLimits() {
        Household h;
        const json body = {{"title", "Buy milk"}};
        EXPECT_STATUS(h.alice.send("POST", "/todos/", body, {{"Idempotency-Key", std::string(256, 'k')}}),
                      400);
        EXPECT_STATUS(h.alice.send("POST", "/todos/", body, {{"Idempotency-Key", "two words"}}), 400);
        // A key is kept a day; after that it may name a new request.
        EXPECT_STATUS(h.alice.send("POST", "/todos/", body, {{"Idempotency-Key", "old-key"}}), 201);
        execOnServerDatabase(h.server, "UPDATE idempotency_keys SET created_at = created_at - " +
                                           std::to_string(25LL * 60 * 60 * 1000));
        QVERIFY(h.server.restart());
        ApiSession alice(h.server);
        EXPECT_STATUS(alice.signIn("alice@example.com"), 200);
        EXPECT_STATUS(
            alice.send("POST", "/todos/", json{{"title", "Other"}}, {{"Idempotency-Key", "old-key"}}), 201);
    }

    // Without a cursor: everything the account can see, groups before tasks.
    void feedFromTheStart() {
        Household h;
        const auto all = h.bob.get("/changes/");
        EXPECT_STATUS(all, 200);
        const auto seen = byKindAndId(all);
        QCOMPARE(seen.at("category/" + h.family)["name"], json("Family"));
        QCOMPARE(seen.at("category/" + h.chores)["name"], json("Chores"));
        QCOMPARE(seen.at("todo/" + h.dinner)["title"], json("Cook dinner"));
        QCOMPARE(seen.at("todo/" + h.dishes)["title"], json("Do the dishes"));
        QVERIFY(!seen.count("category/" + h.work));
        QVERIFY(!seen.count("todo/" + h.report));
        QCOMPARE(all.body["changes"][0]["kind"], json("category"));
        QVERIFY(all.body["cursor"].is_string());

        const auto owner = byKindAndId(h.alice.get("/changes/"));
        QCOMPARE(owner.at("share/" + h.bobShare)["email"], json("bob@example.com"));
        QVERIFY(owner.count("todo/" + h.report));
        QCOMPARE(byKindAndId(h.carol.get("/changes/")).size(), std::size_t(0));
    }

    // After a cursor: only what changed, the record as it is now or a tombstone for what the
    // account no longer sees; nothing at all when nothing changed.
    void feedSinceACursor_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("expected"); // "kind/name" present, "kind/name deleted" gone

        QTest::newRow("nothing") << "none"
                                 << "bob" << QStringList{};
        QTest::newRow("edit") << "edit dinner"
                              << "bob" << QStringList{"todo/dinner"};
        QTest::newRow("trash task") << "trash dinner"
                                    << "bob" << QStringList{"todo/dinner deleted"};
        QTest::newRow("move out of the share") << "move dinner to work"
                                               << "bob" << QStringList{"todo/dinner deleted"};
        QTest::newRow("moved, as the owner sees it") << "move dinner to work"
                                                     << "alice" << QStringList{"todo/dinner"};
        QTest::newRow("unshare") << "unshare"
                                 << "bob"
                                 << QStringList{"category/family deleted", "category/chores deleted",
                                                "todo/dinner deleted", "todo/dishes deleted"};
        QTest::newRow("unshare, as the owner sees it")
            << "unshare"
            << "alice"
            << QStringList{"share/bob deleted", "category/family", "category/chores", "todo/dinner",
                           "todo/dishes"};
        QTest::newRow("trash group") << "trash family"
                                     << "bob"
                                     << QStringList{"category/family deleted", "category/chores deleted",
                                                    "todo/dinner deleted", "todo/dishes deleted"};
        QTest::newRow("private change") << "edit report"
                                        << "bob" << QStringList{};
        QTest::newRow("stranger") << "edit dinner"
                                  << "carol" << QStringList{};
    }
    void feedSinceACursor() {
        QFETCH(QString, change);
        QFETCH(QString, reader);
        QFETCH(QStringList, expected);
        Household h;
        ApiSession& who = reader == "alice" ? h.alice : reader == "bob" ? h.bob : h.carol;
        const auto cursor = h.cursorOf(who);

        if (change == "edit dinner")
            EXPECT_STATUS(h.alice.patch("/todos/" + h.dinner + "/", {{"title", "Cook lunch"}}), 200);
        else if (change == "edit report")
            EXPECT_STATUS(h.alice.patch("/todos/" + h.report + "/", {{"title", "Send the report"}}), 200);
        else if (change == "trash dinner")
            EXPECT_STATUS(h.bob.del("/todos/" + h.dinner + "/"), 204);
        else if (change == "move dinner to work")
            EXPECT_STATUS(h.alice.patch("/todos/" + h.dinner + "/", {{"category", std::stoll(h.work)}}), 200);
        else if (change == "unshare")
            EXPECT_STATUS(h.alice.del("/shares/" + h.bobShare + "/"), 204);
        else if (change == "trash family")
            EXPECT_STATUS(h.alice.del("/categories/" + h.family + "/"), 204);

        const std::map<std::string, std::string> ids{{"dinner", h.dinner}, {"dishes", h.dishes},
                                                     {"family", h.family}, {"chores", h.chores},
                                                     {"report", h.report}, {"bob", h.bobShare}};
        const auto answer = who.get(feedSince(cursor));
        EXPECT_STATUS(answer, 200);
        auto seen = byKindAndId(answer);
        for (const QString& line : expected) {
            const auto parts = line.split(' ');
            const auto kindAndName = parts[0].split('/');
            const auto key = kindAndName[0].toStdString() + "/" + ids.at(kindAndName[1].toStdString());
            QVERIFY2(seen.count(key), qPrintable(line));
            QCOMPARE(seen.at(key) == json("deleted"), parts.size() > 1);
            seen.erase(key);
        }
        // Anything more than expected may only be the owner's own records that count shares.
        for (const auto& [key, item] : seen)
            QVERIFY2(reader == "alice" && item != json("deleted"), key.c_str());
        if (change == "none")
            QCOMPARE(answer.body["cursor"].get<std::string>(), cursor);
        // Asking again with the new cursor: nothing more.
        QCOMPARE(who.get(feedSince(answer.body["cursor"].get<std::string>())).body["changes"], json::array());
    }

    // Accepting an invitation brings the shared things in; the invitation itself leaves.
    void acceptedShareArrives() {
        Household h;
        const auto cursor = h.cursorOf(h.carol);
        const auto share = h.alice.post(
            "/shares/",
            {{"email", "carol@example.com"}, {"access", "read"}, {"category", std::stoll(h.family)}});
        EXPECT_STATUS(share, 201);
        auto seen = byKindAndId(h.carol.get(feedSince(cursor)));
        QCOMPARE(seen.at("invitation/" + idText(share))["target_name"], json("Family"));
        QVERIFY(!seen.count("todo/" + h.dinner));

        const auto next = h.cursorOf(h.carol);
        EXPECT_STATUS(h.carol.post("/invitations/" + idText(share) + "/accept/"), 200);
        seen = byKindAndId(h.carol.get(feedSince(next)));
        QCOMPARE(seen.at("invitation/" + idText(share)), json("deleted"));
        QCOMPARE(seen.at("category/" + h.family)["access"], json("read"));
        QCOMPARE(seen.at("todo/" + h.dinner)["title"], json("Cook dinner"));
        QCOMPARE(seen.at("todo/" + h.dishes)["title"], json("Do the dishes"));
    }

    // The log is kept 30 days: an older cursor, or one the server never gave, is answered 410 and
    // the client loads everything again; a cursor that is no number is a 400.
    void cursorTooOld() {
        Household h;
        const auto cursor = h.cursorOf(h.bob);
        EXPECT_STATUS(h.alice.patch("/todos/" + h.dinner + "/", {{"title", "Cook lunch"}}), 200);
        EXPECT_STATUS(h.bob.get("/changes/?since=abc"), 400);
        EXPECT_STATUS(h.bob.get(feedSince("999999999")), 410);

        execOnServerDatabase(h.server, "UPDATE change_log SET changed_at = changed_at - " +
                                           std::to_string(31LL * 24 * 60 * 60 * 1000));
        QVERIFY(h.server.restart());
        ApiSession bob(h.server);
        EXPECT_STATUS(bob.signIn("bob@example.com"), 200);
        const auto gone = bob.get(feedSince(cursor));
        EXPECT_STATUS(gone, 410);
        QVERIFY(!gone.body["detail"].get<std::string>().empty());
        const auto reload = bob.get("/changes/");
        QCOMPARE(byKindAndId(reload).at("todo/" + h.dinner)["title"], json("Cook lunch"));
        EXPECT_STATUS(bob.get(feedSince(reload.body["cursor"].get<std::string>())), 200);
    }
};

QTEST_GUILESS_MAIN(SyncApiTest)
#include "tst_sync_api.moc"
