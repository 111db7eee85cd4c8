// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Deleted tasks and groups: hidden from everyone, restorable by their owner for 30 days, then
// purged with their files; and the group changes (rename, recolour, move) that come with them.
#include "attachment_requests.h"
#include "server_database.h"
#include "server_test_client.h"

#include <QtTest>
#include <algorithm>

namespace {

std::string path(const std::string& kind, const json& id, const std::string& rest = "") {
    return "/" + kind + "/" + std::to_string(id.get<std::int64_t>()) + "/" + rest;
}

// Keeps the order of the list, so comparing the result with a literal array checks the order and
// the length as well as the members.
json idsOf(const json& list) {
    json ids = json::array();
    for (const auto& item : list)
        ids.push_back(item["id"]);
    return ids;
}

// For checks where the order does not matter; an empty list holds no id.
bool hasId(const json& list, const json& id) {
    return std::any_of(list.begin(), list.end(), [&](const json& item) { return item["id"] == id; });
}

// Serves tasks and groups alike: a record without a "title" is taken to be a group and gives its
// "name". The order is kept, so expecting "Chores" before "Family" also pins how the server sorts.
json titlesOf(const json& list) {
    json titles = json::array();
    for (const auto& item : list)
        titles.push_back(item.contains("title") ? item["title"] : item["name"]);
    return titles;
}

// Alice owns "Family" with the sub-group "Chores", a task in each (the one in Family with a file
// and a reminder), and a loose task; Bob has an account.
struct Household {
    // Has to stay above the sessions: members are built in the order of declaration, and each
    // session is given the server when it is built.
    TestServer server;
    ApiSession alice{server}, bob{server};
    // Ids stay json values, so they go into request bodies and compare with reply fields
    // unconverted; path() turns them into text.
    json family, chores, dinner, dishes, loose;

    // The order matters: accounts first, then Family, whose id Chores needs as its parent, then
    // the tasks that name those groups.
    Household() {
        alice.signUp("alice@example.com", "alice");
        bob.signUp("bob@example.com", "bob");
        family = alice.post("/categories/", {{"name", "Family"}, {"parent", nullptr}}).body["id"];
        chores = alice.post("/categories/", {{"name", "Chores"}, {"parent", family}}).body["id"];
        dinner = alice
                     .post("/todos/", {{"title", "Cook dinner"},
                                       {"category", family},
                                       {"reminder_times", {"2031-05-01T16:00:00.000Z"}}})
                     .body["id"];
        dishes = alice.post("/todos/", {{"title", "Do the dishes"}, {"category", chores}}).body["id"];
        // Belongs to no group, so deleting Family must leave it alone; several tests use it to see
        // that a delete did not reach too far.
        loose = alice.post("/todos/", {{"title", "Call the bank"}}).body["id"];
        // A QVERIFY in a constructor would by default only return from it and let the test run on
        // without the file, so a failed upload ends the program instead.
        if (upload(server, alice.access, dinner.get<std::int64_t>(), "recipe.txt", "pasta").status != 201)
            qFatal("could not attach a file");
    }

    // Alice shares Family with Bob at `access`, and Bob accepts.
    void shareFamilyWithBob(const std::string& access) {
        // The share gives Bob nothing until he accepts it, so his invitations are read back and
        // each one is accepted. No status is checked here; a failure shows in what the calling
        // test expects next.
        alice.post("/shares/", {{"email", "bob@example.com"}, {"access", access}, {"category", family}});
        for (const auto& invitation : bob.get("/invitations/").body)
            bob.post(path("invitations", invitation["id"], "accept/"));
    }
};

} // namespace

