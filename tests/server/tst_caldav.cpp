// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CalDAV: discovery, app passwords, the task resources with their ETags, the mapping of a task's
// fields to VTODO and back, the reports (query, multiget, sync) and the access rules of shares.
#include "dav_requests.h"

#include <QtTest>

namespace {

// Prints a JSON id in decimal for use in a path, so 7 becomes "7". The conversion throws if the
// value isn't a number, so a create request that answered without an id surfaces at the first path
// built from it.
std::string idOf(const json& id) {
    return std::to_string(id.get<std::int64_t>());
}

// Alice owns "Home" and keeps a loose task; Bob owns "Reading" (shared with Alice to read) and
// "Project" (shared to write). Alice's CalDAV client signs in with an app password.
struct Setup {
    // The server has to stay the first member. The sessions below are built from it, and members
    // are destroyed in reverse order, so it outlives them.
    TestServer server;
    ApiSession alice{server}, bob{server};
    // The ids stay JSON so that they go straight back into request bodies, as in {"category",
    // s.home}. Paths need idOf() instead.
    json home, reading, project, aliceId;
    std::string appPassword;

    // The order matters. The groups must exist before they can be shared, and the shares before
    // Alice has invitations to accept. Statuses aren't checked here, so a step that fails shows up
    // later, for example as a wrong number of lists in discoveryLeadsToEveryVisibleGroup.
    Setup() {
        alice.signUp("alice@example.com", "alice", "Alice");
        bob.signUp("bob@example.com", "bob");
        aliceId = alice.user["id"];
        home = alice.post("/categories/", {{"name", "Home"}, {"color", "#ff8800"}}).body["id"];
        reading = bob.post("/categories/", {{"name", "Reading"}}).body["id"];
        project = bob.post("/categories/", {{"name", "Project"}}).body["id"];
        // This is the one task Alice may read but not change. sharedListsFollowTheirAccess fetches
        // it and is refused when it tries to delete it.
        bob.post("/todos/", {{"title", "Dune"}, {"category", reading}});
        bob.post("/shares/", {{"email", "alice@example.com"}, {"access", "read"}, {"category", reading}});
        bob.post("/shares/", {{"email", "alice@example.com"}, {"access", "write"}, {"category", project}});
        for (const auto& invitation : alice.get("/invitations/").body)
            alice.post("/invitations/" + idOf(invitation["id"]) + "/accept/");
        // The password is taken from the reply that creates it, as the listing doesn't give it
        // again. If the key is missing, value() gives an empty string instead of throwing.
        appPassword = alice.post("/app-passwords/", {{"name", "Laptop"}}).body.value("password", "");
    }

    // Each call makes a new session with the same credentials, so a test can revoke the password
    // and see the effect by simply calling dav() again.
    DavSession dav() { return DavSession(server, "alice", appPassword); }
    // Both hrefs end in a slash, and callers append a resource name directly to them. With account
    // 3 and group 7, listHref gives "/dav/calendars/3/7/", and adding "milk.ics" gives the path of
    // one task.
    std::string homeHref() const { return "/dav/calendars/" + idOf(aliceId) + "/"; }
    std::string listHref(const json& groupId) const { return homeHref() + idOf(groupId) + "/"; }
    // Reads the tasks through the app's own API as Alice. That lets a test check what a CalDAV
    // request really stored without relying on the CalDAV side to report it.
    json todosOf(const json& groupId) { return alice.get("/todos/?category=" + idOf(groupId)).body; }
};

// Finds the lines of one property, with or without parameters. The ":" or ";" after the name keeps
// longer names out: "DUE" matches "DUE:2027..." and "DUE;VALUE=DATE:..." but not a property that
// merely begins with those letters. The result is empty if the property is absent.
QStringList propertyLines(const std::string& ics, const QString& name) {
    QStringList found;
    for (const auto& line : icsLines(ics)) {
        if (line.startsWith(name + ":") || line.startsWith(name + ";"))
            found << line;
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Every test, and every row of one, builds its own Setup, so none relies on what
// another left behind. QVERIFY and QCOMPARE return from the function when they fail, so the later
// steps of that test or row are skipped.
class CalDav : public QObject {
    Q_OBJECT
private slots:
    void appPasswordsAreShownOnceAndRevocable() {
        Setup s;
        // Five groups of four characters and four hyphens also make 24, so the made-up password in
        // guessingAppPasswordsIsThrottled has the length of a real one.
        QCOMPARE(s.appPassword.size(), std::size_t(24));
        auto list = s.alice.get("/app-passwords/");
        EXPECT_STATUS(list, 200);
        QCOMPARE(list.body.size(), std::size_t(1));
        QCOMPARE(list.body[0]["name"], json("Laptop"));
        // The missing key alone would not prove much, since the password could sit under another
        // name. The next check therefore searches the whole raw reply for it.
        QVERIFY(!list.body[0].contains("password"));
        QVERIFY(list.text.find(s.appPassword) == std::string::npos);

        EXPECT_STATUS(s.alice.post("/app-passwords/", {{"name", "   "}}), 400);
        // Bob gets 404, the same answer as for an id that doesn't exist. The PROPFIND after it
        // must still give 207, which proves his request left the password alone. The same PROPFIND
        // gives 401 once Alice has deleted it.
        EXPECT_STATUS(s.bob.del("/app-passwords/" + idOf(list.body[0]["id"]) + "/"), 404);
        EXPECT_STATUS(s.dav().propfind(s.homeHref(), "0", "<d:displayname/>").reply, 207);
        EXPECT_STATUS(s.alice.del("/app-passwords/" + idOf(list.body[0]["id"]) + "/"), 204);
        EXPECT_STATUS(s.dav().propfind(s.homeHref(), "0", "<d:displayname/>").reply, 401);
        QCOMPARE(s.alice.get("/app-passwords/").body, json::array());
    }

    // The password "app" is a marker. The real one exists only after Setup has run, which is later
    // than this function, so the test puts it in then.
    void signInNeedsAnAppPassword_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("user name") << "alice"
                                   << "app" << 207;
        QTest::newRow("e-mail address, any case") << "Alice@Example.com"
                                                  << "app" << 207;
        QTest::newRow("account password") << "alice"
                                          << "password1" << 401;
        // The password is a valid one, but it is Alice's. It has to be checked against the account
        // named in the request and not just looked up among all app passwords.
        QTest::newRow("another's app password") << "bob"
                                                << "app" << 401;
        QTest::newRow("no credentials") << ""
                                        << "" << 401;
    }
    void signInNeedsAnAppPassword() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, status);
        Setup s;
        DavSession dav(s.server, user.toStdString(),
                       password == "app" ? s.appPassword : password.toStdString());
        const auto reply = dav.propfind(s.homeHref(), "0", "<d:displayname/>").reply;
        // A 401 has to carry a Basic challenge as well, because that header is what tells a client
        // to ask for a name and password.
        EXPECT_STATUS(reply, status);
        if (status == 401)
            QVERIFY(reply.header("WWW-Authenticate").starts_with("Basic "));
    }

