// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server_test_client.h"

// Sharing over loopback with two and three accounts: shares, invitations, access everywhere and
// public links.
namespace {

// The id as text, for building request paths. The reply must hold an integer id, so this is for
// replies that created or returned a single object.
std::string idText(const Reply& reply) {
    return std::to_string(reply.body["id"].get<std::int64_t>());
}

// A complete task body with plain values, so that a test states just what matters to it. A null
// category gives a task outside any group.
json task(const std::string& title, const json& category, const json& extra = json::object()) {
    json body = {{"title", title},
                 {"notes", ""},
                 {"category", category},
                 {"priority", 2},
                 {"due_date", nullptr},
                 {"due_time", nullptr},
                 {"estimated_minutes", nullptr},
                 {"auto_complete", false},
                 {"reminder_times", json::array()}};
    // Keys in `extra` replace those above and new keys are added: {"priority", 3} turns the 2 into
    // a 3 and leaves the title alone.
    body.update(extra);
    return body;
}

// Gives a null value when no item has the id. Looking up a field in that result gives null again,
// so a caller comparing it with an expected value sees a failed comparison.
json findById(const json& list, const json& id) {
    for (const auto& item : list) {
        if (item["id"] == id)
            return item;
    }
    return nullptr;
}

// Alice owns a group "Family" with a sub-group "Chores", a task in each; Bob and Carol have accounts.
struct Household {
    // The server must stay declared before the sessions: members are built in this order, and each
    // session takes the server in its initializer. They are destroyed in reverse, so the server
    // goes last.
    TestServer server;
    ApiSession alice{server}, bob{server}, carol{server};
    // The replies to the creating requests are kept whole because the tests take the ids from
    // their bodies.
    Reply family, chores, dinner, dishes;

    // No status is checked here, so a step that fails shows up later, in the test that uses its
    // reply. The order matters: Chores needs Family's id as its parent, and each task needs the id
    // of its group.
    Household() {
        alice.signUp("alice@example.com", "alice", "Alice Adams");
        bob.signUp("bob@example.com", "bob", "Bob Brown");
        carol.signUp("carol@example.com", "carol", "");
        family = alice.post("/categories/", {{"name", "Family"}, {"color", nullptr}, {"parent", nullptr}});
        chores = alice.post("/categories/",
                            {{"name", "Chores"}, {"color", nullptr}, {"parent", family.body["id"]}});
        dinner = alice.post("/todos/", task("Cook dinner", family.body["id"]));
        dishes = alice.post("/todos/", task("Do the dishes", chores.body["id"]));
    }

    // Alice shares Family with `who`, who accepts.
    Reply shareFamily(ApiSession& who, const std::string& email, const std::string& access) {
        // The share has to be created before the invitations are read, because it is what puts one
        // there.
        auto share =
            alice.post("/shares/", {{"email", email}, {"access", access}, {"category", family.body["id"]}});
        auto invitations = who.get("/invitations/");
        // Accepts whatever is open for `who`, not just the new invitation. A test that wants
        // another one left pending must not call this for the same account.
        for (const auto& invitation : invitations.body) {
            who.post("/invitations/" + std::to_string(invitation["id"].get<std::int64_t>()) + "/accept/");
        }
        // The share as it was created, before the acceptance: good for its id, but its status is
        // out of date.
        return share;
    }
};

} // namespace

