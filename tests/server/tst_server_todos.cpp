// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachment_requests.h"
#include "server_test_client.h"

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

// Tasks and groups over loopback: every field, the refusals, and two users kept apart.
class ServerTodos : public QObject {
    Q_OBJECT

    static json fullTask(const json& overrides = json::object()) {
        json body = {{"title", "Write report"},
                     {"notes", "Quarterly numbers"},
                     {"category", nullptr},
                     {"priority", 3},
                     {"due_date", "2030-03-14"},
                     {"due_time", "09:30"},
                     {"estimated_minutes", 90},
                     {"auto_complete", false},
                     {"reminder_times", {"2030-03-14T07:00:00.000Z", "2030-03-14T10:00:00+02:00"}}};
        body.update(overrides);
        return body;
    }

private slots:
    // Open tasks first; then by due day and time, tasks without them last; then higher priority;
    // then the older task.
    void listIsOrderedForReading() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const std::vector<json> tasks = {
            {{"title", "done early"}, {"due_date", "2030-01-01"}, {"completed", true}},
            {{"title", "no date, low"}, {"priority", 1}},
            {{"title", "no date, high"}, {"priority", 3}},
            {{"title", "Feb 2 no time"}, {"due_date", "2030-02-02"}},
            {{"title", "Feb 2 at 09:00"}, {"due_date", "2030-02-02"}, {"due_time", "09:00"}},
            {{"title", "Feb 2 at 08:30"}, {"due_date", "2030-02-02"}, {"due_time", "08:30"}},
            {{"title", "Jan 15"}, {"due_date", "2030-01-15"}},
            {{"title", "no date, low, newer"}, {"priority", 1}},
            {{"title", "done without date"}, {"completed", true}},
        };
        for (const auto& task : tasks)
            EXPECT_STATUS(alice.post("/todos/", task), 201);
        const auto list = alice.get("/todos/");
        EXPECT_STATUS(list, 200);
        std::vector<std::string> titles;
        for (const auto& task : list.body)
            titles.push_back(task["title"].get<std::string>());
        const std::vector<std::string> expected = {
            "Jan 15",       "Feb 2 at 08:30",      "Feb 2 at 09:00", "Feb 2 no time",    "no date, high",
            "no date, low", "no date, low, newer", "done early",     "done without date"};
        QCOMPARE(titles, expected);
    }

    // What a list shows beside each task (reminders by moment, completions newest first, files in
    // the order added, whether it or its group is shared) lands on that task and no other.
    void everyDetailStaysWithItsTask() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        ApiSession bob(server);
        bob.signUp("bob@example.com", "bob");
        auto family =
            alice.post("/categories/", {{"name", "Family"}, {"color", "#10b981"}, {"parent", nullptr}});
        EXPECT_STATUS(family, 201);
        EXPECT_STATUS(
            alice.post("/shares/",
                       {{"email", "bob@example.com"}, {"access", "read"}, {"category", family.body["id"]}}),
            201);
        auto plain = alice.post("/todos/", {{"title", "Plain"}});
        auto busy =
            alice.post("/todos/", {{"title", "Busy"},
                                   {"category", family.body["id"]},
                                   {"due_date", "2031-01-06"},
                                   {"recurrence", "FREQ=WEEKLY"},
                                   {"reminder_times", {"2031-01-06T09:00:00Z", "2031-01-06T07:00:00Z"}}});
        auto lone = alice.post("/todos/", {{"title", "Shared alone"}});
        for (const auto* made : {&plain, &busy, &lone})
            EXPECT_STATUS(*made, 201);
        const auto busyId = busy.body["id"].get<std::int64_t>();
        EXPECT_STATUS(alice.patch("/todos/" + std::to_string(busyId) + "/", {{"completed", true}}), 200);
        EXPECT_STATUS(alice.patch("/todos/" + std::to_string(busyId) + "/", {{"completed", true}}), 200);
        EXPECT_STATUS(upload(server, alice.access, busyId, "first.txt", "one"), 201);
        EXPECT_STATUS(upload(server, alice.access, busyId, "second.txt", "two"), 201);
        EXPECT_STATUS(
            alice.post("/shares/",
                       {{"email", "bob@example.com"}, {"access", "read"}, {"todo", lone.body["id"]}}),
            201);

        const auto list = alice.get("/todos/");
        EXPECT_STATUS(list, 200);
        std::map<std::string, json> byTitle;
        for (const auto& task : list.body)
            byTitle[task["title"].get<std::string>()] = task;
        const json& b = byTitle.at("Busy");
        QCOMPARE(b["reminders"].size(), 2u);
        QVERIFY(b["reminders"][0]["remind_at"].get<std::string>() <
                b["reminders"][1]["remind_at"].get<std::string>());
        QCOMPARE(b["completions"].size(), 2u);
        QCOMPARE(b["completions"][0]["occurrence"], json("2031-01-13"));
        QCOMPARE(b["completions"][1]["occurrence"], json("2031-01-06"));
        QCOMPARE(b["attachments"].size(), 2u);
        QCOMPARE(b["attachments"][0]["name"], json("first.txt"));
        QCOMPARE(b["attachments"][1]["name"], json("second.txt"));
        QCOMPARE(b["is_shared"], json(true)); // through its group
        QCOMPARE(b["share_count"], json(0));
        const json& l = byTitle.at("Shared alone");
        QCOMPARE(l["is_shared"], json(true));
        QCOMPARE(l["share_count"], json(1));
        for (const json* quiet : std::initializer_list<const json*>{&byTitle.at("Plain"), &l}) {
            QCOMPARE((*quiet)["reminders"].size(), 0u);
            QCOMPARE((*quiet)["completions"].size(), 0u);
            QCOMPARE((*quiet)["attachments"].size(), 0u);
        }
        QCOMPARE(byTitle.at("Plain")["is_shared"], json(false));
    }

    void createAnswersEveryField() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        auto group =
            alice.post("/categories/", {{"name", "Work"}, {"color", "#F59E0B"}, {"parent", nullptr}});
        EXPECT_STATUS(group, 201);

        auto created = alice.post("/todos/", fullTask({{"category", group.body["id"]}}));
        EXPECT_STATUS(created, 201);
        const auto& t = created.body;
        QVERIFY(t["id"].is_number_integer());
        QCOMPARE(t["title"], json("Write report"));
        QCOMPARE(t["notes"], json("Quarterly numbers"));
        QCOMPARE(t["category"], group.body["id"]);
        QCOMPARE(t["category_name"], json("Work"));
        QCOMPARE(t["category_color"], json("#f59e0b"));
        QCOMPARE(t["priority"], json(3));
        QCOMPARE(t["priority_label"], json("High"));
        QCOMPARE(t["due_date"], json("2030-03-14"));
        QCOMPARE(t["due_time"], json("09:30"));
        QCOMPARE(t["estimated_minutes"], json(90));
        QCOMPARE(t["completed"], json(false));
        QCOMPARE(t["auto_complete"], json(false));
        QCOMPARE(t["access"], json("owner"));
        QCOMPARE(t["is_shared"], json(false));
        QCOMPARE(t["owner_name"], json(nullptr));
        QCOMPARE(t["attachments"], json::array());
        // Reminders come back in UTC, in order, with milliseconds and Z.
        QCOMPARE(t["reminders"].size(), std::size_t(2));
        QCOMPARE(t["reminders"][0]["remind_at"], json("2030-03-14T07:00:00.000Z"));
        QCOMPARE(t["reminders"][1]["remind_at"], json("2030-03-14T08:00:00.000Z"));
        QVERIFY(t["reminders"][0]["id"].is_number_integer());

        auto list = alice.get("/todos/");
        EXPECT_STATUS(list, 200);
        QCOMPARE(list.body.size(), std::size_t(1));
        QCOMPARE(list.body[0], t);
    }

    void createWithNullsUsesDefaults() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        json body = {{"title", "  Buy milk "},
                     {"notes", ""},
                     {"category", nullptr},
                     {"priority", 2},
                     {"due_date", nullptr},
                     {"due_time", nullptr},
                     {"estimated_minutes", nullptr},
                     {"auto_complete", nullptr},
                     {"reminder_times", json::array()}};
        auto created = alice.post("/todos/", body);
        EXPECT_STATUS(created, 201);
        QCOMPARE(created.body["title"], json("Buy milk"));
        QCOMPARE(created.body["category"], json(nullptr));
        QCOMPARE(created.body["category_name"], json(nullptr));
        QCOMPARE(created.body["priority_label"], json("Medium"));
        QCOMPARE(created.body["due_date"], json(nullptr));
        QCOMPARE(created.body["due_time"], json(nullptr));
        QCOMPARE(created.body["estimated_minutes"], json(nullptr));
        QCOMPARE(created.body["auto_complete"], json(false));
        QCOMPARE(created.body["reminders"], json::array());
    }

    void refusedFieldsChangeNothing_data() {
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QString>("field");
        QTest::newRow("title missing") << R"({"title": null})"
                                       << "title";
        QTest::newRow("title blank") << R"({"title": "   "})"
                                     << "title";
        QTest::newRow("title not text") << R"({"title": 12})"
                                        << "title";
        QTest::newRow("priority 0") << R"({"priority": 0})"
                                    << "priority";
        QTest::newRow("priority 4") << R"({"priority": 4})"
                                    << "priority";
        QTest::newRow("priority text") << R"({"priority": "high"})"
                                       << "priority";
        QTest::newRow("priority fraction") << R"({"priority": 2.5})"
                                           << "priority";
        QTest::newRow("time 25:00") << R"({"due_time": "25:00"})"
                                    << "due_time";
        QTest::newRow("time 9:30") << R"({"due_time": "9:30"})"
                                   << "due_time";
        QTest::newRow("time with seconds") << R"({"due_time": "09:30:00"})"
                                           << "due_time";
        QTest::newRow("February 30") << R"({"due_date": "2030-02-30"})"
                                     << "due_date";
        QTest::newRow("month 13") << R"({"due_date": "2030-13-01"})"
                                  << "due_date";
        QTest::newRow("date not text") << R"({"due_date": 20300101})"
                                       << "due_date";
        QTest::newRow("unknown group") << R"({"category": 999})"
                                       << "category";
        QTest::newRow("group not a number") << R"({"category": "1"})"
                                            << "category";
        QTest::newRow("estimate 0") << R"({"estimated_minutes": 0})"
                                    << "estimated_minutes";
        QTest::newRow("estimate over a week") << R"({"estimated_minutes": 10081})"
                                              << "estimated_minutes";
        QTest::newRow("auto_complete text") << R"({"auto_complete": "yes"})"
                                            << "auto_complete";
        QTest::newRow("reminders not a list") << R"({"reminder_times": "2030-01-01T00:00:00Z"})"
                                              << "reminder_times";
        QTest::newRow("reminder without zone") << R"({"reminder_times": ["2030-01-01T09:00:00"]})"
                                               << "reminder_times";
        QTest::newRow("reminder not a time") << R"({"reminder_times": ["soon"]})"
                                             << "reminder_times";
    }
    void refusedFieldsChangeNothing() {
        QFETCH(QString, overrides);
        QFETCH(QString, field);
        const auto changes = json::parse(overrides.toStdString());
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");

        auto created = alice.post("/todos/", fullTask(changes));
        EXPECT_STATUS(created, 400);
        QVERIFY2(!fieldSentence(created, field.toStdString()).empty(), describe(created).constData());
        QCOMPARE(alice.get("/todos/").body.size(), std::size_t(0));

        // The same refusal on an edit, next to a good change that must not be stored either.
        auto task = alice.post("/todos/", fullTask());
        EXPECT_STATUS(task, 201);
        auto edit = changes;
        edit["notes"] = "changed";
        auto patched = alice.patch("/todos/" + std::to_string(task.body["id"].get<int>()) + "/", edit);
        EXPECT_STATUS(patched, 400);
        QVERIFY2(!fieldSentence(patched, field.toStdString()).empty(), describe(patched).constData());
        QCOMPARE(alice.get("/todos/").body[0], task.body);
    }

    void badBodiesAreRefused() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        EXPECT_STATUS(alice.postRaw("/todos/", "not json"), 400);
        EXPECT_STATUS(alice.postRaw("/todos/", "[1, 2]"), 400);
        QVERIFY(alice.postRaw("/todos/", "[1, 2]").body["detail"].is_string());
        // Task bodies are small; a huge one is refused before it is read as JSON.
        EXPECT_STATUS(alice.post("/todos/", {{"title", std::string(2 * 1024 * 1024, 'x')}}), 413);
        QCOMPARE(alice.get("/todos/").body, json::array());
    }

    void editsApplyOnlyTheGivenKeys() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        auto group =
            alice.post("/categories/", {{"name", "Home"}, {"color", "#10b981"}, {"parent", nullptr}});
        auto task = alice.post("/todos/", fullTask({{"category", group.body["id"]}}));
        const auto path = "/todos/" + std::to_string(task.body["id"].get<int>()) + "/";

        auto ticked = alice.patch(path, {{"completed", true}});
        EXPECT_STATUS(ticked, 200);
        QCOMPARE(ticked.body["completed"], json(true));
        auto expected = task.body;
        expected["completed"] = true;
        // A tick is a new version of the task.
        QVERIFY(ticked.body["version"].get<int>() > task.body["version"].get<int>());
        expected["version"] = ticked.body["version"];
        QCOMPARE(ticked.body, expected);

        // Clearing sends nulls; reminders are replaced as a whole.
        auto cleared = alice.patch(path, {{"category", nullptr},
                                          {"due_date", nullptr},
                                          {"due_time", nullptr},
                                          {"estimated_minutes", nullptr},
                                          {"reminder_times", {"2031-01-01T12:00:00.000Z"}}});
        EXPECT_STATUS(cleared, 200);
        QCOMPARE(cleared.body["category"], json(nullptr));
        QCOMPARE(cleared.body["category_name"], json(nullptr));
        QCOMPARE(cleared.body["due_date"], json(nullptr));
        QCOMPARE(cleared.body["due_time"], json(nullptr));
        QCOMPARE(cleared.body["estimated_minutes"], json(nullptr));
        QCOMPARE(cleared.body["reminders"].size(), std::size_t(1));
        QCOMPARE(cleared.body["reminders"][0]["remind_at"], json("2031-01-01T12:00:00.000Z"));
        QCOMPARE(cleared.body["title"], json("Write report"));
        QCOMPARE(cleared.body["priority"], json(3));

        // A planner move: date, time and estimate only.
        auto moved =
            alice.patch(path, {{"due_date", "2031-02-28"}, {"due_time", "17:45"}, {"estimated_minutes", 30}});
        EXPECT_STATUS(moved, 200);
        QCOMPARE(moved.body["due_date"], json("2031-02-28"));
        QCOMPARE(moved.body["due_time"], json("17:45"));
        QCOMPARE(moved.body["estimated_minutes"], json(30));
        QCOMPARE(moved.body["reminders"].size(), std::size_t(1));

        EXPECT_STATUS(alice.del(path), 204);
        EXPECT_STATUS(alice.patch(path, {{"completed", false}}), 404);
        EXPECT_STATUS(alice.del(path), 404);
        QCOMPARE(alice.get("/todos/").body, json::array());
    }

    void autoCompleteTicksOverdueTasksOnce() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        auto past = alice.post("/todos/", fullTask({{"due_date", "2020-01-01"}, {"auto_complete", true}}));
        EXPECT_STATUS(past, 201);
        QCOMPARE(past.body["completed"], json(true));
        auto future = alice.post("/todos/", fullTask({{"due_date", "2099-01-01"}, {"auto_complete", true}}));
        QCOMPARE(future.body["completed"], json(false));
        auto plain = alice.post("/todos/", fullTask({{"due_date", "2020-01-01"}, {"auto_complete", false}}));
        QCOMPARE(plain.body["completed"], json(false));

        // Unticking an auto-completed task sticks; moving it into the past again re-arms it.
        const auto path = "/todos/" + std::to_string(past.body["id"].get<int>()) + "/";
        QCOMPARE(alice.patch(path, {{"completed", false}}).body["completed"], json(false));
        QCOMPARE(alice.get(path).body["completed"], json(false));
        QCOMPARE(alice.patch(path, {{"due_date", "2020-02-01"}}).body["completed"], json(true));
    }

    void groupsNestOneLevelAndCountOpenTasks() {
        TestServer server;
        ApiSession alice(server), bob(server);
        alice.signUp("alice@example.com", "alice");
        bob.signUp("bob@example.com", "bob");
        auto work = alice.post("/categories/", {{"name", "Work"}, {"color", nullptr}, {"parent", nullptr}});
        EXPECT_STATUS(work, 201);
        QCOMPARE(work.body["color"], json("#14b8a6"));
        QCOMPARE(work.body["parent"], json(nullptr));
        QCOMPARE(work.body["todo_count"], json(0));
        QCOMPARE(work.body["access"], json("owner"));
        QCOMPARE(work.body["share_count"], json(0));
        auto meetings = alice.post("/categories/",
                                   {{"name", "Meetings"}, {"color", "0ea5e9"}, {"parent", work.body["id"]}});
        EXPECT_STATUS(meetings, 201);
        QCOMPARE(meetings.body["parent"], work.body["id"]);
        QCOMPARE(meetings.body["parent_name"], json("Work"));
        QCOMPARE(meetings.body["color"], json("#0ea5e9"));

        auto bobs = bob.post("/categories/", {{"name", "Bob's"}, {"color", nullptr}, {"parent", nullptr}});
        const json refusals[] = {{{"name", ""}, {"parent", nullptr}},
                                 {{"name", 5}},
                                 {{"name", "Deep"}, {"parent", meetings.body["id"]}},
                                 {{"name", "Foreign"}, {"parent", bobs.body["id"]}},
                                 {{"name", "Lost"}, {"parent", 999}},
                                 {{"name", "Ugly"}, {"color", "teal"}}};
        for (const auto& body : refusals)
            EXPECT_STATUS(alice.post("/categories/", body), 400);

        alice.post("/todos/", fullTask({{"category", work.body["id"]}, {"title", "a"}}));
        alice.post("/todos/", fullTask({{"category", meetings.body["id"]}, {"title", "b"}}));
        auto done = alice.post("/todos/", fullTask({{"category", meetings.body["id"]}, {"title", "c"}}));
        alice.patch("/todos/" + std::to_string(done.body["id"].get<int>()) + "/", {{"completed", true}});
        alice.post("/todos/", fullTask({{"title", "loose"}}));

        auto groups = alice.get("/categories/");
        EXPECT_STATUS(groups, 200);
        QCOMPARE(groups.body.size(), std::size_t(2));
        for (const auto& group : groups.body)
            QCOMPARE(group["todo_count"], json(1));

        // A group's tasks include its sub-groups' tasks.
        auto inWork = alice.get("/todos/?category=" + std::to_string(work.body["id"].get<int>()));
        EXPECT_STATUS(inWork, 200);
        QCOMPARE(inWork.body.size(), std::size_t(3));
        auto inMeetings = alice.get("/todos/?category=" + std::to_string(meetings.body["id"].get<int>()));
        QCOMPARE(inMeetings.body.size(), std::size_t(2));
        EXPECT_STATUS(alice.get("/todos/?category=abc"), 400);
        EXPECT_STATUS(alice.get("/todos/?category=999"), 404);
    }

    void parallelClientsKeepEveryChange() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        constexpr int kClients = 6, kTasksEach = 15;
        std::vector<std::thread> clients;
        std::atomic<int> created{0};
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                ApiSession session(server);
                session.access = alice.access;
                for (int i = 0; i < kTasksEach; ++i) {
                    auto reply = session.post(
                        "/todos/", fullTask({{"title", std::to_string(c) + "-" + std::to_string(i)}}));
                    if (reply.status == 201 &&
                        reply.body["title"] == json(std::to_string(c) + "-" + std::to_string(i)))
                        ++created;
                    session.get("/todos/");
                }
            });
        }
        for (auto& client : clients)
            client.join();
        QCOMPARE(created.load(), kClients * kTasksEach);
        auto list = alice.get("/todos/");
        QCOMPARE(list.body.size(), std::size_t(kClients * kTasksEach));
        std::set<std::int64_t> ids;
        for (const auto& t : list.body)
            ids.insert(t["id"].get<std::int64_t>());
        QCOMPARE(ids.size(), std::size_t(kClients * kTasksEach));
    }

    // The per-task lists are read for the range of listed ids; another user's tasks in between
    // must lend nothing to the listed ones.
    void listKeepsEachTasksOwnRemindersAmongOthersTasks() {
        TestServer server;
        ApiSession alice(server), bob(server);
        alice.signUp("alice@example.com", "alice");
        bob.signUp("bob@example.com", "bob");
        const auto first =
            alice.post("/todos/", fullTask({{"title", "first"}, {"reminder_times", json::array()}}));
        const auto between = bob.post("/todos/", fullTask({{"title", "Bob's"}}));
        const auto last = alice.post(
            "/todos/", fullTask({{"title", "last"}, {"reminder_times", {"2030-03-14T06:00:00Z"}}}));
        EXPECT_STATUS(between, 201);
        QCOMPARE(between.body["reminders"].size(), std::size_t(2));

        const auto list = alice.get("/todos/");
        EXPECT_STATUS(list, 200);
        QCOMPARE(list.body.size(), std::size_t(2));
        for (const auto& task : list.body) {
            const auto& created = task["id"] == first.body["id"] ? first : last;
            QCOMPARE(task["reminders"], created.body["reminders"]);
            QCOMPARE(task["share_count"], json(0));
        }
        QCOMPARE(bob.get("/todos/").body, json::array({between.body}));
    }

    // Whatever compression the client accepts, answers go out as they are: httplib's own choice
    // (brotli at its slowest quality) took seconds for a list the app polls every 15 seconds.
    void answersGoOutUncompressed_data() {
        QTest::addColumn<QString>("accepted");
        QTest::newRow("as Qt asks") << "zstd, br, gzip, deflate";
        QTest::newRow("brotli alone") << "br";
        QTest::newRow("gzip") << "gzip, deflate";
    }

    void answersGoOutUncompressed() {
        QFETCH(QString, accepted);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        for (int i = 0; i < 20; ++i)
            EXPECT_STATUS(alice.post("/todos/", fullTask({{"title", "Task " + std::to_string(i)}})), 201);
        const httplib::Headers accepts = {{"Accept-Encoding", accepted.toStdString()}};

        const auto list = alice.get("/todos/", accepts);
        EXPECT_STATUS(list, 200);
        QCOMPARE(list.header("Content-Encoding"), std::string());
        QCOMPARE(list.header("Content-Length"), std::to_string(list.text.size()));
        QCOMPARE(list.body.size(), std::size_t(20));

        const auto missing = alice.get("/todos/999999/", accepts);
        EXPECT_STATUS(missing, 404);
        QCOMPARE(missing.header("Content-Encoding"), std::string());
        QVERIFY(missing.body.contains("detail"));
    }

    void twoUsersCannotSeeEachOthersThings() {
        TestServer server;
        ApiSession alice(server), bob(server);
        alice.signUp("alice@example.com", "alice");
        bob.signUp("bob@example.com", "bob");
        auto group =
            alice.post("/categories/", {{"name", "Private"}, {"color", nullptr}, {"parent", nullptr}});
        auto task = alice.post("/todos/", fullTask({{"category", group.body["id"]}}));
        const auto path = "/todos/" + std::to_string(task.body["id"].get<int>()) + "/";
        const auto groupId = std::to_string(group.body["id"].get<int>());

        QCOMPARE(bob.get("/todos/").body, json::array());
        QCOMPARE(bob.get("/categories/").body, json::array());
        EXPECT_STATUS(bob.get(path), 404);
        EXPECT_STATUS(bob.patch(path, {{"completed", true}}), 404);
        EXPECT_STATUS(bob.del(path), 404);
        EXPECT_STATUS(bob.get("/todos/?category=" + groupId), 404);
        auto intoForeignGroup = bob.post("/todos/", fullTask({{"category", group.body["id"]}}));
        EXPECT_STATUS(intoForeignGroup, 400);
        QVERIFY(!fieldSentence(intoForeignGroup, "category").empty());
        // Nor may Bob move his own task into Alice's group.
        auto own = bob.post("/todos/", fullTask());
        EXPECT_STATUS(bob.patch("/todos/" + std::to_string(own.body["id"].get<int>()) + "/",
                                {{"category", group.body["id"]}}),
                      400);

        auto untouched = alice.get(path);
        EXPECT_STATUS(untouched, 200);
        QCOMPARE(untouched.body, task.body);
        EXPECT_STATUS(ApiSession(server).get("/todos/"), 401);
    }
};

QTEST_GUILESS_MAIN(ServerTodos)
#include "tst_server_todos.moc"