// Each test builds a Household of its own, with its own server, so no test depends on what an
// earlier one left in the trash.
class Trash : public QObject {
    Q_OBJECT
private slots:
    void deletedTaskIsHiddenAndComesBackWhole() {
        Household h;
        EXPECT_STATUS(h.alice.del(path("todos", h.dinner)), 204);

        EXPECT_STATUS(h.alice.get(path("todos", h.dinner)), 404);
        EXPECT_STATUS(h.alice.patch(path("todos", h.dinner), {{"title", "Changed"}}), 404);
        // Deleting is not repeatable: a task already in the trash counts as not found, the same as
        // for reading and editing.
        EXPECT_STATUS(h.alice.del(path("todos", h.dinner)), 404);
        QVERIFY(!hasId(h.alice.get("/todos/").body, h.dinner));
        auto groups = h.alice.get("/categories/");
        // Groups come sorted by name, so index 1 below is Family. Its count falls to 0 although
        // the dishes are still alive in Chores: this list counts only a group's own tasks.
        QCOMPARE(groups.body[0]["name"], json("Chores"));
        QCOMPARE(groups.body[1]["todo_count"], json(0)); // Family counts no deleted task

        auto trash = h.alice.get("/trash/");
        EXPECT_STATUS(trash, 200);
        QCOMPARE(idsOf(trash.body["todos"]), json::array({h.dinner}));
        QCOMPARE(trash.body["todos"][0]["category_name"], json("Family"));
        QVERIFY(trash.body["todos"][0]["deleted_at"].get<std::string>().ends_with("Z"));
        QCOMPARE(trash.body["categories"], json::array());

        // The restore answers with the full record, so the group, the reminder and the file can be
        // checked without reading the task again.
        auto restored = h.alice.post(path("todos", h.dinner, "restore/"));
        EXPECT_STATUS(restored, 200);
        QCOMPARE(restored.body["title"], json("Cook dinner"));
        QCOMPARE(restored.body["category"], h.family);
        QCOMPARE(restored.body["reminders"].size(), std::size_t(1));
        QCOMPARE(restored.body["attachments"].size(), std::size_t(1));
        // Fetches the file itself, since an attachment entry in the record would not prove that
        // the stored bytes outlived the delete.
        QCOMPARE(download(h.server, restored.body["attachments"][0]["url"].get<std::string>(), h.alice.access)
                     ->body,
                 std::string("pasta"));
        QCOMPARE(h.alice.get("/trash/").body["todos"], json::array());
        // Restoring works only from the trash; a task that is alive again has nothing to restore
        // and gives 404.
        EXPECT_STATUS(h.alice.post(path("todos", h.dinner, "restore/")), 404);
    }

    void deletedGroupTakesItsSubgroupsAndTasksAndBringsThemBack() {
        Household h;
        // Deleted before the group: stays in the trash on its own when the group comes back.
        EXPECT_STATUS(h.alice.del(path("todos", h.dishes)), 204);
        // Shares Chores with the dishes but is alive when Family goes. The two tasks then differ
        // only in how they were deleted, which decides whether the group's restore brings them
        // back.
        const json later =
            h.alice.post("/todos/", {{"title", "Hang the washing"}, {"category", h.chores}}).body["id"];

        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        QCOMPARE(h.alice.get("/categories/").body, json::array());
        QCOMPARE(titlesOf(h.alice.get("/todos/").body), json::array({"Call the bank"}));
        // A deleted group is not found when used as a filter, but as the group of a new task it is
        // a bad field value, hence 404 here and 400 below.
        EXPECT_STATUS(h.alice.get("/todos/?category=" + std::to_string(h.chores.get<int>())), 404);
        EXPECT_STATUS(h.alice.post("/todos/", {{"title", "Into the bin"}, {"category", h.family}}), 400);

        auto trash = h.alice.get("/trash/");
        // Only the group that was deleted gets an entry; Chores went along with it and is not
        // listed by itself.
        QCOMPARE(titlesOf(trash.body["categories"]), json::array({"Family"}));
        // Unlike the live list, this count takes in the sub-groups: one task from Family and one
        // from Chores. The dishes were deleted earlier and are not part of it.
        QCOMPARE(trash.body["categories"][0]["todo_count"], json(2)); // dinner and the washing
        QCOMPARE(titlesOf(trash.body["todos"]), json::array({"Do the dishes"}));
        EXPECT_STATUS(h.alice.post(path("categories", h.chores, "restore/")), 404); // only with Family

        auto restored = h.alice.post(path("categories", h.family, "restore/"));
        EXPECT_STATUS(restored, 200);
        QCOMPARE(restored.body["name"], json("Family"));
        QCOMPARE(titlesOf(h.alice.get("/categories/").body), json::array({"Chores", "Family"}));
        auto back = h.alice.get("/todos/").body;
        // Dinner, the washing and the loose task; the dishes are still in the trash.
        QCOMPARE(idsOf(back).size(), std::size_t(3));
        QVERIFY(hasId(back, later));
        QVERIFY(hasId(back, h.dinner));
        QCOMPARE(
            download(h.server,
                     h.alice.get(path("todos", h.dinner)).body["attachments"][0]["url"].get<std::string>(),
                     h.alice.access)
                ->body,
            std::string("pasta"));
        QCOMPARE(titlesOf(h.alice.get("/trash/").body["todos"]), json::array({"Do the dishes"}));

        // The dishes come back into Chores, which is alive again.
        EXPECT_STATUS(h.alice.post(path("todos", h.dishes, "restore/")), 200);
        QCOMPARE(h.alice.get(path("todos", h.dishes)).body["category"], h.chores);
    }