// Each test builds its own Household, and with it a new server, so no share, link or view count
// carries over from one test to another.
class ServerSharing : public QObject {
    Q_OBJECT
private slots:
    // Follows one read-only share from the invitation through its acceptance to what both sides
    // see. Bob must be able to read the group and its sub-group, change nothing, and appear by
    // name in Alice's list once he has accepted.
    void groupSharedForReading() {
        Household h;
        // The address is in capitals while Bob signed up in small letters; the invitation must
        // find him all the same.
        auto share = h.alice.post(
            "/shares/",
            {{"email", "BOB@example.com"}, {"access", "read"}, {"category", h.family.body["id"]}});
        EXPECT_STATUS(share, 201);
        QCOMPARE(share.body["status"], json("invited"));
        QCOMPARE(share.body["access"], json("read"));
        // Who holds the address shows once they accept (see tst_hostile_accounts).
        QCOMPARE(share.body["person"], json(nullptr));

        // Nothing is visible before the invitation is accepted.
        QCOMPARE(h.bob.get("/todos/").body, json::array());
        auto invitations = h.bob.get("/invitations/");
        EXPECT_STATUS(invitations, 200);
        QCOMPARE(invitations.body.size(), std::size_t(1));
        const auto invitation = invitations.body[0];
        // An invitation has the id of its share. The tests rely on this when they put
        // idText(share) into an /invitations/ path.
        QCOMPARE(invitation["id"], share.body["id"]);
        // A shared group is called "list" here, and a single task "task".
        QCOMPARE(invitation["target_kind"], json("list"));
        QCOMPARE(invitation["target_name"], json("Family"));
        QCOMPARE(invitation["access"], json("read"));
        QCOMPARE(invitation["from_name"], json("Alice Adams"));
        QCOMPARE(invitation["from_email"], json("alice@example.com"));
        QCOMPARE(h.carol.get("/invitations/").body, json::array());
        // Carol gets 404 rather than 403, so the answer does not reveal that someone else's
        // invitation has this id.
        EXPECT_STATUS(h.carol.post("/invitations/" + idText(share) + "/accept/"), 404);

        EXPECT_STATUS(h.bob.post("/invitations/" + idText(share) + "/accept/"), 200);
        QCOMPARE(h.bob.get("/invitations/").body, json::array());
        // Asked again after the acceptance, because the reply in `share` still shows the state
        // before it.
        const auto accepted = h.alice.get("/shares/?category=" + idText(h.family));
        QCOMPARE(accepted.body[0]["person"], json("Bob Brown"));
        QCOMPARE(accepted.body[0]["status"], json("active"));
        QCOMPARE(accepted.body[0]["invite_url"], json(""));

        auto todos = h.bob.get("/todos/");
        QCOMPARE(todos.body.size(), std::size_t(2)); // the group's task and its sub-group's
        // Each task tells the reader what they may do with it and whose it is. "access" describes
        // the one who asks, not the task.
        for (const auto& t : todos.body) {
            QCOMPARE(t["access"], json("read"));
            QCOMPARE(t["owner_name"], json("Alice Adams"));
            QCOMPARE(t["is_shared"], json(true));
        }
        // The sub-group was never shared by itself; Bob reaches it through its parent.
        QCOMPARE(h.bob.get("/todos/?category=" + idText(h.chores)).body.size(), std::size_t(1));
        auto groups = h.bob.get("/categories/");
        QCOMPARE(groups.body.size(), std::size_t(2));
        for (const auto& g : groups.body) {
            QCOMPARE(g["access"], json("read"));
            QCOMPARE(g["owner_name"], json("Alice Adams"));
        }

        // Every change is refused with a sentence, and nothing changes.
        const auto dinnerPath = "/todos/" + idText(h.dinner) + "/";
        // All three requests are sent while the list is being built, before the loop checks the
        // first reply. The status is 403 and not 404 because Bob may see these items.
        for (const auto& reply : {h.bob.patch(dinnerPath, {{"completed", true}}), h.bob.del(dinnerPath),
                                  h.bob.post("/todos/", task("Sneaky", h.family.body["id"]))}) {
            EXPECT_STATUS(reply, 403);
            QVERIFY(reply.body["detail"].is_string());
        }
        // Read as Alice, so that the check does not depend on Bob's view. An unticked task and a
        // count of two show that the change, the deletion and the new task all failed.
        QCOMPARE(h.alice.get(dinnerPath).body["completed"], json(false));
        QCOMPARE(h.alice.get("/todos/").body.size(), std::size_t(2));

        // The owner sees the group as shared, and when Bob last looked.
        auto family = findById(h.alice.get("/categories/").body, h.family.body["id"]);
        QCOMPARE(family["is_shared"], json(true));
        QCOMPARE(family["share_count"], json(1));
        QCOMPARE(family["access"], json("owner"));
        // The share was made for the group, yet a task inside it counts as shared too.
        QCOMPARE(findById(h.alice.get("/todos/").body, h.dinner.body["id"])["is_shared"], json(true));
        auto shares = h.alice.get("/shares/?category=" + idText(h.family));
        EXPECT_STATUS(shares, 200);
        QCOMPARE(shares.body.size(), std::size_t(1));
        // Rules out the states of a share that was not accepted, and leaves open which of the
        // others it is in.
        QVERIFY(shares.body[0]["status"] != json("waiting") && shares.body[0]["status"] != json("invited"));
        QCOMPARE(shares.body[0]["person"], json("Bob Brown"));
        // Bob's reads above are what set this time.
        QVERIFY(shares.body[0]["last_seen_at"].is_string());
    }

