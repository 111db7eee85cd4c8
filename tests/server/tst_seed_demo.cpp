// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The demo account: what the first start creates, and that later starts leave it alone.
#include "server_test_client.h"

#include <QDate>
#include <QtTest>

namespace {

const QStringList kDemoArgs{"--seed-demo", "--demo-email", "demo@example.com", "--demo-password",
                            "demo-pass-1"};

// Both sides of the wire use this form: 4 March 2024 becomes 2024-03-04, which goes into the from
// and to parameters of the calendar request.
std::string isoDate(const QDate& date) {
    return date.toString(Qt::ISODate).toStdString();
}

} // namespace

class SeedDemoTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesALivedInAccount() {
        TestServer server(kDemoArgs);
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession demo(server);
        // The password comes from the setting, not from the built-in default.
        QCOMPARE(demo.signIn("demo@example.com", "brenu-demo").status / 100, 4);
        auto signIn = demo.signIn("demo@example.com", "demo-pass-1");
        EXPECT_STATUS(signIn, 200);
        QCOMPARE(demo.user["name"], json("Demo User"));
        QCOMPARE(demo.user["username"], json("demo"));

        auto groups = demo.get("/categories/");
        EXPECT_STATUS(groups, 200);
        QVERIFY(groups.body.size() >= 4);
        int subGroups = 0;
        // A sub-group is one whose parent holds an integer. The const operator[] of the json
        // library needs the key to exist, so a group without a parent must still carry the field.
        for (const json& group : groups.body)
            subGroups += group["parent"].is_number_integer() ? 1 : 0;
        QVERIFY(subGroups >= 1);

        auto todos = demo.get("/todos/");
        EXPECT_STATUS(todos, 200);
        QVERIFY2(todos.body.size() >= 25, describe(todos).constData());
        const QDate today = QDate::currentDate();
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday steps back 1 - 3 = -2
        // days and a Sunday 1 - 7 = -6. Sunday therefore belongs to the week that is ending.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        int withReminders = 0, withTime = 0, withEstimate = 0, withNotes = 0, completed = 0, undated = 0,
            autoComplete = 0, inTheseTwoWeeks = 0;
        std::set<int> priorities;
        std::string attachmentUrl;
        for (const json& todo : todos.body) {
            withReminders += todo["reminders"].empty() ? 0 : 1;
            withTime += todo["due_time"].is_string() ? 1 : 0;
            withEstimate += todo["estimated_minutes"].is_number_integer() ? 1 : 0;
            withNotes += todo["notes"].get<std::string>().empty() ? 0 : 1;
            completed += todo["completed"].get<bool>() ? 1 : 0;
            autoComplete += todo["auto_complete"].get<bool>() ? 1 : 0;
            priorities.insert(todo["priority"].get<int>());
            if (!todo["due_date"].is_string()) {
                ++undated;
            } else {
                const QDate due = QDate::fromString(QString::fromStdString(todo["due_date"]), Qt::ISODate);
                // The window is half open and 14 days long: with Monday on 4 March, 17 March still
                // counts and 18 March does not.
                inTheseTwoWeeks += (due >= monday && due < monday.addDays(14)) ? 1 : 0;
            }
            if (!todo["attachments"].empty())
                attachmentUrl = todo["attachments"][0]["url"].get<std::string>();
        }
        QVERIFY(withReminders >= 3);
        QVERIFY(withTime >= 10);
        QVERIFY(withEstimate >= 10);
        QVERIFY(withNotes >= 3);
        QVERIFY(completed >= 2);
        QVERIFY(undated >= 2);
        QVERIFY(autoComplete >= 1);
        QVERIFY(inTheseTwoWeeks >= 20);

        // Something is under way whenever the demo is first opened, so the timeline's banner has a
        // running task to show.
        const QDateTime now = QDateTime::currentDateTime();
        int running = 0;
        for (const json& todo : todos.body) {
            if (!todo["due_time"].is_string() || !todo["estimated_minutes"].is_number_integer() ||
                todo["completed"].get<bool>())
                continue;
            // left(5) drops any seconds, so 14:30:00 is read as 14:30 and fits the HH:mm pattern.
            // The result is in local time, like now.
            const QDateTime due(
                QDate::fromString(QString::fromStdString(todo["due_date"]), Qt::ISODate),
                QTime::fromString(QString::fromStdString(todo["due_time"]).left(5), u"HH:mm"));
            // The due time is the end of the work, not its start: due at 14:30 with 45 minutes
            // estimated gives -60 * 45 = -2700 seconds, so a start at 13:45.
            const QDateTime start = due.addSecs(-60 * todo["estimated_minutes"].get<qint64>());
            running += (start <= now && now < due) ? 1 : 0;
        }
        QVERIFY2(running >= 1, describe(todos).constData());
        // An exact match: each of the three priorities must occur, and no other value may.
        QCOMPARE(priorities, (std::set<int>{1, 2, 3}));