    void taskWhoseGroupIsInTheTrashComesBackWithoutAGroup() {
        Household h;
        // The task goes first so that it has a trash entry of its own; deleting Chores first would
        // have taken it along.
        EXPECT_STATUS(h.alice.del(path("todos", h.dishes)), 204);
        EXPECT_STATUS(h.alice.del(path("categories", h.chores)), 204);
        auto restored = h.alice.post(path("todos", h.dishes, "restore/"));
        EXPECT_STATUS(restored, 200);
        QCOMPARE(restored.body["category"], json(nullptr));
        // And a sub-group whose parent is in the trash comes back at the top level.
        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        // Chores can be restored alone here because it was deleted by itself before Family. In the
        // test above it went with Family, and the same request gave 404.
        EXPECT_STATUS(h.alice.post(path("categories", h.chores, "restore/")), 200);
        // Family is still in the trash, so Chores is the only group listed and index 0 must be it.
        QCOMPARE(h.alice.get("/categories/").body[0]["parent"], json(nullptr));
    }

    void anotherMemberSeesNothingOfTheTrash() {
        Household h;
        h.shareFamilyWithBob("write");
        auto link = h.alice.post("/public-links/", {{"category", h.family}});
        EXPECT_STATUS(link, 201);
        const auto linkUrl = link.body["url"].get<std::string>();
        // Shows that Bob could read the task before, so the 404s below come from the delete and
        // not from a share that never worked.
        EXPECT_STATUS(h.bob.get(path("todos", h.dinner)), 200);

        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        QCOMPARE(h.bob.get("/categories/").body, json::array());
        QCOMPARE(h.bob.get("/todos/").body, json::array());
        EXPECT_STATUS(h.bob.get(path("todos", h.dinner)), 404);
        EXPECT_STATUS(h.bob.get(path("todos", h.dinner, "attachments/")), 404);
        EXPECT_STATUS(h.bob.page(linkUrl), 404);
        QCOMPARE(h.bob.get("/trash/").body["categories"], json::array());
        // Bob may write in the live group, yet a deleted one is hidden from him entirely: the
        // answer is 404, not the 403 he gets for deleting a live group.
        EXPECT_STATUS(h.bob.post(path("categories", h.family, "restore/")), 404);
        EXPECT_STATUS(h.bob.del(path("categories", h.family)), 404);

        EXPECT_STATUS(h.alice.post(path("categories", h.family, "restore/")), 200);
        // The share and the public link outlive the trash: Bob accepts nothing again, and the same
        // link address works once more.
        QCOMPARE(titlesOf(h.bob.get("/categories/").body), json::array({"Chores", "Family"}));
        EXPECT_STATUS(h.bob.get(path("todos", h.dinner)), 200);
        EXPECT_STATUS(h.bob.page(linkUrl), 200);
    }

    void aWriterCanDeleteAndRestoreButTheTrashIsTheOwners() {
        Household h;
        h.shareFamilyWithBob("write");
        EXPECT_STATUS(h.bob.del(path("todos", h.dinner)), 204);
        // The trash goes by who owns a task, not by who deleted it, so Bob's stays empty after his
        // own delete.
        QCOMPARE(h.bob.get("/trash/").body["todos"], json::array());
        QCOMPARE(titlesOf(h.alice.get("/trash/").body["todos"]), json::array({"Cook dinner"}));
        // Bob may take back his own slip, as he could change the task before.
        EXPECT_STATUS(h.bob.post(path("todos", h.dinner, "restore/")), 200);
        EXPECT_STATUS(h.alice.get(path("todos", h.dinner)), 200);
        // But a group is its owner's alone to delete.
        EXPECT_STATUS(h.bob.del(path("categories", h.family)), 403);
    }

    void aReaderCannotRestore() {
        Household h;
        h.shareFamilyWithBob("read");
        // A reader sees the live task, so he is told 403. Once it is in the trash he may not know
        // of it, and the restore below gives 404.
        EXPECT_STATUS(h.bob.del(path("todos", h.dinner)), 403);
        EXPECT_STATUS(h.alice.del(path("todos", h.dinner)), 204);
        EXPECT_STATUS(h.bob.post(path("todos", h.dinner, "restore/")), 404);
    }