    // Write access covers the tasks in the shared group: adding, editing, and moving them between
    // groups of the same share. Sharing the group further or publishing it stays with Alice.
    void writeAccessEditsButDoesNotManage() {
        Household h;
        h.shareFamily(h.bob, "bob@example.com", "write");
        const auto dinnerPath = "/todos/" + idText(h.dinner) + "/";

        auto added = h.bob.post("/todos/", task("Buy bread", h.chores.body["id"]));
        EXPECT_STATUS(added, 201);
        QCOMPARE(added.body["access"], json("write"));
        // The same task seen by two people: "write" in Bob's reply, "owner" in Alice's, even
        // though Bob created it. A task belongs to the owner of the group it is put in.
        auto seenByOwner = findById(h.alice.get("/todos/").body, added.body["id"]);
        QCOMPARE(seenByOwner["access"], json("owner"));

        auto ticked = h.bob.patch(dinnerPath, {{"completed", true}, {"title", "Cook a big dinner"}});
        EXPECT_STATUS(ticked, 200);
        QCOMPARE(ticked.body["access"], json("write"));
        QCOMPARE(h.alice.get(dinnerPath).body["title"], json("Cook a big dinner"));
        // The editor sends the group back unchanged; moving between Alice's groups is fine too.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"category", h.family.body["id"]}}), 200);
        // Chores lies under Family, so the share covers both ends of the move. The task stays in
        // Chores for the rest of this test.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"category", h.chores.body["id"]}}), 200);
        // Taking it out of the shared groups would hide it from Bob: only Alice may.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"category", nullptr}}), 403);
        // Nor into Bob's own group.
        auto bobs = h.bob.post("/categories/", {{"name", "Mine"}, {"color", nullptr}, {"parent", nullptr}});
        // Bob may use this group for his own tasks, but it is no valid place for a task of
        // Alice's. That makes the value wrong, hence 400, where taking the task out of its group
        // was 403.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"category", bobs.body["id"]}}), 400);
        // Nor may Bob hang his own group under Alice's.
        EXPECT_STATUS(h.bob.post("/categories/", {{"name", "Under"}, {"parent", h.family.body["id"]}}), 400);

        // Managing the group stays with the owner.
        for (const auto& reply : {h.bob.get("/shares/?category=" + idText(h.family)),
                                  h.bob.post("/shares/", {{"email", "carol@example.com"},
                                                          {"access", "read"},
                                                          {"category", h.family.body["id"]}}),
                                  h.bob.get("/public-links/?category=" + idText(h.family)),
                                  h.bob.post("/public-links/", {{"category", h.family.body["id"]}})}) {
            // Bob can see the group, so he is told that he may not manage it. Someone who cannot
            // see it gets 404 instead, like Carol at the end.
            EXPECT_STATUS(reply, 403);
            QVERIFY(reply.body["detail"].is_string());
        }
        // The list is read as Alice because Bob was just refused it. idText takes a Reply, so the
        // requests below wrap the share's entry in one made on the spot.
        auto shares = h.alice.get("/shares/?category=" + idText(h.family));
        EXPECT_STATUS(
            h.bob.patch("/shares/" + idText(Reply{200, shares.body[0], "", {}}) + "/", {{"access", "write"}}),
            403);
        EXPECT_STATUS(h.bob.del("/shares/" + idText(Reply{200, shares.body[0], "", {}}) + "/"), 403);
        // Carol has no part in this share, so to her it does not exist.
        EXPECT_STATUS(h.carol.del("/shares/" + idText(Reply{200, shares.body[0], "", {}}) + "/"), 404);
    }