    // Repeats a wrong password until the server answers 429, for 12 attempts at most. The exact
    // limit is left open: any that takes effect within 12 attempts passes, and if none does, the
    // last status is something else and the comparison fails.
    void guessingAppPasswordsIsThrottled() {
        Setup s;
        DavSession guesser(s.server, "alice", "aaaa-bbbb-cccc-dddd-eeee");
        int status = 0;
        for (int attempt = 0; attempt < 12 && status != 429; ++attempt)
            status = guesser.get(s.homeHref() + "x/y.ics").status;
        QCOMPARE(status, 429);
    }

    // Follows the path of a client that knows only the host: the well-known address leads to
    // /dav/, that to the principal, that to the calendar home, and a listing of the home to the
    // task lists. Each reply must hold the address the next step needs, so one wrong href breaks
    // the set-up of a client.
    void discoveryLeadsToEveryVisibleGroup() {
        Setup s;
        auto dav = s.dav();
        // The redirect itself is what is checked, so the session has to hand back the 301 and not
        // follow it.
        const auto wellKnown = dav.send("PROPFIND", "/.well-known/caldav");
        EXPECT_STATUS(wellKnown, 301);
        QCOMPARE(wellKnown.header("Location"), std::string("/dav/"));

        auto root = dav.propfind("/dav/", "0", "<d:current-user-principal/>");
        QVERIFY(root.wellFormed);
        // Keys in "found" are the namespace, a space and the local name. at() throws if the server
        // left the property out, so a missing property fails the test here too.
        const auto principal = root.responses.at(0).found.at("DAV: current-user-principal").text;
        QCOMPARE(principal, QString("/dav/principals/%1/").arg(idOf(s.aliceId).c_str()));

        auto principalReply =
            dav.propfind(principal.toStdString(), "0", "<c:calendar-home-set/><d:displayname/>");
        QCOMPARE(
            principalReply.responses.at(0).found.at("urn:ietf:params:xml:ns:caldav calendar-home-set").text,
            QString::fromStdString(s.homeHref()));
        QCOMPARE(principalReply.responses.at(0).found.at("DAV: displayname").text, QString("Alice"));

        // Depth 1 asks for the home and its direct children in one reply. Depth 0, used above,
        // asks for the named resource alone.
        auto home = dav.propfind(s.homeHref(), "1",
                                 "<d:displayname/><d:resourcetype/><ical:calendar-color/>"
                                 "<c:supported-calendar-component-set/><d:current-user-privilege-set/>");
        EXPECT_STATUS(home.reply, 207);
        // Reading and Project belong to Bob and count here only because Setup accepted both
        // invitations: 1 + 1 + 3 = 5.
        QCOMPARE(home.responses.size(), std::size_t(5)); // the home, "ungrouped" and three groups
        const auto* list = home.response(QString::fromStdString(s.listHref(s.home)));
        QVERIFY(list);
        QCOMPARE(list->found.at("DAV: displayname").text, QString("Home"));
        QCOMPARE(list->found.at("http://apple.com/ns/ical/ calendar-color").text, QString("#ff8800"));
        QVERIFY(
            list->found.at("DAV: resourcetype").children.contains("urn:ietf:params:xml:ns:caldav calendar"));
        // The comparison is with the whole list, so offering VEVENT beside VTODO would fail.
        // Clients use this property to decide whether a list is for tasks or for events.
        QCOMPARE(list->found.at("urn:ietf:params:xml:ns:caldav supported-calendar-component-set").children,
                 QStringList{"urn:ietf:params:xml:ns:caldav comp=VTODO"});
        const auto* shared = home.response(QString::fromStdString(s.listHref(s.reading)));
        QVERIFY(shared);
        // Clients use the privilege set to show a list as read only. If write were announced here,
        // they would offer edits that the server then answers with 403, as
        // sharedListsFollowTheirAccess shows.
        QVERIFY(!shared->found.at("DAV: current-user-privilege-set").children.contains("DAV: write"));
        QVERIFY(home.response("/ungrouped/"));

        // Nobody else's home, and nothing the user cannot see.
        EXPECT_STATUS(
            dav.propfind("/dav/calendars/" + idOf(s.bob.user["id"]) + "/", "1", "<d:displayname/>").reply,
            404);
        EXPECT_STATUS(dav.propfind(s.homeHref() + "999/", "0", "<d:displayname/>").reply, 404);
        // Clients look for "calendar-access" in the DAV header to learn that a server speaks
        // CalDAV and not just WebDAV.
        const auto options = dav.send("OPTIONS", s.homeHref());
        QVERIFY(options.header("DAV").find("calendar-access") != std::string::npos);
    }

    // Takes one task through creating, reading, changing and deleting, and checks at each step
    // that the request's condition is honoured. The order matters, as the ETag from one step is
    // the current one or the outdated one in the next.
    void taskLifecycleHonoursEtags() {
        Setup s;
        auto dav = s.dav();
        const auto href = s.listHref(s.home) + "milk.ics";
        const auto ics = vtodo("milk-1", "SUMMARY:Buy milk\r\n");
        // "If-None-Match: *" means create only if nothing is there. The same request is sent
        // twice: the first gives 201, the second 412 even though the body is identical, so two
        // clients that pick the same name can't overwrite each other.
        EXPECT_STATUS(dav.put(href, ics, {{"If-None-Match", "*"}}), 201);
        EXPECT_STATUS(dav.put(href, ics, {{"If-None-Match", "*"}}), 412);
        QCOMPARE(s.todosOf(s.home)[0]["title"], json("Buy milk"));

        auto got = dav.get(href);
        EXPECT_STATUS(got, 200);
        const auto etag = got.header("ETag");
        // A weak ETag begins with W/, so a quote as the first character means a strong one, which
        // If-Match needs. The size check rules out an empty pair of quotes.
        QVERIFY(etag.size() > 2 && etag.front() == '"'); // strong
        EXPECT_STATUS(dav.send("GET", href, "", {{"If-None-Match", etag}}), 304);
        QCOMPARE(propertyLines(got.text, "UID"), QStringList{"UID:milk-1"});
        auto listed = dav.propfind(s.listHref(s.home), "1", "<d:getetag/>");
        // The listing and the GET must give the same ETag. Clients compare the listed value with
        // the one they kept to decide what to fetch, so two different values would make them load
        // the task again at each sync.
        QCOMPARE(listed.response("/milk.ics")->found.at("DAV: getetag").text, QString::fromStdString(etag));

        const auto renamed = vtodo("milk-1", "SUMMARY:Buy oat milk\r\n");
        EXPECT_STATUS(dav.put(href, renamed, {{"If-Match", "\"stale\""}}), 412);
        EXPECT_STATUS(dav.put(href, renamed, {{"If-Match", etag}}), 204);
        QCOMPARE(s.todosOf(s.home)[0]["title"], json("Buy oat milk"));
        const auto newEtag = dav.get(href).header("ETag");
        // If the ETag stayed the same after an edit, other clients would take their old copy for
        // current, and the outdated If-Match below would succeed.
        QVERIFY(newEtag != etag);

        // The client that still holds the first ETag hasn't seen the new title, so its delete is
        // refused. With the current ETag it goes through.
        EXPECT_STATUS(dav.del(href, {{"If-Match", etag}}), 412);
        EXPECT_STATUS(dav.del(href, {{"If-Match", newEtag}}), 204);
        EXPECT_STATUS(dav.get(href), 404);
        EXPECT_STATUS(dav.del(href), 404);
        QCOMPARE(s.todosOf(s.home), json::array());
        // A delete over CalDAV puts the task in the trash, as it was after its last change, so it
        // can still be found in the app.
        QCOMPARE(s.alice.get("/trash/").body["todos"][0]["title"], json("Buy oat milk"));
    }