    void invitationsToADeletedGroupWait() {
        Household h;
        // Shared by hand and not through shareFamilyWithBob(), which would accept the invitation;
        // it has to be still pending here.
        EXPECT_STATUS(
            h.alice.post("/shares/",
                         {{"email", "bob@example.com"}, {"access", "read"}, {"category", h.family}}),
            201);
        QCOMPARE(h.bob.get("/invitations/").body.size(), std::size_t(1));
        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        QCOMPARE(h.bob.get("/invitations/").body, json::array());
        EXPECT_STATUS(h.alice.post(path("categories", h.family, "restore/")), 200);
        QCOMPARE(h.bob.get("/invitations/").body.size(), std::size_t(1));
    }

    void emptyingTheTrashRemovesItsFilesAndNothingElse() {
        Household h;
        // Bob's deleted task is there to show that emptying the trash reaches only the caller's
        // own.
        const auto bobs = h.bob.post("/todos/", {{"title", "Bob's"}}).body["id"];
        EXPECT_STATUS(h.bob.del(path("todos", bobs)), 204);
        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        // The recipe is still stored while its task is in the trash; only emptying removes it,
        // which the count of 0 below confirms.
        QCOMPARE(storedFiles(h.server).size(), 1);

        EXPECT_STATUS(h.alice.del("/trash/"), 204);
        QCOMPARE(h.alice.get("/trash/").body,
                 json({{"todos", json::array()}, {"categories", json::array()}}));
        QCOMPARE(storedFiles(h.server).size(), 0);
        EXPECT_STATUS(h.alice.post(path("categories", h.family, "restore/")), 404);
        QCOMPARE(titlesOf(h.alice.get("/todos/").body), json::array({"Call the bank"}));
        QCOMPARE(titlesOf(h.bob.get("/trash/").body["todos"]), json::array({"Bob's"}));
    }

    // What has been in the trash for longer than 30 days goes at the next purge, which also runs
    // when the server starts; what is younger stays.
    void purgeRemovesOnlyWhatIsOlderThanThirtyDays() {
        Household h;
        // Gives two kinds of deleted task: dinner and the dishes go with Family, the loose task by
        // itself. The updates below age them differently.
        EXPECT_STATUS(h.alice.del(path("categories", h.family)), 204);
        EXPECT_STATUS(h.alice.del(path("todos", h.loose)), 204);
        // A span in milliseconds, not a date: 31 days give 2678400000. That is more than a 32-bit
        // int can hold, so `days` has to be a long long for the product to fit.
        const auto daysAgo = [](long long days) { return std::to_string(days * 24 * 60 * 60 * 1000); };
        execOnServerDatabase(h.server, "UPDATE categories SET deleted_at = deleted_at - " + daysAgo(31) +
                                           " WHERE deleted_at IS NOT NULL");
        // `deleted_with` is set on tasks that a group took along and null on those deleted alone.
        // This ages dinner and the dishes past the limit, while the next update leaves the loose
        // task a day short of it.
        execOnServerDatabase(h.server, "UPDATE todos SET deleted_at = deleted_at - " + daysAgo(31) +
                                           " WHERE deleted_with IS NOT NULL");
        execOnServerDatabase(h.server, "UPDATE todos SET deleted_at = deleted_at - " + daysAgo(29) +
                                           " WHERE deleted_with IS NULL AND deleted_at IS NOT NULL");
        QVERIFY(h.server.restart());

        ApiSession alice(h.server); // the restarted server listens on a port of its own
        EXPECT_STATUS(alice.signIn("alice@example.com"), 200);
        auto trash = alice.get("/trash/");
        QCOMPARE(trash.body["categories"], json::array());
        QCOMPARE(titlesOf(trash.body["todos"]), json::array({"Call the bank"}));
        // Reads the tables directly: an empty trash answer could also mean that rows are merely
        // hidden, and the purge has to remove them.
        QCOMPARE(serverDatabaseColumn(h.server, "SELECT COUNT(*) FROM categories"),
                 std::vector<std::string>{"0"});
        QCOMPARE(serverDatabaseColumn(h.server, "SELECT title FROM todos"),
                 std::vector<std::string>{"Call the bank"});
        QCOMPARE(storedFiles(h.server).size(), 0);
    }

    // `expected` is read by status: with 200 it is JSON whose keys must match the reply, otherwise
    // the bare name of the refused field.
    void groupChanges_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("expected"); // the changed group's keys, or the field refused