        QVERIFY(!attachmentUrl.empty());
        httplib::Client files(server.host().toStdString(), server.port());
        auto file = files.Get(attachmentUrl.substr(server.baseUrl().size()).c_str(),
                              {{"Authorization", "Bearer " + demo.access}});
        // The result is empty when the request got no answer. This check leaves the test before
        // the lines below dereference it.
        QVERIFY(file);
        QCOMPARE(file->status, 200);
        QVERIFY(!file->body.empty());

        // The calendar is dated around the current week, whenever the seed runs.
        auto events =
            demo.get("/calendar-events/?from=" + isoDate(monday) + "&to=" + isoDate(monday.addDays(13)));
        EXPECT_STATUS(events, 200);
        int weeklyMeetings = 0, allDay = 0, multiDay = 0;
        for (const json& event : events.body["events"]) {
            weeklyMeetings += event["summary"] == "Team sync" ? 1 : 0;
            if (event["all_day"].get<bool>()) {
                ++allDay;
                const QDateTime start =
                    QDateTime::fromString(QString::fromStdString(event["starts_at"]), Qt::ISODate);
                const QDateTime end =
                    QDateTime::fromString(QString::fromStdString(event["ends_at"]), Qt::ISODate);
                // daysTo() counts date changes: an event from 4 March to 5 March gives 1 and is
                // not counted, one that ends on 6 March gives 2 and is.
                multiDay += start.daysTo(end) > 1 ? 1 : 0;
            }
        }
        QVERIFY(weeklyMeetings >= 1);
        QVERIFY(allDay >= 2);
        QVERIFY(multiDay >= 1);
    }

    void demoPasswordFromTheEnvironment() {
        // Set before the server is constructed, so that it is there at start-up. It is removed
        // before the first check, because a failed check returns at once and would leave it set
        // for the tests that follow.
        qputenv("BRENU_DEMO_PASSWORD", "from-the-environment");
        TestServer server({"--seed-demo", "--demo-email", "env@example.com"});
        qunsetenv("BRENU_DEMO_PASSWORD");
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession demo(server);
        // Integer division keeps the first digit, so 401 and 429 both give 4 and any client error
        // passes as a refusal.
        QCOMPARE(demo.signIn("env@example.com", "brenu-demo").status / 100, 4);
        EXPECT_STATUS(demo.signIn("env@example.com", "from-the-environment"), 200);
    }

    void laterStartsKeepTheAccountAsTheUserLeftIt() {
        TestServer server(kDemoArgs);
        ApiSession demo(server);
        EXPECT_STATUS(demo.signIn("demo@example.com", "demo-pass-1"), 200);
        const auto before = demo.get("/todos/").body;
        const auto firstId = before[0]["id"].get<std::int64_t>();
        EXPECT_STATUS(demo.del("/todos/" + std::to_string(firstId) + "/"), 204);

        QVERIFY(server.restart());
        ApiSession again(server);
        EXPECT_STATUS(again.signIn("demo@example.com", "demo-pass-1"), 200);
        const auto after = again.get("/todos/").body;
        QCOMPARE(after.size(), before.size() - 1);
        for (const json& todo : after)
            QVERIFY(todo["id"] != firstId);
        const auto groups = again.get("/categories/").body;
        std::set<std::string> names;
        for (const json& group : groups)
            QVERIFY2(names.insert(group["name"].get<std::string>()).second, "a group was created twice");
        const QDate today = QDate::currentDate();
        const auto events =
            again.get("/calendar-events/?from=" + isoDate(today) + "&to=" + isoDate(today.addDays(6)));
        std::set<std::string> starts;
        // The key joins start and summary, so a meeting may recur on other days, but the same
        // meeting at the same moment fails the insert.
        for (const json& event : events.body["events"])
            QVERIFY2(
                starts.insert(event["starts_at"].get<std::string>() + event["summary"].get<std::string>())
                    .second,
                "an event was imported twice");
    }
};

// Supplies a main() that needs no display. The moc include below is required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SeedDemoTest)
#include "tst_seed_demo.moc"