    // Each change Alice makes to the share must hold for Bob's very next request, with no new
    // sign-in or acceptance on his side.
    void accessChangesAndRevocationTakeEffectAtOnce() {
        Household h;
        auto share = h.shareFamily(h.bob, "bob@example.com", "read");
        const auto sharePath = "/shares/" + idText(share) + "/";
        const auto dinnerPath = "/todos/" + idText(h.dinner) + "/";
        // The starting point: the same request is refused now and accepted after the upgrade, so
        // the change of access is the sole cause.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"completed", true}}), 403);

        auto upgraded = h.alice.patch(sharePath, {{"access", "write"}});
        EXPECT_STATUS(upgraded, 200);
        QCOMPARE(upgraded.body["access"], json("write"));
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"completed", true}}), 200);
        // An unknown word and a value of the wrong type are both refused with 400, and neither may
        // disturb the share.
        EXPECT_STATUS(h.alice.patch(sharePath, {{"access", "admin"}}), 400);
        EXPECT_STATUS(h.alice.patch(sharePath, {{"access", 2}}), 400);

        EXPECT_STATUS(h.alice.del(sharePath), 204);
        QCOMPARE(h.bob.get("/todos/").body, json::array());
        QCOMPARE(h.bob.get("/categories/").body, json::array());
        // Before the upgrade this was 403. Now the task is out of Bob's sight altogether, so the
        // answer is 404.
        EXPECT_STATUS(h.bob.patch(dinnerPath, {{"completed", false}}), 404);
        QCOMPARE(findById(h.alice.get("/categories/").body, h.family.body["id"])["share_count"], json(0));
    }

    // Declining removes the share on both sides: Bob has nothing pending and Alice's list is empty
    // again.
    void declinedInvitationsDisappear() {
        Household h;
        auto share = h.alice.post(
            "/shares/",
            {{"email", "bob@example.com"}, {"access", "write"}, {"category", h.family.body["id"]}});
        EXPECT_STATUS(h.bob.post("/invitations/" + idText(share) + "/decline/"), 200);
        QCOMPARE(h.bob.get("/invitations/").body, json::array());
        QCOMPARE(h.bob.get("/todos/").body, json::array());
        QCOMPARE(h.alice.get("/shares/?category=" + idText(h.family)).body, json::array());
        // A declined invitation cannot be taken up later. Alice would have to invite Bob again.
        EXPECT_STATUS(h.bob.post("/invitations/" + idText(share) + "/accept/"), 404);
    }

    // A share for an address without an account waits until an account proves the address is its
    // own (a confirmed address; here the administrator's command), or until someone signed in
    // brings the invitation's link.
    void waitingSharesReachAConfirmedAddressOrTheLinkHolder() {
        Household h;
        auto share = h.alice.post(
            "/shares/",
            {{"email", "dora@example.com"}, {"access", "read"}, {"category", h.family.body["id"]}});
        EXPECT_STATUS(share, 201);
        QCOMPARE(share.body["status"], json("invited"));
        QCOMPARE(share.body["person"], json(nullptr));
        const auto inviteUrl = share.body["invite_url"].get<std::string>();
        // rfind with position 0 looks at the start of the text alone, so this asks whether the
        // link begins with the server's own invite address.
        QVERIFY2(inviteUrl.rfind(h.server.baseUrl().toStdString() + "/invite/", 0) == 0, inviteUrl.c_str());
        // Bob opens a link meant for Dora. The page is shown to him too, naming the sender and the
        // invited address.
        auto page = h.bob.page(inviteUrl);
        EXPECT_STATUS(page, 200);
        QVERIFY(page.text.find("Alice Adams") != std::string::npos);
        QVERIFY(page.text.find("dora@example.com") != std::string::npos);

        ApiSession dora(h.server);
        // Signing up with the invited address is not enough, or anyone could take an invitation by
        // typing someone else's address. Until it is confirmed, Dora's list stays empty.
        EXPECT_STATUS(dora.signUp("Dora@Example.com", "dora", "Dora"), 201);
        QCOMPARE(dora.user["email_confirmed"], json(false));
        QCOMPARE(dora.get("/invitations/").body, json::array());
        QString output;
        // The command runs while the server is up, and the session Dora already has must see the
        // result in its next request.
        QCOMPARE(h.server.runCommand({"confirm-email", "--email", "dora@example.com"}, &output), 0);
        QCOMPARE(dora.get("/auth/me/").body["email_confirmed"], json(true));
        auto invitations = dora.get("/invitations/");
        QCOMPARE(invitations.body.size(), std::size_t(1));
        QCOMPARE(invitations.body[0]["target_name"], json("Family"));
        EXPECT_STATUS(dora.post("/invitations/" + idText(share) + "/accept/"), 200);
        QCOMPARE(dora.get("/todos/").body.size(), std::size_t(2));
        // An address without an account ends the command with exit code 1 and a message, so a
        // script can tell it from success.
        QCOMPARE(h.server.runCommand({"confirm-email", "--email", "nobody@example.com"}, &output), 1);
        QVERIFY2(output.contains("no account has the address nobody@example.com"), qPrintable(output));

        // The link works for whoever brings it, whatever their address; only once, and never for
        // the one who sent it.
        auto forLater = h.alice.post(
            "/shares/",
            {{"email", "carol.new@example.com"}, {"access", "write"}, {"todo", h.dinner.body["id"]}});
        const auto link = forLater.body["invite_url"].get<std::string>();
        // Alice tries her own link before anyone else. Her refusal must not use it up, because
        // Carol's claim right after has to succeed.
        EXPECT_STATUS(h.alice.post("/invitations/claim/", {{"link", link}}), 400);
        auto claimed = h.carol.post("/invitations/claim/", {{"link", link}});
        EXPECT_STATUS(claimed, 200);
        QCOMPARE(claimed.body.size(), std::size_t(1));
        QCOMPARE(claimed.body[0]["target_kind"], json("task"));
        // Bob's claim differs from Carol's only in coming second, so this refusal shows that the
        // link is spent.
        auto again = h.bob.post("/invitations/claim/", {{"link", link}});
        EXPECT_STATUS(again, 400);
        QVERIFY(!fieldSentence(again, "link").empty());
        EXPECT_STATUS(h.bob.post("/invitations/claim/", {{"link", "not-a-token"}}), 400);
    }

    // GROUP in a body marks the place where the test puts Family's id, which is not known when the
    // rows are made. The last column names the key that the refusal must have in its body.
    void shareRequestsAreChecked_data() {
        QTest::addColumn<QString>("bodyText");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::newRow("no at sign") << R"({"email":"bob","access":"read","category":GROUP})" << 400
                                    << "email";
        QTest::newRow("unknown access")
            << R"({"email":"x@example.com","access":"admin","category":GROUP})" << 400 << "access";
        // The Household creates the share requests as Alice, so this is an invitation to herself.
        QTest::newRow("own address") << R"({"email":"alice@example.com","access":"read","category":GROUP})"
                                     << 400 << "email";
        // Bob already has a read share when this is sent. Asking again with other access is
        // refused and does not change the first one; that is done with a PATCH on the share.
        QTest::newRow("twice") << R"({"email":"bob@example.com","access":"write","category":GROUP})" << 400
                               << "email";
        QTest::newRow("no target") << R"({"email":"x@example.com","access":"read"})" << 400 << "detail";
        // A Household has two groups, so 999 is not in use. An unknown id in a body is a bad value
        // and answers 400, while one in a query answers 404.
        QTest::newRow("unknown group")
            << R"({"email":"x@example.com","access":"read","category":999})" << 400 << "category";
        // Ids must be JSON numbers; text is refused even if its digits match a real id.
        QTest::newRow("group id as text")
            << R"({"email":"x@example.com","access":"read","category":"1"})" << 400 << "category";
    }
    void shareRequestsAreChecked() {
        QFETCH(QString, bodyText);
        QFETCH(int, status);
        QFETCH(QString, field);
        Household h;
        // This share has to exist before the row is sent: the "twice" row collides with it, and
        // the count below expects exactly this one.
        EXPECT_STATUS(h.alice.post("/shares/", {{"email", "bob@example.com"},
                                                {"access", "read"},
                                                {"category", h.family.body["id"]}}),
                      201);
        auto body = bodyText.replace("GROUP", QString::fromStdString(idText(h.family))).toStdString();
        auto reply = h.alice.postRaw("/shares/", body);
        EXPECT_STATUS(reply, status);
        QVERIFY2(reply.body.contains(field.toStdString()), describe(reply).constData());
        // Still one share, so the refused request left nothing behind.
        QCOMPARE(h.alice.get("/shares/?category=" + idText(h.family)).body.size(), std::size_t(1));
        // Someone else's group is not even there.
        EXPECT_STATUS(h.carol.get("/shares/?category=" + idText(h.family)), 404);
        // Shares are listed for one group or one task. A request that names neither is malformed,
        // whoever sends it.
        EXPECT_STATUS(h.carol.get("/shares/"), 400);
    }

    // Sharing one task opens that task and nothing around it: not its group, not its neighbours.
    void singleTaskShare() {
        Household h;
        auto share = h.alice.post(
            "/shares/", {{"email", "carol@example.com"}, {"access", "read"}, {"todo", h.dishes.body["id"]}});
        EXPECT_STATUS(share, 201);
        auto invitation = h.carol.get("/invitations/").body[0];
        QCOMPARE(invitation["target_kind"], json("task"));
        QCOMPARE(invitation["target_name"], json("Do the dishes"));
        QCOMPARE(invitation["from_name"], json("Alice Adams"));
        h.carol.post("/invitations/" + idText(share) + "/accept/");

        // "Do the dishes" lies in Chores, under Family. Carol receives the task alone, with no
        // group listed and no way to query its group.
        auto todos = h.carol.get("/todos/");
        QCOMPARE(todos.body.size(), std::size_t(1));
        QCOMPARE(todos.body[0]["id"], h.dishes.body["id"]);
        QCOMPARE(todos.body[0]["access"], json("read"));
        QCOMPARE(h.carol.get("/categories/").body, json::array());
        EXPECT_STATUS(h.carol.get("/todos/" + idText(h.dinner) + "/"), 404);
        EXPECT_STATUS(h.carol.get("/todos/?category=" + idText(h.chores)), 404);

        // The count is on the task itself here, since the share was made for it and not for a
        // group.
        auto own = findById(h.alice.get("/todos/").body, h.dishes.body["id"]);
        QCOMPARE(own["share_count"], json(1));
        QCOMPARE(own["is_shared"], json(true));
        QCOMPARE(h.alice.get("/shares/?todo=" + idText(h.dishes)).body.size(), std::size_t(1));
    }

    // A share reaches downwards from the group it names, never up to the parent.
    void subGroupSharedAlone() {
        Household h;
        auto share = h.alice.post(
            "/shares/",
            {{"email", "bob@example.com"}, {"access", "write"}, {"category", h.chores.body["id"]}});
        EXPECT_STATUS(h.bob.post("/invitations/" + idText(share) + "/accept/"), 200);
        auto groups = h.bob.get("/categories/");
        QCOMPARE(groups.body.size(), std::size_t(1));
        // The parent stays Alice's private business: the group shows as a top-level one.
        QCOMPARE(groups.body[0]["name"], json("Chores"));
        QCOMPARE(groups.body[0]["parent"], json(nullptr));
        QCOMPARE(groups.body[0]["parent_name"], json(nullptr));
        QCOMPARE(groups.body[0]["access"], json("write"));
        auto todos = h.bob.get("/todos/");
        QCOMPARE(todos.body.size(), std::size_t(1));
        QCOMPARE(todos.body[0]["id"], h.dishes.body["id"]);
        // Bob holds a group inside Family, yet asking for Family answers as if it did not exist.
        EXPECT_STATUS(h.bob.get("/todos/?category=" + idText(h.family)), 404);
        // Alice's view: the sub-group is shared, its parent is not.
        QCOMPARE(findById(h.alice.get("/categories/").body, h.chores.body["id"])["share_count"], json(1));
        QCOMPARE(findById(h.alice.get("/categories/").body, h.family.body["id"])["is_shared"], json(false));
    }

    // Follows a public link through its life: created, viewed, changed, reset and deleted. The
    // same page is read between the steps, because each step must show in what a visitor without
    // an account sees.
    void publicLinkPage() {
        Household h;
        // The title and the notes hold markup and each kind of character that needs escaping in
        // HTML, so the page must turn them into plain text.
        auto tricky =
            h.alice.post("/todos/", task("<script>alert('x')</script> & co", h.family.body["id"],
                                         {{"notes", "Use \"fresh\" <b>eggs</b>"}, {"priority", 3}}));
        // A finished task in the sub-group, there to show the difference when show_completed is
        // switched off.
        auto finished = h.alice.post("/todos/", task("Already finished", h.chores.body["id"]));
        h.alice.patch("/todos/" + idText(finished) + "/", {{"completed", true}});

        auto link = h.alice.post("/public-links/", {{"category", h.family.body["id"]}});
        EXPECT_STATUS(link, 201);
        QCOMPARE(link.body["show_completed"], json(true));
        QCOMPARE(link.body["view_count"], json(0));
        QCOMPARE(link.body["last_viewed_at"], json(nullptr));
        const auto url = link.body["url"].get<std::string>();
        QVERIFY2(url.rfind(h.server.baseUrl().toStdString() + "/", 0) == 0, url.c_str());
        QVERIFY(url.size() > std::size_t(h.server.baseUrl().size()) + 40); // a long random token
        // Publishing again answers the same link.
        QCOMPARE(h.alice.post("/public-links/", {{"category", h.family.body["id"]}}).body["url"], json(url));

        // This session never signs in, so the page has to open on the address alone.
        ApiSession anonymous(h.server);
        auto page = anonymous.page(url);
        EXPECT_STATUS(page, 200);
        QVERIFY(page.text.find("<h1>Family</h1>") != std::string::npos);
        QVERIFY(page.text.find("Cook dinner") != std::string::npos);
        QVERIFY(page.text.find("Do the dishes") != std::string::npos);
        QVERIFY(page.text.find("Already finished") != std::string::npos);
        // The apostrophes, angle brackets and ampersand must arrive as entities.
        QVERIFY(page.text.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; co") !=
                std::string::npos);
        QVERIFY(page.text.find("Use &quot;fresh&quot; &lt;b&gt;eggs&lt;/b&gt;") != std::string::npos);
        // The escaped text being present does not rule out a raw copy elsewhere on the page, so
        // the raw forms are looked for as well.
        QVERIFY(page.text.find("<script>") == std::string::npos);
        QVERIFY(page.text.find("<b>eggs") == std::string::npos);

        auto hidden = h.alice.patch("/public-links/" + idText(link) + "/", {{"show_completed", false}});
        EXPECT_STATUS(hidden, 200);
        QCOMPARE(hidden.body["show_completed"], json(false));
        // The second view of the page, at the same address: changing the setting does not change
        // the link.
        page = anonymous.page(url);
        QVERIFY(page.text.find("Already finished") == std::string::npos);
        QVERIFY(page.text.find("Do the dishes") != std::string::npos);

        auto listed = h.alice.get("/public-links/?category=" + idText(h.family));
        QCOMPARE(listed.body.size(), std::size_t(1));
        // The page was opened twice so far, once before and once after hiding the finished task.
        // Alice's requests to /public-links/ do not count as views. Another page read added above
        // would change this number.
        QCOMPARE(listed.body[0]["view_count"], json(2));
        QVERIFY(listed.body[0]["last_viewed_at"].is_string());

        // Resetting the link retires the old address at once.
        auto rotated = h.alice.post("/public-links/" + idText(link) + "/rotate/");
        // Resetting changes the address but keeps the link's id, which is why the requests below
        // still use the id from `link`.
        EXPECT_STATUS(rotated, 200);
        QVERIFY(rotated.body["url"] != json(url));
        EXPECT_STATUS(anonymous.page(url), 404);
        EXPECT_STATUS(anonymous.page(rotated.body["url"]), 200);

        // Only the owner manages the link.
        h.shareFamily(h.bob, "bob@example.com", "write");
        // Write access to the group does not extend to its link. Bob can see the group and gets
        // 403; Carol cannot and gets 404.
        EXPECT_STATUS(h.bob.post("/public-links/" + idText(link) + "/rotate/"), 403);
        EXPECT_STATUS(h.carol.patch("/public-links/" + idText(link) + "/", {{"show_completed", true}}), 404);
        EXPECT_STATUS(h.carol.del("/public-links/" + idText(link) + "/"), 404);
        // A word is not taken for a truth value: show_completed must be a JSON boolean.
        EXPECT_STATUS(h.alice.patch("/public-links/" + idText(link) + "/", {{"show_completed", "no"}}), 400);

        EXPECT_STATUS(h.alice.del("/public-links/" + idText(link) + "/"), 204);
        // Deletion must retire the address that is current after the reset, not the first one,
        // which already answered 404.
        EXPECT_STATUS(anonymous.page(rotated.body["url"]), 404);
        QCOMPARE(h.alice.get("/public-links/?category=" + idText(h.family)).body, json::array());
    }

    // A link to one task shows that task and its owner's name, but neither the owner's address nor
    // the other tasks.
    void publicLinkOfOneTask() {
        Household h;
        auto link = h.alice.post("/public-links/", {{"todo", h.dishes.body["id"]}});
        EXPECT_STATUS(link, 201);
        QCOMPARE(link.body["todo"], h.dishes.body["id"]);
        auto page = ApiSession(h.server).page(link.body["url"]);
        EXPECT_STATUS(page, 200);
        QVERIFY(page.text.find("Do the dishes") != std::string::npos);
        QVERIFY(page.text.find("Alice Adams") != std::string::npos);
        QVERIFY(page.text.find("alice@example.com") == std::string::npos);
        // An owner with neither name nor user name is not shown by address.
        auto carols = h.carol.post("/todos/", task("Carol's task", nullptr));
        // Carol's link exists before she changes her profile below, so the page must use the
        // profile as it is when the page is opened.
        auto carolsLink = h.carol.post("/public-links/", {{"todo", carols.body["id"]}});
        h.carol.patch("/auth/me/", {{"username", ""}});
        auto carolsPage = ApiSession(h.server).page(carolsLink.body["url"]);
        QVERIFY(carolsPage.text.find("carol@example.com") == std::string::npos);
        QVERIFY(carolsPage.text.find("Carol&#39;s task") != std::string::npos);
        // This looks at Alice's page again, which was fetched for the dishes alone.
        QVERIFY(page.text.find("Cook dinner") == std::string::npos);
        // A token that never existed gets the same 404 as a link that was reset or deleted.
        EXPECT_STATUS(ApiSession(h.server).page("/p/not-a-real-link-token/"), 404);
    }
};

QTEST_GUILESS_MAIN(ServerSharing)
#include "tst_server_sharing.moc"
