// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server_database.h"
#include "server_test_client.h"

#include <QDate>
#include <QTimeZone>

// Repeating tasks over loopback: every tick moves the task to the date a calendar would give,
// reminders keep their wall-clock time, and a tick that arrives twice counts once.
class RepeatingTasks : public QObject {
    Q_OBJECT

    static json repeatingTask(const std::string& rule, const std::string& dueDate, const json& more = {}) {
        json body = {{"title", "Water the plants"}, {"due_date", dueDate}, {"recurrence", rule}};
        if (more.is_object())
            body.update(more);
        return body;
    }

    static std::string isoDate(const QDate& date) { return date.toString(Qt::ISODate).toStdString(); }

    // Today where the tests' tasks live: the server reckons "today" in the task's zone.
    static QDate today() {
        return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Europe/Berlin")).date();
    }

    static QDate mondayOf(const QDate& day) { return day.addDays(1 - day.dayOfWeek()); }

private slots:
    // Ticked before it is due, each tick moves the task to the next date of its rule; "done" means
    // the rule has run out and the tick completed the task for good.
    void ticksFollowTheCalendar_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("firstDue");
        QTest::addColumn<QStringList>("afterEachTick");

        QTest::newRow("last day of the month, through February")
            << "FREQ=MONTHLY;BYMONTHDAY=-1"
            << "2031-01-31" << QStringList{"2031-02-28", "2031-03-31", "2031-04-30"};
        QTest::newRow("last day of the month, leap year")
            << "FREQ=MONTHLY;BYMONTHDAY=-1"
            << "2032-01-31" << QStringList{"2032-02-29", "2032-03-31"};
        QTest::newRow("the 31st skips short months, as RFC 5545 has it")
            << "FREQ=MONTHLY;BYMONTHDAY=31"
            << "2031-01-31" << QStringList{"2031-03-31", "2031-05-31", "2031-07-31"};
        QTest::newRow("the 31st, or the last day of short months")
            << "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"
            << "2031-01-31" << QStringList{"2031-02-28", "2031-03-31", "2031-04-30", "2031-05-31"};
        QTest::newRow("the 30th, or the last day of a leap February")
            << "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"
            << "2032-01-30" << QStringList{"2032-02-29", "2032-03-30"};
        QTest::newRow("daily, on the month's last day")
            << "FREQ=DAILY;BYMONTHDAY=-1"
            << "2031-01-31" << QStringList{"2031-02-28", "2031-03-31", "2031-04-30"};
        QTest::newRow("daily, on the 31st or the last day")
            << "FREQ=DAILY;BYMONTHDAY=31,-1"
            << "2031-10-31" << QStringList{"2031-11-30", "2031-12-31", "2032-01-31", "2032-02-29"};
        QTest::newRow("second Monday") << "FREQ=MONTHLY;BYDAY=2MO"
                                       << "2031-01-13" << QStringList{"2031-02-10", "2031-03-10"};
        QTest::newRow("last Friday") << "FREQ=MONTHLY;BYDAY=-1FR"
                                     << "2031-01-31" << QStringList{"2031-02-28", "2031-03-28"};
        QTest::newRow("every 2 weeks on Mon, Thu")
            << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH"
            << "2031-01-06" << QStringList{"2031-01-09", "2031-01-20", "2031-01-23"};
        QTest::newRow("every weekday over a weekend")
            << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"
            << "2031-01-03" << QStringList{"2031-01-06", "2031-01-07"};
        QTest::newRow("COUNT runs out") << "FREQ=DAILY;COUNT=3"
                                        << "2031-05-01" << QStringList{"2031-05-02", "2031-05-03", "done"};
        QTest::newRow("UNTIL runs out") << "FREQ=WEEKLY;UNTIL=20310515"
                                        << "2031-05-01" << QStringList{"2031-05-08", "2031-05-15", "done"};
        QTest::newRow("29 February, yearly") << "FREQ=YEARLY"
                                             << "2032-02-29" << QStringList{"2036-02-29"};
        QTest::newRow("every 3 years in March") << "FREQ=YEARLY;INTERVAL=3;BYMONTH=3;BYMONTHDAY=1"
                                                << "2031-03-01" << QStringList{"2034-03-01", "2037-03-01"};
    }
    void ticksFollowTheCalendar() {
        QFETCH(QString, rule);
        QFETCH(QString, firstDue);
        QFETCH(QStringList, afterEachTick);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created = alice.post("/todos/", repeatingTask(rule.toStdString(), firstDue.toStdString(),
                                                                 {{"time_zone", "Europe/Berlin"}}));
        EXPECT_STATUS(created, 201);
        QCOMPARE(created.body["recurrence"], json(rule.toStdString()));
        QCOMPARE(created.body["recurrence_from"], json("due"));
        const std::string path = "/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/";

        for (const QString& expected : afterEachTick) {
            const auto ticked = alice.patch(path, {{"completed", true}});
            EXPECT_STATUS(ticked, 200);
            if (expected == "done") {
                QCOMPARE(ticked.body["completed"], json(true));
            } else {
                QCOMPARE(ticked.body["completed"], json(false));
                QCOMPARE(ticked.body["due_date"], json(expected.toStdString()));
            }
        }
    }

    // Ticked late: from the due date the task skips what is already past; from completion it
    // counts from the day it was done. A completion-mode task ticked on time counts the same way.
    void lateTicks_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("dueInDays"); // relative to today
        QTest::addColumn<QDate>("expected");

        const QDate now = today();
        const QDate thisOrNextMonday = now.dayOfWeek() == 1 ? now : mondayOf(now).addDays(7);
        QTest::newRow("due mode, three weeks late") << "due" << -21 << thisOrNextMonday;
        QTest::newRow("due mode, a day late") << "due" << -1 << thisOrNextMonday;
        QTest::newRow("completion mode, three weeks late")
            << "completion" << -21 << mondayOf(now).addDays(14);
        QTest::newRow("completion mode, early") << "completion" << 5 << mondayOf(now).addDays(14);
    }
    void lateTicks() {
        QFETCH(QString, from);
        QFETCH(int, dueInDays);
        QFETCH(QDate, expected);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const std::string rule = from == "due" ? "FREQ=WEEKLY;BYDAY=MO" : "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO";
        // A Monday, as the rule's own first date would be.
        const QDate due = mondayOf(today().addDays(dueInDays));
        const auto created = alice.post("/todos/", repeatingTask(rule, isoDate(due),
                                                                 {{"recurrence_from", from.toStdString()},
                                                                  {"time_zone", "Europe/Berlin"}}));
        EXPECT_STATUS(created, 201);
        const auto ticked =
            alice.patch("/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/",
                        {{"completed", true}, {"occurrence", isoDate(due)}});
        EXPECT_STATUS(ticked, 200);
        QCOMPARE(ticked.body["completed"], json(false));
        QCOMPARE(ticked.body["due_date"], json(isoDate(expected)));
        QCOMPARE(ticked.body["completions"].size(), 1u);
        QCOMPARE(ticked.body["completions"][0]["occurrence"], json(isoDate(due)));
    }

    // 09:00 stays 09:00 when the clocks change between two occurrences, and a reminder at 08:45
    // stays at 08:45 local time, in both directions and in two zones.
    void wallClockAcrossDaylightSaving_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("nextDue");
        QTest::addColumn<QString>("nextReminder");

        QTest::newRow("Berlin, spring") << "Europe/Berlin"
                                        << "2031-03-24"
                                        << "2031-03-24T07:45:00.000Z"
                                        << "2031-03-31"
                                        << "2031-03-31T06:45:00.000Z";
        QTest::newRow("Berlin, autumn") << "Europe/Berlin"
                                        << "2031-10-20"
                                        << "2031-10-20T06:45:00.000Z"
                                        << "2031-10-27"
                                        << "2031-10-27T07:45:00.000Z";
        QTest::newRow("New York, spring") << "America/New_York"
                                          << "2031-03-03"
                                          << "2031-03-03T13:45:00.000Z"
                                          << "2031-03-10"
                                          << "2031-03-10T12:45:00.000Z";
        QTest::newRow("New York, autumn") << "America/New_York"
                                          << "2031-10-27"
                                          << "2031-10-27T12:45:00.000Z"
                                          << "2031-11-03"
                                          << "2031-11-03T13:45:00.000Z";
    }
    void wallClockAcrossDaylightSaving() {
        QFETCH(QString, zone);
        QFETCH(QString, due);
        QFETCH(QString, reminder);
        QFETCH(QString, nextDue);
        QFETCH(QString, nextReminder);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created =
            alice.post("/todos/", repeatingTask("FREQ=WEEKLY", due.toStdString(),
                                                {{"due_time", "09:00"},
                                                 {"time_zone", zone.toStdString()},
                                                 {"reminder_times", {reminder.toStdString()}}}));
        EXPECT_STATUS(created, 201);
        const auto ticked = alice.patch(
            "/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/", {{"completed", true}});
        EXPECT_STATUS(ticked, 200);
        QCOMPARE(ticked.body["due_date"], json(nextDue.toStdString()));
        QCOMPARE(ticked.body["due_time"], json("09:00"));
        QCOMPARE(ticked.body["time_zone"], json(zone.toStdString()));
        QCOMPARE(ticked.body["reminders"][0]["remind_at"], json(nextReminder.toStdString()));
    }

    // A retry, or a second device that saw the same occurrence, names the occurrence it ticks:
    // only the first tick counts. A tick without one completes whatever is open.
    void aTickCountsOnce() {
        TestServer server;
        ApiSession alice(server);
        ApiSession alicesLaptop(server);
        alice.signUp("alice@example.com", "alice");
        alicesLaptop.signIn("alice", "password1");
        const auto created = alice.post("/todos/", repeatingTask("FREQ=WEEKLY;BYDAY=MO", "2031-01-06"));
        EXPECT_STATUS(created, 201);
        const std::string path = "/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/";
        const json tick = {{"completed", true}, {"occurrence", "2031-01-06"}};

        EXPECT_STATUS(alice.patch(path, tick), 200);
        const auto again = alicesLaptop.patch(path, tick);
        EXPECT_STATUS(again, 200);
        QCOMPARE(again.body["due_date"], json("2031-01-13"));
        QCOMPARE(again.body["completions"].size(), 1u);

        const auto withoutOccurrence = alicesLaptop.patch(path, {{"completed", true}});
        QCOMPARE(withoutOccurrence.body["due_date"], json("2031-01-20"));
        QCOMPARE(withoutOccurrence.body["completions"].size(), 2u);
        QCOMPARE(withoutOccurrence.body["completions"][0]["occurrence"], json("2031-01-13"));
    }

    // Moving the open occurrence alone (a drag in the planner sends only the date) keeps the
    // series where it was; saving the rule with a new date starts the series there.
    void movingOneOccurrenceKeepsTheSeries() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created = alice.post("/todos/", repeatingTask("FREQ=WEEKLY;BYDAY=MO", "2031-01-06"));
        const std::string path = "/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/";

        EXPECT_STATUS(alice.patch(path, {{"due_date", "2031-01-03"}}), 200);
        QCOMPARE(alice.patch(path, {{"completed", true}}).body["due_date"], json("2031-01-13"));

        EXPECT_STATUS(alice.patch(path, {{"due_date", "2031-01-15"}, {"recurrence", "FREQ=WEEKLY"}}), 200);
        QCOMPARE(alice.patch(path, {{"completed", true}}).body["due_date"], json("2031-01-22"));

        // No rule: a tick simply completes the task, and unticking reopens it where it was.
        EXPECT_STATUS(alice.patch(path, {{"recurrence", nullptr}}), 200);
        const auto done = alice.patch(path, {{"completed", true}});
        QCOMPARE(done.body["completed"], json(true));
        QCOMPARE(done.body["due_date"], json("2031-01-22"));
        QCOMPARE(done.body["recurrence"], json(nullptr));
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sentence");

        auto row = [](const char* name, const json& body, const char* field, const char* sentence) {
            QTest::newRow(name) << QByteArray::fromStdString(body.dump()) << field << sentence;
        };
        row("hourly", repeatingTask("FREQ=HOURLY", "2031-01-01"), "recurrence",
            "FREQ must be DAILY, WEEKLY, MONTHLY or YEARLY.");
        row("a part outside the set", repeatingTask("FREQ=YEARLY;BYWEEKNO=20", "2031-01-01"), "recurrence",
            "A repeat rule cannot use BYWEEKNO.");
        row("BYSETPOS beyond the month's end",
            repeatingTask("FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1", "2031-01-01"), "recurrence",
            "BYSETPOS is taken only as BYSETPOS=-1 in a monthly rule with BYMONTHDAY=28,29 (or up to 30 or "
            "31): "
            "that day, or the month's last day when it has fewer.");
        row("a weekly rule on days of the month", repeatingTask("FREQ=WEEKLY;BYMONTHDAY=1", "2031-01-01"),
            "recurrence", "A weekly rule cannot use BYMONTHDAY.");
        row("a numbered weekday in a weekly rule", repeatingTask("FREQ=WEEKLY;BYDAY=2TU", "2031-01-01"),
            "recurrence", "BYDAY takes a number (such as 2TU) only in a monthly or yearly rule.");
        row("no FREQ", repeatingTask("BYDAY=MO", "2031-01-01"), "recurrence",
            "Say how often the task repeats with FREQ.");
        row("day 32", repeatingTask("FREQ=MONTHLY;BYMONTHDAY=32", "2031-01-01"), "recurrence",
            "BYMONTHDAY takes days from 1 to 31 or -31 to -1.");
        row("a day that never comes", repeatingTask("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "2031-01-01"),
            "recurrence", "This repeat rule never falls on a real day.");
        row("COUNT and UNTIL", repeatingTask("FREQ=DAILY;COUNT=2;UNTIL=20310301", "2031-01-01"), "recurrence",
            "End the repeat rule with COUNT or UNTIL, not both.");
        row("bad weekday", repeatingTask("FREQ=WEEKLY;BYDAY=XX", "2031-01-01"), "recurrence",
            "BYDAY takes days such as MO, 2TU or -1FR.");
        row("no due date", json{{"title", "Someday"}, {"recurrence", "FREQ=DAILY"}}, "recurrence",
            "Give a repeating task a due date to repeat from.");
        row("zone outside the database",
            repeatingTask("FREQ=DAILY", "2031-01-01", {{"time_zone", "../../etc/passwd"}}), "time_zone",
            "Give the time zone as a name such as Europe/Berlin.");
        row("unknown mode", repeatingTask("FREQ=DAILY", "2031-01-01", {{"recurrence_from", "later"}}),
            "recurrence_from", "Repeat from \"due\" or \"completion\".");
    }
    void refusals() {
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        QFETCH(QString, sentence);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto refused = alice.post("/todos/", json::parse(body.toStdString()));
        EXPECT_STATUS(refused, 400);
        QCOMPARE(QString::fromStdString(fieldSentence(refused, field.toStdString())), sentence);
        QCOMPARE(alice.get("/todos/").body.size(), 0u);
    }

    // What comes after the open occurrence, for the planner: thirteen weeks of it, and no more than
    // COUNT leaves.
    void laterOccurrences_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("later");

        QTest::newRow("weekly") << "FREQ=WEEKLY;INTERVAL=4"
                                << "due" << QStringList{"2031-02-03", "2031-03-03", "2031-03-31"};
        QTest::newRow("COUNT leaves two") << "FREQ=WEEKLY;COUNT=3"
                                          << "due" << QStringList{"2031-01-13", "2031-01-20"};
        QTest::newRow("COUNT from completion") << "FREQ=WEEKLY;COUNT=2"
                                               << "completion" << QStringList{"2031-01-13"};
        QTest::newRow("the 31st or the last day of the month")
            << "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"
            << "due" << QStringList{"2031-01-31", "2031-02-28", "2031-03-31"};
        QTest::newRow("the 31st") << "FREQ=MONTHLY;BYMONTHDAY=31"
                                  << "due" << QStringList{"2031-01-31", "2031-03-31"};
    }
    void laterOccurrences() {
        QFETCH(QString, rule);
        QFETCH(QString, from);
        QFETCH(QStringList, later);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created = alice.post("/todos/", repeatingTask(rule.toStdString(), "2031-01-06",
                                                                 {{"recurrence_from", from.toStdString()}}));
        EXPECT_STATUS(created, 201);
        QStringList dates;
        for (const auto& date : created.body["later_occurrences"])
            dates << QString::fromStdString(date.get<std::string>());
        QCOMPARE(dates, later);
        QCOMPARE(alice.post("/todos/", {{"title", "once"}}).body["later_occurrences"], json::array());
    }

    // A monthly rule on the 29th, 30th or 31st that an older server stored (which then moved short
    // months to their last day) is rewritten to the form that says so, so that its dates stay what
    // its users saw and every calendar client reads it alike.
    void aMonthEndRuleStoredBeforeKeepsItsDates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("on the 31st") << "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=5"
                                     << "2031-01-31"
                                     << "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1;COUNT=5";
        QTest::newRow("on the start's 30th") << "FREQ=MONTHLY;INTERVAL=1"
                                             << "2031-01-30"
                                             << "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;BYSETPOS=-1";
        QTest::newRow("on the 15th, untouched") << "FREQ=MONTHLY;BYMONTHDAY=15"
                                                << "2031-01-15"
                                                << "FREQ=MONTHLY;BYMONTHDAY=15";
        QTest::newRow("the last Friday, untouched") << "FREQ=MONTHLY;BYDAY=-1FR"
                                                    << "2031-01-31"
                                                    << "FREQ=MONTHLY;BYDAY=-1FR";
    }
    void aMonthEndRuleStoredBeforeKeepsItsDates() {
        QFETCH(QString, stored);
        QFETCH(QString, due);
        QFETCH(QString, rewritten);
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created = alice.post("/todos/", repeatingTask("FREQ=DAILY", due.toStdString()));
        const auto id = std::to_string(created.body["id"].get<std::int64_t>());
        // As the older server left it: its rule, and no record of the rewrite.
        execOnServerDatabase(server,
                             "UPDATE todos SET recurrence = '" + stored.toStdString() + "' WHERE id = " + id);
        execOnServerDatabase(server, "DELETE FROM schema_migrations WHERE name LIKE '%month_end_rules%'");
        QVERIFY(server.restart());
        ApiSession again(server);
        again.signIn("alice");
        const auto after = again.get("/todos/" + id + "/");
        QCOMPARE(after.body["recurrence"], json(rewritten.toStdString()));
    }

    // Clearing the date of a repeating task would leave the rule nothing to count from.
    void theDateStaysWhileTheRuleDoes() {
        TestServer server;
        ApiSession alice(server);
        alice.signUp("alice@example.com", "alice");
        const auto created = alice.post("/todos/", repeatingTask("FREQ=DAILY", "2031-01-01"));
        const std::string path = "/todos/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/";
        EXPECT_STATUS(alice.patch(path, {{"due_date", nullptr}}), 400);
        QCOMPARE(alice.get(path).body["due_date"], json("2031-01-01"));
        EXPECT_STATUS(alice.patch(path, {{"due_date", nullptr}, {"recurrence", nullptr}}), 200);
    }
};

QTEST_GUILESS_MAIN(RepeatingTasks)
#include "tst_repeating_tasks.moc"
