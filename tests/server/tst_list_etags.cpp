// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Conditional list answers: a poll that names the current ETag gets 304 with no body, and every
// kind of change a person can see gives them a new tag, so a client's copy is never stale.
#include "server_test_client.h"

#include <QtTest>

#include <functional>

namespace {

const std::string kEventsPath = "/calendar-events/?from=2026-03-01&to=2026-03-31";

std::string idOf(const Reply& reply) {
    return std::to_string(reply.body["id"].get<std::int64_t>());
}

json task(const std::string& title, const json& category) {
    return {{"title", title}, {"category", category}, {"priority", 2}, {"reminder_times", json::array()}};
}

Reply upload(const TestServer& server, const std::string& access, const std::string& todoId) {
    httplib::Client client(server.host().toStdString(), server.port());
    const httplib::MultipartFormDataItems items{{"file", "bytes", "notes.txt", "text/plain"}};
    Reply reply;
    if (auto result = client.Post(("/api/todos/" + todoId + "/attachments/").c_str(),
                                  {{"Authorization", "Bearer " + access}}, items))
        reply.status = result->status;
    return reply;
}

int importFeed(const TestServer& server, const QString& email, const QString& file) {
    return server.runCommand({"import-ics", "--user", email, "--feed", "Work", "--expand-from", "2026-01-01",
                              "--expand-to", "2026-12-31", TestServer::testDataDir() + "/" + file});
}

// Alice owns "Family" with the task "Cook dinner", shared for writing with Bob, who accepted.
// Carol has an account and nothing shared yet.
struct Team {
    TestServer server;
    ApiSession alice{server}, bob{server}, carol{server};
    std::string family, dinner, bobShare;

    Team() {
        alice.signUp("alice@example.com", "alice", "Alice");
        bob.signUp("bob@example.com", "bob", "Bob");
        carol.signUp("carol@example.com", "carol", "Carol");
        family = idOf(alice.post("/categories/", {{"name", "Family"}}));
        dinner = idOf(alice.post("/todos/", task("Cook dinner", std::stoll(family))));
        bobShare = idOf(alice.post(
            "/shares/",
            {{"email", "bob@example.com"}, {"access", "write"}, {"category", std::stoll(family)}}));
        for (const auto& invitation : bob.get("/invitations/").body)
            bob.post("/invitations/" + std::to_string(invitation["id"].get<std::int64_t>()) + "/accept/");
    }

    ApiSession& session(const QString& name) { return name == "bob" ? bob : name == "carol" ? carol : alice; }
};

using Change = std::function<void(Team&)>;

struct ChangeCase {
    const char* name;
    const char* observer;
    std::string path;
    Change change;
};

const std::vector<ChangeCase>& changeCases() {
    static const std::vector<ChangeCase> cases = {
        {"own task created", "alice", "/todos/",
         [](Team& t) { EXPECT_STATUS(t.alice.post("/todos/", task("Shop", nullptr)), 201); }},
        {"own task ticked", "alice", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/todos/" + t.dinner + "/", {{"completed", true}}), 200);
         }},
        {"own task deleted", "alice", "/todos/",
         [](Team& t) { EXPECT_STATUS(t.alice.del("/todos/" + t.dinner + "/"), 204); }},
        {"reminder set", "alice", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/todos/" + t.dinner + "/",
                                         {{"reminder_times", json::array({"2030-01-01T09:00:00Z"})}}),
                           200);
         }},
        {"file attached", "alice", "/todos/",
         [](Team& t) { EXPECT_STATUS(upload(t.server, t.alice.access, t.dinner), 201); }},
        {"group created", "alice", "/categories/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.post("/categories/", {{"name", "Work"}}), 201);
         }},
        {"group task count", "alice", "/categories/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/todos/" + t.dinner + "/", {{"completed", true}}), 200);
         }},
        {"collaborator edits a shared task", "alice", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.bob.patch("/todos/" + t.dinner + "/", {{"title", "Cook lunch"}}), 200);
         }},
        {"collaborator adds a task to the group", "alice", "/todos/",
         [](Team& t) { EXPECT_STATUS(t.bob.post("/todos/", task("Bake", std::stoll(t.family))), 201); }},
        {"owner edits a shared task", "bob", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/todos/" + t.dinner + "/", {{"priority", 3}}), 200);
         }},
        {"owner adds a sub-group to the shared group", "bob", "/categories/",
         [](Team& t) {
             EXPECT_STATUS(
                 t.alice.post("/categories/", {{"name", "Chores"}, {"parent", std::stoll(t.family)}}), 201);
         }},
        {"owner renames herself", "bob", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/auth/me/", {{"name", "Alice A."}}), 200);
         }},
        {"access lowered", "bob", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.patch("/shares/" + t.bobShare + "/", {{"access", "read"}}), 200);
         }},
        {"share withdrawn", "bob", "/categories/",
         [](Team& t) { EXPECT_STATUS(t.alice.del("/shares/" + t.bobShare + "/"), 204); }},
        {"task shared with someone else", "bob", "/todos/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.post("/shares/", {{"email", "carol@example.com"},
                                                     {"access", "read"},
                                                     {"todo", std::stoll(t.dinner)}}),
                           201);
         }},
        {"invitation received", "carol", "/invitations/",
         [](Team& t) {
             EXPECT_STATUS(t.alice.post("/shares/", {{"email", "carol@example.com"},
                                                     {"access", "read"},
                                                     {"category", std::stoll(t.family)}}),
                           201);
         }},
        {"invitation accepted", "bob", "/categories/",
         [](Team& t) {
             // Bob answers an invitation to a second group; the group joins his list.
             const auto work = t.alice.post("/categories/", {{"name", "Work"}});
             t.alice.post("/shares/",
                          {{"email", "bob@example.com"}, {"access", "read"}, {"category", work.body["id"]}});
             for (const auto& invitation : t.bob.get("/invitations/").body)
                 t.bob.post("/invitations/" + std::to_string(invitation["id"].get<std::int64_t>()) +
                            "/accept/");
         }},
        {"calendar imported", "alice", kEventsPath,
         [](Team& t) {
             QCOMPARE(importFeed(t.server, "alice@example.com", "calendar_single_events.ics"), 0);
         }},
    };
    return cases;
}

} // namespace