        // Spaces around the name are dropped. The colour is the one a group gets when none is
        // given, and it and the parent stay as they were because the request names neither.
        QTest::newRow("rename") << QByteArray("{\"name\": \"  Home  \"}") << 200
                                << QByteArray(
                                       "{\"name\": \"Home\", \"color\": \"#14b8a6\", \"parent\": null}");
        // A colour may come without the "#" and in capitals; it is stored as "#" and small
        // letters.
        QTest::newRow("recolour") << QByteArray("{\"color\": \"F43F5E\"}") << 200
                                  << QByteArray("{\"name\": \"Family\", \"color\": \"#f43f5e\"}");
        QTest::newRow("empty name") << QByteArray("{\"name\": \" \"}") << 400 << QByteArray("name");
        QTest::newRow("bad colour") << QByteArray("{\"color\": \"red\"}") << 400 << QByteArray("color");
        // Ids exist only once a Household is built, so the rows write "self", "other" or "chores"
        // and groupChanges() puts in the matching id.
        QTest::newRow("own parent") << QByteArray("{\"parent\": \"self\"}") << 400 << QByteArray("parent");
        // Groups nest one level deep: Family already holds Chores, so placing it under Other would
        // make a third level.
        QTest::newRow("has sub-groups")
            << QByteArray("{\"parent\": \"other\"}") << 400 << QByteArray("parent");
        // Chores is Family's own child, so accepting this would close a loop as well as nest too
        // deep.
        QTest::newRow("under a sub-group")
            << QByteArray("{\"parent\": \"chores\"}") << 400 << QByteArray("parent");
    }

    void groupChanges() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, expected);
        Household h;
        const json other = h.alice.post("/categories/", {{"name", "Other"}}).body["id"];
        auto request = json::parse(body.toStdString());
        if (request.contains("parent")) {
            const auto name = request["parent"].get<std::string>();
            // Any word but "self" and "other" means Chores, so a new row with another word would
            // quietly test that case.
            request["parent"] = name == "self" ? h.family : name == "other" ? other : h.chores;
        }
        auto reply = h.alice.patch(path("categories", h.family), request);
        EXPECT_STATUS(reply, status);
        // Has to return before the parse below: for a refused row `expected` is a plain word such
        // as "name", which is not JSON and would throw.
        if (status != 200) {
            QVERIFY2(!fieldSentence(reply, expected.toStdString()).empty(), reply.text.c_str());
            return;
        }
        const json keys = json::parse(expected.toStdString());
        // Looks only at the keys the row lists, so other fields of the reply, such as the id, may
        // hold anything.
        for (auto it = keys.begin(); it != keys.end(); ++it)
            QVERIFY2(reply.body[it.key()] == it.value(), (it.key() + " in " + reply.text).c_str());
    }

    void groupMovesUnderAnotherAndBack() {
        Household h;
        const json other = h.alice.post("/categories/", {{"name", "Other"}}).body["id"];
        auto moved = h.alice.patch(path("categories", h.chores), {{"parent", other}});
        EXPECT_STATUS(moved, 200);
        QCOMPARE(moved.body["parent_name"], json("Other"));
        // An explicit null moves the group to the top level; leaving "parent" out, as the rename
        // row does, keeps it where it is.
        auto top = h.alice.patch(path("categories", h.chores), {{"parent", nullptr}});
        EXPECT_STATUS(top, 200);
        QCOMPARE(top.body["parent"], json(nullptr));
        // Family lost its only sub-group, so it may now nest itself.
        EXPECT_STATUS(h.alice.patch(path("categories", h.family), {{"parent", other}}), 200);
    }

    void onlyTheOwnerChangesAGroup() {
        Household h;
        h.shareFamilyWithBob("write");
        // Bob is a member and sees the group, so he gets 403; Eve has no share, and the 404 below
        // does not tell her that it exists.
        EXPECT_STATUS(h.bob.patch(path("categories", h.family), {{"name", "Mine"}}), 403);
        ApiSession eve(h.server);
        eve.signUp("eve@example.com", "eve");
        EXPECT_STATUS(eve.patch(path("categories", h.family), {{"name", "Mine"}}), 404);
        EXPECT_STATUS(eve.del(path("categories", h.family)), 404);
        // The old names are still there, so the refused requests changed nothing.
        QCOMPARE(titlesOf(h.alice.get("/categories/").body), json::array({"Chores", "Family"}));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(Trash)
#include "tst_trash.moc"