    // Each row gives the iCalendar lines sent, the place of the field in the app's JSON, the value
    // expected there and one line that must come back. The field is a JSON pointer without its
    // leading slash, so "reminders/0/remind_at" reaches into the first reminder.
    void fieldsMapBothWays_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // JSON
        QTest::addColumn<QString>("lineBack");
        QTest::newRow("title") << "SUMMARY:Call Ann\\, then Bob"
                               << "title"
                               << R"("Call Ann, then Bob")"
                               << "SUMMARY:Call Ann\\, then Bob";
        QTest::newRow("notes") << "DESCRIPTION:Line one\\nLine two"
                               << "notes"
                               << R"("Line one\nLine two")"
                               << "DESCRIPTION:Line one\\nLine two";
        // The app has fewer priority levels than iCalendar. Across these rows 2 becomes 3, 5
        // becomes 2, and both 7 and 9 become 1. Several numbers share a level, so the number can't
        // be worked out from the level and the server has to keep the one it was sent.
        QTest::newRow("high priority, as written") << "PRIORITY:2"
                                                   << "priority"
                                                   << "3"
                                                   << "PRIORITY:2";
        QTest::newRow("medium priority") << "PRIORITY:5"
                                         << "priority"
                                         << "2"
                                         << "PRIORITY:5";
        QTest::newRow("low priority") << "PRIORITY:9"
                                      << "priority"
                                      << "1"
                                      << "PRIORITY:9";
        // In iCalendar 0 means that no priority is set. The app shows it as its middle level 2,
        // the same as for 5, yet 0 has to come back and not 5.
        QTest::newRow("undefined priority, as written") << "PRIORITY:0"
                                                        << "priority"
                                                        << "2"
                                                        << "PRIORITY:0";
        QTest::newRow("low priority 7, as written") << "PRIORITY:7"
                                                    << "priority"
                                                    << "1"
                                                    << "PRIORITY:7";
        QTest::newRow("completed") << "STATUS:COMPLETED\r\nCOMPLETED:20261201T100000Z"
                                   << "completed"
                                   << "true"
                                   << "STATUS:COMPLETED";
        QTest::newRow("the moment it was completed") << "STATUS:COMPLETED\r\nCOMPLETED:20261201T100000Z"
                                                     << "completed"
                                                     << "true"
                                                     << "COMPLETED:20261201T100000Z";
        QTest::newRow("open") << "STATUS:NEEDS-ACTION"
                              << "completed"
                              << "false"
                              << "STATUS:NEEDS-ACTION";
        // STATUS wins over COMPLETED when they disagree. A client that reopens a task may leave
        // the old COMPLETED line in place, and the task must still count as open.
        QTest::newRow("reopened with a stale COMPLETED")
            << "STATUS:NEEDS-ACTION\r\nCOMPLETED:20261201T100000Z"
            << "completed"
            << "false"
            << "STATUS:NEEDS-ACTION";
        // Without a STATUS, the COMPLETED moment is enough to count the task as done, and the
        // server then writes the STATUS line itself.
        QTest::newRow("COMPLETED alone") << "COMPLETED:20261201T100000Z"
                                         << "completed"
                                         << "true"
                                         << "STATUS:COMPLETED";
        QTest::newRow("due day") << "DUE;VALUE=DATE:20270301"
                                 << "due_date"
                                 << R"("2027-03-01")"
                                 << "DUE;VALUE=DATE:20270301";
        // The app keeps the wall clock time and the zone as separate fields, so this row and the
        // next send the same line and check one field each.
        QTest::newRow("due time in a zone") << "DUE;TZID=Europe/Berlin:20270301T093000"
                                            << "due_time"
                                            << R"("09:30")"
                                            << "DUE;TZID=Europe/Berlin:20270301T093000";
        QTest::newRow("zone kept") << "DUE;TZID=Europe/Berlin:20270301T093000"
                                   << "time_zone"
                                   << R"("Europe/Berlin")"
                                   << "DUE;TZID=Europe/Berlin:20270301T093000";
        // A floating time, one in a named zone and one in UTC all read as 09:30 in these rows. The
        // time alone doesn't tell them apart, so the server has to remember which form the client
        // used.
        QTest::newRow("due time floating") << "DUE:20270301T093000"
                                           << "due_time"
                                           << R"("09:30")"
                                           << "DUE:20270301T093000";
        QTest::newRow("due in UTC") << "DUE:20270301T093000Z"
                                    << "due_time"
                                    << R"("09:30")"
                                    << "DUE:20270301T093000Z";
        // The app counts whole minutes: 1 hour 30 minutes is 60 + 30 = 90.
        QTest::newRow("estimate") << "ESTIMATED-DURATION:PT1H30M"
                                  << "estimated_minutes"
                                  << "90"
                                  << "ESTIMATED-DURATION:PT1H30M";
        // A client may send only the X- form of the estimate. It has to fill the same field, and
        // the line has to come back under the name it was sent with.
        QTest::newRow("estimate twin alone") << "X-BRENU-ESTIMATED-DURATION:PT45M"
                                             << "estimated_minutes"
                                             << "45"
                                             << "X-BRENU-ESTIMATED-DURATION:PT45M";
        QTest::newRow("repeat") << "DUE;VALUE=DATE:20270301\r\nRRULE:FREQ=WEEKLY;BYDAY=MO"
                                << "recurrence"
                                << R"("FREQ=WEEKLY;BYDAY=MO")"
                                << "RRULE:FREQ=WEEKLY;BYDAY=MO";
        QTest::newRow("absolute alarm") << "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:"
                                           "20270301T080000Z\r\nEND:VALARM"
                                        << "reminders/0/remind_at"
                                        << R"("2027-03-01T08:00:00.000Z")"
                                        << "TRIGGER;VALUE=DATE-TIME:20270301T080000Z";
        // RELATED=END counts from the due moment, whereas a plain relative TRIGGER counts from the
        // start. 09:30 less 15 minutes is 09:15, which the app shows as an absolute moment while
        // the relative line is kept for the client.
        QTest::newRow("alarm before due") << "DUE:20270301T093000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                             "TRIGGER;RELATED=END:-PT15M\r\nEND:VALARM"
                                          << "reminders/0/remind_at"
                                          << R"("2027-03-01T09:15:00.000Z")"
                                          << "TRIGGER;RELATED=END:-PT15M";
    }
    void fieldsMapBothWays() {
        QFETCH(QString, lines);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, lineBack);
        Setup s;
        auto dav = s.dav();
        const auto href = s.listHref(s.home) + "t.ics";
        auto body = lines.toStdString() + "\r\n";
        // The title row brings its own SUMMARY. The other rows get one added, so the task has a
        // title and never two SUMMARY lines.
        if (!lines.startsWith("SUMMARY"))
            body = "SUMMARY:Task\r\n" + body;
        EXPECT_STATUS(dav.put(href, vtodo("t-1", body)), 201);
        const auto todo = s.todosOf(s.home).at(0);
        // For "due_date" the pointer is "/due_date". The expected text is parsed as JSON, so 90 is
        // compared as a number and "09:30", with its quotes, as a string.
        QCOMPARE(todo.at(json::json_pointer("/" + field.toStdString())), json::parse(value.toStdString()));
        const auto back = dav.get(href);
        QVERIFY2(icsLines(back.text).contains(lineBack), back.text.c_str());
    }

    // What a phone or desktop client wrote of the fields we map comes back to it as written while
    // nobody changes the field in the app, and in the client's own form once somebody does.
    void mappedLinesComeBackAsWritten_data() {
        // The lines in "back" must match whole, while those in "notBack" are prefixes that no line
        // may begin with. A bare "PRIORITY" there therefore rules out the property with any value.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("appChange"); // JSON, or empty for none
        QTest::addColumn<QStringList>("back");
        QTest::addColumn<QStringList>("notBack");
        QTest::newRow("no PRIORITY invented")
            << "DUE;VALUE=DATE:20270301"
            << R"({"title": "Renamed"})" << QStringList{"SUMMARY:Renamed"} << QStringList{"PRIORITY"};
        // PRIORITY:4 stands for level 3 in the app. Setting level 1 makes the old number wrong, so
        // the server writes its own number for that level, 9.
        QTest::newRow("a priority set in the app")
            << "PRIORITY:4"
            << R"({"priority": 1})" << QStringList{"PRIORITY:9"} << QStringList{"PRIORITY:4"};
        // Level 3 is what PRIORITY:4 already means, so sending it again changes nothing and 4
        // stays. Writing the server's own number for level 3 would give 1, as
        // tasksMadeInTheAppCarryWhatOtherClientsShow has it.
        QTest::newRow("the same priority sent again")
            << "PRIORITY:4"
            << R"({"priority": 3, "title": "Again"})" << QStringList{"PRIORITY:4"} << QStringList{};
        // Only the due day changes, from 1 to 2 March. The alarm has to keep its text of 15
        // minutes before. Turned into an absolute TRIGGER, it would stay behind the next time the
        // task is moved.
        QTest::newRow("a relative alarm moves with the due date")
            << "DUE:20270301T093000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=END:-PT15M\r\nEND:"
               "VALARM"
            << R"({"due_date": "2027-03-02"})"
            << QStringList{"TRIGGER;RELATED=END:-PT15M", "DUE:20270302T093000Z"}
            << QStringList{"TRIGGER;VALUE=DATE-TIME"};
        QTest::newRow("a due moment in UTC stays in UTC")
            << "DUE:20270301T093000Z"
            << R"({"due_time": "11:00"})" << QStringList{"DUE:20270301T110000Z"} << QStringList{"DUE;TZID"};
        QTest::newRow("COMPLETED as written")
            << "STATUS:COMPLETED\r\nCOMPLETED:20261202T100000Z"
            << R"({"notes": "Done early"})" << QStringList{"COMPLETED:20261202T100000Z"} << QStringList{};
        // The old moment has to go together with the status. If it stayed, other clients would get
        // an open task that still says when it was done.
        QTest::newRow("COMPLETED goes when reopened in the app")
            << "STATUS:COMPLETED\r\nCOMPLETED:20261202T100000Z"
            << R"({"completed": false})" << QStringList{"STATUS:NEEDS-ACTION"}
            << QStringList{"COMPLETED:20261202T100000Z"};
    }
    void mappedLinesComeBackAsWritten() {
        QFETCH(QString, lines);
        QFETCH(QString, appChange);
        QFETCH(QStringList, back);
        QFETCH(QStringList, notBack);
        Setup s;
        auto dav = s.dav();
        // The account's tasks live in UTC, so a UTC moment reads as the same wall clock.
        s.alice.post(
            "/todos/",
            {{"title", "Zone"}, {"due_date", "2027-01-01"}, {"due_time", "10:00"}, {"time_zone", "UTC"}});
        const auto href = s.listHref(s.home) + "kept.ics";
        EXPECT_STATUS(dav.put(href, vtodo("kept-1", "SUMMARY:Kept\r\n" + lines.toStdString() + "\r\n")), 201);
        // The "Zone" task above has no category, so the task just sent is the only one in Home and
        // index 0 is certain to be it.
        const auto todo = s.todosOf(s.home).at(0);
        if (!appChange.isEmpty())
            EXPECT_STATUS(
                s.alice.patch("/todos/" + idOf(todo["id"]) + "/", json::parse(appChange.toStdString())), 200);
        const auto text = dav.get(href).text;
        const auto got = icsLines(text);
        for (const auto& line : back)
            QVERIFY2(got.contains(line), text.c_str());
        for (const auto& line : notBack)
            QVERIFY2(
                std::none_of(got.begin(), got.end(), [&](const QString& l) { return l.startsWith(line); }),
                text.c_str());
        if (lines.contains("RELATED=END")) {
            // The app shows the alarm at the moment it means now.
            const auto moved = s.todosOf(s.home).at(0);
            // The expected moment is fixed here and fits the one row with a relative alarm: due on
            // 2 March at 09:30 UTC, less 15 minutes. Another row with RELATED=END would have to
            // end at the same due moment or bring its own value.
            QCOMPARE(moved["reminders"][0]["remind_at"], json("2027-03-02T09:15:00.000Z"));
        }
    }

    // A task made in the app shows in other clients with the fields they show, and no priority
    // they would take for one set by the user.
    void tasksMadeInTheAppCarryWhatOtherClientsShow() {
        Setup s;
        auto dav = s.dav();
        s.alice.post("/todos/", {{"title", "Plain"}, {"category", s.home}});
        s.alice.post("/todos/", {{"title", "Urgent"}, {"category", s.home}, {"priority", 3}});
        // The filter names only VCALENDAR, which each task resource has, so the report returns
        // both tasks with their full text.
        const auto list =
            dav.report(s.listHref(s.home),
                       R"(<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)"
                       R"(<d:prop><c:calendar-data/></d:prop><c:filter><c:comp-filter name="VCALENDAR"/>)"
                       R"(</c:filter></c:calendar-query>)");
        QCOMPARE(list.responses.size(), std::size_t(2));
        for (const auto& response : list.responses) {
            const auto ics =
                response.found.at("urn:ietf:params:xml:ns:caldav calendar-data").text.toStdString();
            const auto lines = icsLines(ics);
            // Level 3 set in the app is written as PRIORITY:1, the highest in iCalendar. The task
            // made without a priority must have no PRIORITY line at all, not even one for the
            // app's default.
            if (lines.contains("SUMMARY:Urgent"))
                QVERIFY2(lines.contains("PRIORITY:1"), ics.c_str());
            else
                QVERIFY2(propertyLines(ics, "PRIORITY").isEmpty(), ics.c_str());
            QVERIFY(lines.contains("STATUS:NEEDS-ACTION"));
        }
    }

    // What a client writes when one occurrence of a repeating task is completed or moved: the
    // series with that instance beside it (RECURRENCE-ID). Completing ticks the occurrence as the
    // app does; moving the open one moves it; other instances come back as they were written.
    void instancesOfARepeatingTaskAreTaken() {
        Setup s;
        auto dav = s.dav();
        const auto href = s.listHref(s.home) + "bins.ics";
        // The series as the server last gave it: its DUE is the open occurrence's.
        std::string due = "20990105";
        // The lambda holds "due" by reference, so each later assignment to it changes the DUE of
        // the next body. This plays a client that has synced since its last request. Without the
        // assignment the series would be sent with an outdated DUE.
        const auto masterLines = [&] {
            return "SUMMARY:Put the bins out\r\nDUE;VALUE=DATE:" + due + "\r\nRRULE:FREQ=WEEKLY\r\n";
        };
        // Puts two VTODOs with the same UID into one calendar: the series first, then the
        // instance, which is told apart by its RECURRENCE-ID. The shared UID is what makes this
        // one object. Two different UIDs are refused, as in the "two tasks" row of
        // refusedObjects_data.
        const auto withInstance = [&](const std::string& instance) {
            return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//brenu "
                   "tests//EN\r\nBEGIN:VTODO\r\nUID:bins-1\r\n"
                   "DTSTAMP:20261201T090000Z\r\n" +
                   masterLines() + "END:VTODO\r\nBEGIN:VTODO\r\nUID:bins-1\r\nDTSTAMP:20261201T090000Z\r\n" +
                   instance + "END:VTODO\r\nEND:VCALENDAR\r\n";
        };
        EXPECT_STATUS(dav.put(href, vtodo("bins-1", masterLines())), 201);
        // Asks the server anew on each call, so every check sees the state after the latest PUT.
        const auto task = [&] { return s.todosOf(s.home).at(0); };

        EXPECT_STATUS(
            dav.put(href, withInstance("RECURRENCE-ID;VALUE=DATE:20990105\r\nSUMMARY:Put the bins out\r\n"
                                       "STATUS:COMPLETED\r\nCOMPLETED:20990105T080000Z\r\n")),
            204);
        // Completing 5 January moves the weekly series on by seven days to 12 January. The task
        // itself stays open, and the finished day is recorded among its completions.
        QCOMPARE(task()["due_date"], json("2099-01-12"));
        QCOMPARE(task()["completed"], json(false));
        QCOMPARE(task()["completions"][0]["occurrence"], json("2099-01-05"));
        due = "20990112";

        EXPECT_STATUS(
            dav.put(href, withInstance("RECURRENCE-ID;VALUE=DATE:20990112\r\nSUMMARY:Put the bins out\r\n"
                                       "DUE;VALUE=DATE:20990114\r\n")),
            204);
        // The instance of 12 January is the open one, so its new DUE moves the task to the 14th.
        // The rule has to stay as it was, since only this occurrence moved.
        QCOMPARE(task()["due_date"], json("2099-01-14"));
        QCOMPARE(task()["recurrence"], json("FREQ=WEEKLY"));
        due = "20990114";

        // 26 January is not the open occurrence, which is now due on the 14th. The server has no
        // field to put it in, so it keeps the instance beside the series, and the title of the
        // task must not change.
        const std::string later = "RECURRENCE-ID;VALUE=DATE:20990126\r\nSUMMARY:Put the big bin out\r\n";
        EXPECT_STATUS(dav.put(href, withInstance(later)), 204);
        const auto back = icsLines(dav.get(href).text);
        QVERIFY2(back.contains("RECURRENCE-ID;VALUE=DATE:20990126"), qPrintable(back.join("\n")));
        QVERIFY(back.contains("SUMMARY:Put the big bin out"));
        // Two VTODOs means the series and the instance of 26 January. The completed and the moved
        // instance were taken into the task itself and must not come back as components of their
        // own.
        QCOMPARE(back.count("BEGIN:VTODO"), 2);
        QCOMPARE(task()["title"], json("Put the bins out"));
    }

    void unknownPropertiesComeBackUnchanged() {
        Setup s;
        auto dav = s.dav();
        const auto href = s.listHref(s.home) + "kept.ics";
        // None of these ends up in a field that the app's change below touches. The second has a
        // parameter and escaped characters, which must not be unescaped or escaped twice. The
        // X-LONG line has 7 + 120 = 127 characters, so it can't be sent without folding and has to
        // be whole again after unfolding.
        const QStringList kept = {"CATEGORIES:errands,town", "X-OTHER-APP;X-PARAM=1:a\\, b\\; c",
                                  "DTSTART;VALUE=DATE:20270201", "X-LONG:" + QString(120, 'x'),
                                  "RELATED-TO:parent-1"};
        EXPECT_STATUS(
            dav.put(href, vtodo("kept-1", "SUMMARY:Keep\r\n" + kept.join("\r\n").toStdString() + "\r\n")),
            201);
        // A change in the app leaves them as they were.
        const auto id = s.todosOf(s.home)[0]["id"];
        EXPECT_STATUS(s.alice.patch("/todos/" + idOf(id) + "/", {{"title", "Kept"}}), 200);
        const auto back = icsLines(dav.get(href).text);
        for (const auto& line : kept)
            QVERIFY2(back.contains(line), qPrintable(line));
        QVERIFY(back.contains("SUMMARY:Kept"));
        QVERIFY(back.contains("UID:kept-1"));
        // Folded lines stay within 75 octets.
        for (const auto& raw : QString::fromStdString(dav.get(href).text).split("\r\n"))
            QVERIFY(raw.toUtf8().size() <= 75);
    }

    void changesInTheAppShowAtTheNextSync() {
        Setup s;
        auto dav = s.dav();
        const auto task = s.alice.post("/todos/", {{"title", "Water plants"}, {"category", s.home}}).body;
        const auto other = s.alice.post("/todos/", {{"title", "Sweep"}, {"category", s.home}}).body;
        // An empty sync token asks for a first sync: every task in the list, and a token that
        // stands for this state. The later requests send that token and get only what changed
        // since.
        const auto first =
            dav.report(s.listHref(s.home),
                       R"(<d:sync-collection xmlns:d="DAV:"><d:sync-token/><d:sync-level>1</d:sync-level>)"
                       R"(<d:prop><d:getetag/></d:prop></d:sync-collection>)");
        EXPECT_STATUS(first.reply, 207);
        QCOMPARE(first.responses.size(), std::size_t(2));
        QVERIFY(!first.syncToken.isEmpty());
        auto since = [&](const QString& token) {
            return dav.report(
                s.listHref(s.home),
                R"(<d:sync-collection xmlns:d="DAV:"><d:sync-token>)" + token.toStdString() +
                    R"(</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>)"
                    R"(</d:sync-collection>)");
        };
        // The token just received must cover all that the first reply held. Otherwise each sync
        // would return the same tasks again.
        QVERIFY(since(first.syncToken).responses.empty());

        QTest::qWait(5); // the next change gets a later moment
        // A task made in the app has no name chosen by a client, so its resource is called
        // "brenu-", the id and ".ics". The PUT further down uses the same name without ".ics" as
        // the UID.
        const auto taskHref = "brenu-" + idOf(task["id"]) + ".ics";
        EXPECT_STATUS(s.alice.patch("/todos/" + idOf(task["id"]) + "/", {{"completed", true}}), 200);
        EXPECT_STATUS(s.alice.del("/todos/" + idOf(other["id"]) + "/"), 204);
        const auto second = since(first.syncToken);
        // One task was changed and one deleted. The changed one comes with its new ETag, the
        // deleted one with status 404, which is how a sync report tells the client to drop its
        // copy.
        QCOMPARE(second.responses.size(), std::size_t(2));
        QVERIFY(second.response(QString::fromStdString(taskHref))->found.count("DAV: getetag"));
        QVERIFY(second.response(QString::fromStdString("brenu-" + idOf(other["id"]) + ".ics"))
                    ->status.contains("404"));
        QVERIFY(icsLines(dav.get(s.listHref(s.home) + taskHref).text).contains("STATUS:COMPLETED"));

        // And the other way: ticked over CalDAV, ticked in the app.
        auto ics = dav.get(s.listHref(s.home) + taskHref).text;
        // This body replaces the task that was completed in the app with an open one, so the value
        // in the app has to go from true back to false.
        EXPECT_STATUS(
            dav.put(s.listHref(s.home) + taskHref,
                    vtodo("brenu-" + idOf(task["id"]), "SUMMARY:Water plants\r\nSTATUS:NEEDS-ACTION\r\n")),
            204);
        QCOMPARE(s.alice.get("/todos/" + idOf(task["id"]) + "/").body["completed"], json(false));

        // A token that can't be read must not be taken for an empty one. The named condition tells
        // the client to drop its token and start again with a full sync.
        const auto bad = since("http://brenu.app/ns/sync/not-a-number");
        EXPECT_STATUS(bad.reply, 403);
        QCOMPARE(bad.errorConditions, QStringList{"DAV: valid-sync-token"});
    }

    void taskMovedToAnotherGroupLeavesItsList() {
        Setup s;
        auto dav = s.dav();
        const auto task = s.alice.post("/todos/", {{"title", "Move me"}, {"category", s.home}}).body;
        const auto token =
            dav.report(s.listHref(s.home),
                       R"(<d:sync-collection xmlns:d="DAV:"><d:sync-token/><d:prop/></d:sync-collection>)")
                .syncToken;
        // The token marks a moment, so the move has to happen at a later one. At the same moment
        // the change might not count as newer than the token.
        QTest::qWait(5);
        EXPECT_STATUS(s.alice.patch("/todos/" + idOf(task["id"]) + "/", {{"category", nullptr}}), 200);
        const auto after = dav.report(
            s.listHref(s.home), R"(<d:sync-collection xmlns:d="DAV:"><d:sync-token>)" + token.toStdString() +
                                    R"(</d:sync-token><d:prop/></d:sync-collection>)");
        // The task still exists, but for this list it is gone and so has to be reported as 404.
        // Leaving it out would make the client keep a copy in the old list beside the one in the
        // new list.
        QCOMPARE(after.responses.size(), std::size_t(1));
        QVERIFY(after.responses[0].status.contains("404"));
        QVERIFY(dav.propfind(s.homeHref() + "ungrouped/", "1", "<d:getetag/>")
                    .response("brenu-" + QString::fromStdString(idOf(task["id"])) + ".ics"));
    }

    void reportsSelectTasks_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("titles");
        // Picks the tasks whose STATUS is not COMPLETED by negating the match. The app writes
        // STATUS:NEEDS-ACTION for open tasks, so the property is there to be compared.
        const QString open = R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO">)"
                             R"(<c:prop-filter name="STATUS"><c:text-match negate-condition="yes">COMPLETED)"
                             R"(</c:text-match></c:prop-filter></c:comp-filter></c:comp-filter>)";
        // The expected titles must be in alphabetical order, because the test sorts what it found
        // before comparing.
        QTest::newRow("every task")
            << R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO"/></c:comp-filter>)"
            << QStringList{"Done", "Due soon", "Someday", "Twice", "Weekly"};
        QTest::newRow("open tasks") << open << QStringList{"Due soon", "Someday", "Twice", "Weekly"};
        QTest::newRow("undated tasks")
            << R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO"><c:prop-filter name="DUE">)"
               R"(<c:is-not-defined/></c:prop-filter></c:comp-filter></c:comp-filter>)"
            << QStringList{"Done", "Someday"};
        // "Weekly" began on 5 January 2099 and has instances on 2, 9, 16, 23 and 30 March. "Twice"
        // had its two on 5 and 12 January. "Done" has no dates either, but it was completed long
        // before the range starts.
        QTest::newRow("due in a month")
            << R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO">)"
               R"(<c:time-range start="20990301T000000Z" end="20990401T000000Z"/></c:comp-filter></c:comp-filter>)"
            // A task without dates counts from its creation on; a repeating one by each of its
            // instances, so the weekly one is in and the one that ended in January is not.
            << QStringList{"Due soon", "Someday", "Weekly"};
        // The range ends before 5 January 2099, the first day of both repeating tasks. Only
        // "Someday", open and without a date, still counts.
        QTest::newRow("before the first instance")
            << R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO">)"
               R"(<c:time-range start="20981201T000000Z" end="20981231T000000Z"/></c:comp-filter></c:comp-filter>)"
            << QStringList{"Someday"};
        QTest::newRow("events")
            << R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VEVENT"/></c:comp-filter>)"
            << QStringList{};
    }
    void reportsSelectTasks() {
        QFETCH(QString, filter);
        QFETCH(QStringList, titles);
        Setup s;
        s.alice.post("/todos/", {{"title", "Done"}, {"category", s.home}, {"completed", true}});
        s.alice.post("/todos/", {{"title", "Due soon"},
                                 {"category", s.home},
                                 {"due_date", "2099-03-10"},
                                 {"due_time", "10:00"},
                                 {"time_zone", "UTC"}});
        s.alice.post("/todos/", {{"title", "Someday"}, {"category", s.home}});
        // Both tasks start at the same moment and differ only in COUNT, so any difference between
        // them in the results comes from the end of the series. The 201 is checked here because a
        // refused rule would otherwise look like a filter that left the task out.
        for (const auto& [title, rule] :
             {std::pair("Weekly", "FREQ=WEEKLY"), std::pair("Twice", "FREQ=WEEKLY;COUNT=2")})
            EXPECT_STATUS(s.alice.post("/todos/", {{"title", title},
                                                   {"category", s.home},
                                                   {"due_date", "2099-01-05"},
                                                   {"due_time", "10:00"},
                                                   {"time_zone", "UTC"},
                                                   {"recurrence", rule}}),
                          201);
        // The titles are read from the calendar data, so the report has to ask for it. The ETag
        // alone would not say which task was found.
        const auto reply = s.dav().report(
            s.listHref(s.home), R"(<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)"
                                R"(<d:prop><d:getetag/><c:calendar-data/></d:prop><c:filter>)" +
                                    filter.toStdString() + "</c:filter></c:calendar-query>");
        EXPECT_STATUS(reply.reply, 207);
        QStringList found;
        for (const auto& response : reply.responses) {
            for (const auto& line : icsLines(
                     response.found.at("urn:ietf:params:xml:ns:caldav calendar-data").text.toStdString())) {
                // "SUMMARY:" has 8 characters, so mid(8) leaves just the title.
                if (line.startsWith("SUMMARY:"))
                    found << line.mid(8);
            }
        }
        found.sort();
        QCOMPARE(found, titles);
    }

    // Asks for one task that exists and one that doesn't. The missing one gets its own 404 inside
    // the 207 reply, so a client with one outdated href still receives the other tasks.
    void multigetAnswersEachHref() {
        Setup s;
        const auto task = s.alice.post("/todos/", {{"title", "Fetched"}, {"category", s.home}}).body;
        const auto href = s.listHref(s.home) + "brenu-" + idOf(task["id"]) + ".ics";
        const auto reply = s.dav().report(
            s.listHref(s.home),
            R"(<c:calendar-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><d:getetag/>)"
            R"(<c:calendar-data/></d:prop><d:href>)" +
                href + "</d:href><d:href>" + s.listHref(s.home) +
                "missing.ics</d:href></c:calendar-multiget>");
        EXPECT_STATUS(reply.reply, 207);
        QCOMPARE(reply.responses.size(), std::size_t(2));
        QVERIFY(reply.response("missing.ics")->status.contains("404"));
        QVERIFY(reply.response(QString::fromStdString(href))
                    ->found.at("urn:ietf:params:xml:ns:caldav calendar-data")
                    .text.contains("SUMMARY:Fetched"));
    }

    void sharedListsFollowTheirAccess() {
        Setup s;
        auto dav = s.dav();
        const auto readOnly = s.listHref(s.reading) + "new.ics";
        // The list is visible to Alice, so she gets 403 and not the 404 that hidden lists give.
        EXPECT_STATUS(dav.put(readOnly, vtodo("new-1", "SUMMARY:Sneaky\r\n")), 403);
        const auto dune = s.bob.get("/todos/?category=" + idOf(s.reading)).body[0];
        const auto duneHref = s.listHref(s.reading) + "brenu-" + idOf(dune["id"]) + ".ics";
        EXPECT_STATUS(dav.get(duneHref), 200);
        EXPECT_STATUS(dav.del(duneHref), 403);
        // Counts the tasks as Bob, the owner. One means that the refused PUT added nothing and the
        // refused DELETE removed nothing.
        QCOMPARE(s.bob.get("/todos/?category=" + idOf(s.reading)).body.size(), std::size_t(1));

        // Alice may write to this list, so the task is stored in Bob's group itself, and he sees
        // it through his own session.
        EXPECT_STATUS(dav.put(s.listHref(s.project) + "plan.ics", vtodo("plan-1", "SUMMARY:Plan\r\n")), 201);
        const auto bobs = s.bob.get("/todos/?category=" + idOf(s.project)).body;
        QCOMPARE(bobs.size(), std::size_t(1));
        QCOMPARE(bobs[0]["title"], json("Plan"));
    }

    void refusedObjects_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("condition");
        // The event is well formed, so the refusal has to name the kind of component and not the
        // data. The conditions matter as much as the status, because all these rows answer 403 and
        // clients tell them apart by this name.
        QTest::newRow("an event")
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20270101T100000Z\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n"
            << "urn:ietf:params:xml:ns:caldav supported-calendar-component";
        QTest::newRow("not iCalendar") << "hello"
                                       << "urn:ietf:params:xml:ns:caldav valid-calendar-data";
        // The two tasks have different UIDs, so they are separate objects, and a resource may hold
        // only one. The same UID twice is accepted when one is an instance of a series, as
        // instancesOfARepeatingTaskAreTaken shows.
        QTest::newRow("two tasks")
            << "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:a\r\nEND:VTODO\r\nBEGIN:VTODO\r\nUID:b\r\n"
               "END:VTODO\r\nEND:VCALENDAR\r\n"
            << "urn:ietf:params:xml:ns:caldav valid-calendar-object-resource";
        QTest::newRow("no UID")
            << "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
            << "urn:ietf:params:xml:ns:caldav valid-calendar-object-resource";
        // The test stores first.ics with the UID "taken" before it sends this body to second.ics.
        // The same UID at two addresses would make one task appear twice in a client.
        QTest::newRow("UID of another resource")
            << QString::fromStdString(vtodo("taken", "SUMMARY:Again\r\n"))
            << "urn:ietf:params:xml:ns:caldav no-uid-conflict";
    }
    void refusedObjects() {
        QFETCH(QString, body);
        QFETCH(QString, condition);
        Setup s;
        auto dav = s.dav();
        EXPECT_STATUS(dav.put(s.listHref(s.home) + "first.ics", vtodo("taken", "SUMMARY:First\r\n")), 201);
        const auto reply = readDav(dav.put(s.listHref(s.home) + "second.ics", body.toStdString()));
        EXPECT_STATUS(reply.reply, 403);
        QCOMPARE(reply.errorConditions, QStringList{condition});
        // Still one task means that a refused object is not stored in part. The one left is
        // first.ics.
        QCOMPARE(s.todosOf(s.home).size(), std::size_t(1));
    }

    void mkcalendarMakesAGroup() {
        Setup s;
        auto dav = s.dav();
        // The client picks this name, and the list has to stay reachable under it, although the
        // app gives the group a number of its own. The PUT and the PROPPATCH below go on using it.
        const auto href = s.homeHref() + "garden-list/";
        const std::string body =
            R"(<c:mkcalendar xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav")"
            R"( xmlns:ical="http://apple.com/ns/ical/"><d:set><d:prop><d:displayname>Garden)"
            R"(</d:displayname><ical:calendar-color>#22AA44FF</ical:calendar-color>)"
            R"(<c:supported-calendar-component-set><c:comp name="VTODO"/>)"
            R"(</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>)";
        EXPECT_STATUS(dav.send("MKCALENDAR", href, body), 201);
        // The address is already in use, so the second request is refused and must not make
        // another group or change the first.
        EXPECT_STATUS(dav.send("MKCALENDAR", href, body), 403);
        const auto groups = s.alice.get("/categories/").body;
        const auto garden =
            std::find_if(groups.begin(), groups.end(), [](const json& g) { return g["name"] == "Garden"; });
        QVERIFY(garden != groups.end());
        // Clients may send a colour with two more digits for opacity. The app keeps six, in lower
        // case, so #22AA44FF becomes #22aa44.
        QCOMPARE((*garden)["color"], json("#22aa44"));
        EXPECT_STATUS(dav.put(href + "seeds.ics", vtodo("seeds", "SUMMARY:Sow seeds\r\n")), 201);
        QCOMPARE(s.todosOf((*garden)["id"])[0]["title"], json("Sow seeds"));

        const auto rename =
            readDav(dav.send("PROPPATCH", href,
                             R"(<d:propertyupdate xmlns:d="DAV:"><d:set><d:prop><d:displayname>Garden beds)"
                             R"(</d:displayname></d:prop></d:set></d:propertyupdate>)"));
        EXPECT_STATUS(rename.reply, 207);
        // A 207 alone doesn't say that the property was changed, as each one has its own status
        // inside the reply. Here the name has to be among those that succeeded, and the app has to
        // show it too.
        QVERIFY(rename.responses.at(0).found.count("DAV: displayname"));
        const auto renamed = s.alice.get("/categories/").body;
        QVERIFY(std::any_of(renamed.begin(), renamed.end(),
                            [](const json& g) { return g["name"] == "Garden beds"; }));

        // A list for events alone can't hold what the app stores, so it is refused when it is
        // created. Otherwise the client would fail later, with each event it sends.
        const std::string events =
            R"(<c:mkcalendar xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:set>)"
            R"(<d:prop><c:supported-calendar-component-set><c:comp name="VEVENT"/>)"
            R"(</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>)";
        EXPECT_STATUS(dav.send("MKCALENDAR", s.homeHref() + "events/", events), 403);
    }

    // A list deleted over CalDAV goes to Recently deleted with its tasks, as a group deleted in the
    // app does; a task moves between the owner's lists; what no route answers is a 405 that says
    // what is allowed.
    void listsAndTasksMoveAndGoAsInTheApp() {
        Setup s;
        auto dav = s.dav();
        const auto office = s.alice.post("/categories/", {{"name", "Office"}}).body["id"];
        EXPECT_STATUS(dav.put(s.listHref(s.home) + "lamp.ics", vtodo("lamp-1", "SUMMARY:Fix the lamp\r\n")),
                      201);

        // Destination is a full URL here, with the server's address in front of the path, so the
        // server has to find the list from the path part.
        const auto moved =
            dav.send("MOVE", s.listHref(s.home) + "lamp.ics", "",
                     {{"Destination", s.server.baseUrl().toStdString() + s.listHref(office) + "lamp.ics"}});
        EXPECT_STATUS(moved, 201);
        // A move must leave one copy: the task is in the new list, and both the app and the old
        // address no longer have it in the old one.
        QCOMPARE(s.todosOf(office).size(), std::size_t(1));
        QVERIFY(s.todosOf(s.home).empty());
        EXPECT_STATUS(dav.get(s.listHref(office) + "lamp.ics"), 200);
        EXPECT_STATUS(dav.get(s.listHref(s.home) + "lamp.ics"), 404);
        // Into a list shared to read only, or to another owner's list, it does not go.
        for (const auto& target : {s.reading, s.project})
            EXPECT_STATUS(dav.send("MOVE", s.listHref(office) + "lamp.ics", "",
                                   {{"Destination", s.listHref(target) + "lamp.ics"}}),
                          403);

        EXPECT_STATUS(dav.del(s.listHref(s.reading)), 403);
        // "ungrouped" stands for the tasks without a category. No group lies behind it that could
        // go to the trash, so it can't be deleted.
        EXPECT_STATUS(dav.del(s.homeHref() + "ungrouped/"), 403);
        EXPECT_STATUS(dav.del(s.listHref(office)), 204);
        EXPECT_STATUS(dav.get(s.listHref(office) + "lamp.ics"), 404);
        const auto trash = s.alice.get("/trash/").body;
        QCOMPARE(trash["categories"].size(), std::size_t(1));
        QCOMPARE(trash["categories"][0]["name"], json("Office"));
        // Restoring the group brings back the task that was deleted with it, so the two have to
        // stay linked while they are in the trash.
        EXPECT_STATUS(s.alice.post("/categories/" + idOf(office) + "/restore/"), 200);
        QCOMPARE(s.todosOf(office)[0]["title"], json("Fix the lamp"));

        const auto mkcol = dav.send("MKCOL", s.listHref(s.home));
        EXPECT_STATUS(mkcol, 405);
        // A 405 has to list the methods that do work in its Allow header, and PROPFIND is one of
        // them for a list.
        QVERIFY(mkcol.header("Allow").find("PROPFIND") != std::string::npos);
        EXPECT_STATUS(dav.send("POST", s.listHref(s.home) + "lamp.ics"), 405);
    }

    // A task sent back exactly as the server gave it is stored as it came: the PUT says its ETag,
    // so the client need not fetch it again. One the server stores in its own way gets none.
    void aPutOfTheStoredFormAnswersItsEtag() {
        Setup s;
        auto dav = s.dav();
        const auto href = s.listHref(s.home) + "plants.ics";
        const auto first = dav.put(href, vtodo("plants-1", "SUMMARY:Water plants\r\n"));
        EXPECT_STATUS(first, 201);
        // The server writes the task in its own form, so the text the client sent is not what a
        // GET returns. An ETag here would make the client believe that it already holds the stored
        // text. Its absence tells it to fetch the task.
        QVERIFY(first.header("ETag").empty());
        const auto stored = dav.get(href);
        // Now the body is exactly what the server gave out, so nothing differs once it is stored.
        // The ETag in the reply and the one from the next GET both stay the same.
        const auto again = dav.put(href, stored.text, {{"If-Match", stored.header("ETag")}});
        EXPECT_STATUS(again, 204);
        QCOMPARE(again.header("ETag"), stored.header("ETag"));
        QCOMPARE(dav.get(href).header("ETag"), stored.header("ETag"));
    }

    void hostileBodiesAreRefused() {
        Setup s;
        auto dav = s.dav();
        // Entities that would grow to gigabytes are neither expanded nor fetched.
        std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE d [<!ENTITY a "aaaaaaaaaa">)";
        // Each entity holds ten references to the one before it. "a" has 10 characters, "b" 100,
        // and "k", ten steps after "a", 10 to the power of 11, about 100 GB from a body of a few
        // hundred bytes.
        for (char c = 'b'; c <= 'k'; ++c) {
            std::string tenOfThePrevious;
            for (int i = 0; i < 10; ++i)
                tenOfThePrevious += std::string("&") + static_cast<char>(c - 1) + ";";
            laughs += std::string("<!ENTITY ") + c + " \"" + tenOfThePrevious + "\">";
        }
        laughs +=
            R"(<!ENTITY x SYSTEM "file:///etc/passwd">]><d:propfind xmlns:d="DAV:"><d:prop><d:displayname>&x;&k;)"
            R"(</d:displayname></d:prop></d:propfind>)";
        const auto reply = dav.send("PROPFIND", s.homeHref(), laughs, {{"Depth", "0"}});
        // The server may refuse the document or answer it without the entities. What counts is
        // that it answers at all and that nothing from the local file, whose lines would contain
        // "root:", shows up in the reply.
        QVERIFY(reply.status == 207 || reply.status == 400);
        QVERIFY(reply.text.find("root:") == std::string::npos);

        // The title alone is 300 * 1024 = 307,200 characters. The 413 says that the body is too
        // large, as distinct from the 403 for a body with the wrong content.
        EXPECT_STATUS(dav.put(s.listHref(s.home) + "big.ics",
                              vtodo("big", "SUMMARY:" + std::string(300 * 1024, 'x') + "\r\n")),
                      413);
        EXPECT_STATUS(dav.send("PROPFIND", s.homeHref(), "<not-xml", {{"Depth", "0"}}), 400);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed, while qWait still has an event
// loop. The moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(CalDav)
#include "tst_caldav.moc"