class ListEtags : public QObject {
    Q_OBJECT
private slots:
    void unchangedListAnswers304WithoutBody_data() {
        QTest::addColumn<QString>("path");
        for (const char* path : {"/todos/", "/categories/", "/invitations/", kEventsPath.c_str()})
            QTest::newRow(path) << QString(path);
    }
    void unchangedListAnswers304WithoutBody() {
        QFETCH(QString, path);
        Team t;
        const auto full = t.alice.get(path.toStdString());
        EXPECT_STATUS(full, 200);
        const auto tag = full.header("ETag");
        QVERIFY2(tag.size() > 2 && tag.front() == '"' && tag.back() == '"', tag.c_str());

        const auto again = t.alice.get(path.toStdString(), {{"If-None-Match", tag}});
        EXPECT_STATUS(again, 304);
        QCOMPARE(again.text, std::string());
        QCOMPARE(again.header("ETag"), tag);
        // Reading the list (which notes when shares were last opened) is no change.
        EXPECT_STATUS(
            t.bob.get(path.toStdString(), {{"If-None-Match", t.bob.get(path.toStdString()).header("ETag")}}),
            304);
        // A list of tags, weak forms and "*" are understood; another tag gets the full answer.
        EXPECT_STATUS(t.alice.get(path.toStdString(), {{"If-None-Match", "\"other\", W/" + tag}}), 304);
        EXPECT_STATUS(t.alice.get(path.toStdString(), {{"If-None-Match", "*"}}), 304);
        const auto other = t.alice.get(path.toStdString(), {{"If-None-Match", "\"other\""}});
        EXPECT_STATUS(other, 200);
        QCOMPARE(other.text, full.text);
        QCOMPARE(other.header("ETag"), tag);
    }

    void tagsBelongToOnePersonAndOneQuery() {
        Team t;
        const auto all = t.alice.get("/todos/").header("ETag");
        const auto family = t.alice.get("/todos/?category=" + t.family).header("ETag");
        QVERIFY(all != family);
        QVERIFY(t.bob.get("/todos/").header("ETag") != all);
        EXPECT_STATUS(t.bob.get("/todos/", {{"If-None-Match", all}}), 200);
        const auto march = t.alice.get(kEventsPath).header("ETag");
        QVERIFY(t.alice.get("/calendar-events/?from=2026-04-01&to=2026-04-30").header("ETag") != march);
        // Another person's own changes leave the tag alone, so polls really do stay cheap.
        EXPECT_STATUS(t.carol.post("/todos/", task("Carol's", nullptr)), 201);
        EXPECT_STATUS(t.alice.get("/todos/", {{"If-None-Match", all}}), 304);
    }

    void everyVisibleChangeChangesTheTag_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < changeCases().size(); ++i)
            QTest::newRow(changeCases()[i].name) << static_cast<int>(i);
    }
    void everyVisibleChangeChangesTheTag() {
        QFETCH(int, index);
        const ChangeCase& c = changeCases()[static_cast<std::size_t>(index)];
        Team t;
        ApiSession& observer = t.session(c.observer);
        const auto before = observer.get(c.path);
        EXPECT_STATUS(before, 200);
        const auto tag = before.header("ETag");
        EXPECT_STATUS(observer.get(c.path, {{"If-None-Match", tag}}), 304);

        c.change(t);

        const auto after = observer.get(c.path, {{"If-None-Match", tag}});
        EXPECT_STATUS(after, 200);
        QVERIFY(after.header("ETag") != tag);
        QVERIFY2(after.text != before.text, "the change should be visible in the answer");
        EXPECT_STATUS(observer.get(c.path, {{"If-None-Match", after.header("ETag")}}), 304);
    }
};

QTEST_GUILESS_MAIN(ListEtags)
#include "tst_list_etags.moc"
