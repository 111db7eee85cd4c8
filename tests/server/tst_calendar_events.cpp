// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The events endpoint over imported calendar files: overlap, zones, all-day, recurrence, refusals.
#include "server_test_client.h"

#include <QtTest>

namespace {

// Runs the server's import-ics command on calendar files from the test data folder, then asks the
// HTTP endpoint for date ranges and compares the JSON it returns. One server and one signed-up
// session, filled with three feeds before the first test, are shared by the read-only tests. The
// test that imports a feed a second time starts a server of its own, so the shared feeds stay as
// the others expect them. The helpers run an import, list the titles of a reply in reply order,
// and find one event by title.
QString dataFile(const QString& name) {
    return TestServer::testDataDir() + "/" + name;
}

// Imports over a fixed window so that the recurring test file expands the same on any day.
int importFeed(const TestServer& server, const QString& email, const QString& feed, const QString& file,
               const QStringList& extra = {}) {
    // The command's output is shown only when the import fails, so a failing test says why. The
    // tests that expect a refusal print this warning too.
    QString output;
    const int code =
        server.runCommand(QStringList{"import-ics", "--user", email, "--feed", feed, "--expand-from",
                                      "2026-01-01", "--expand-to", "2026-12-31"} +
                              extra + QStringList{dataFile(file)},
                          &output);
    if (code != 0)
        qWarning("import-ics said: %s", qPrintable(output));
    return code;
}

// Keeps the order of the reply, so a comparison against the result checks the sorting as well as
// the contents.
QStringList summaries(const Reply& reply) {
    QStringList result;
    for (const json& event : reply.body["events"])
        result << QString::fromStdString(event["summary"].get<std::string>());
    return result;
}

// Gives the first event with this title, or null when there is none. The pointer leads into the
// reply's own body, so the reply must outlive it.
const json* eventNamed(const Reply& reply, const std::string& summary) {
    for (const json& event : reply.body["events"]) {
        if (event["summary"] == summary)
            return &event;
    }
    return nullptr;
}

} // namespace

class CalendarEventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Declared after the server it talks to, so it is destroyed first.
    std::unique_ptr<ApiSession> m_ada;

private slots:
    // Qt Test runs this once before the other slots. The feed names and the colour given here are
    // what later tests filter on and compare with.
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
        m_ada = std::make_unique<ApiSession>(*m_server);
        EXPECT_STATUS(m_ada->signUp("ada@example.com", "ada"), 201);
        QCOMPARE(importFeed(*m_server, "ada@example.com", "Edges", "calendar_boundaries.ics"), 0);
        QCOMPARE(importFeed(*m_server, "ada@example.com", "Work", "calendar_single_events.ics",
                            {"--colour", "#0ea5e9"}),
                 0);
        QCOMPARE(importFeed(*m_server, "ada@example.com", "Team", "calendar_recurring.ics"), 0);
    }

    // Both dates of a query count as whole days. For 10 to 11 March the range runs up to midnight
    // at the start of the 12th: an event starting at that moment is left out, and so is one ending
    // exactly where the 10th begins. The single-day rows on either side show that those two events
    // do turn up on their own days.
    void overlap_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two days") << "2026-03-10"
                                  << "2026-03-11"
                                  << QStringList{"Spans the range", "Crosses range start",
                                                 "Last minute of range"};
        QTest::newRow("one day after")
            << "2026-03-12"
            << "2026-03-12" << QStringList{"Spans the range", "Starts at range end"};
        QTest::newRow("one day before")
            << "2026-03-09"
            << "2026-03-09"
            << QStringList{"Spans the range", "Day before", "Ends at range start", "Crosses range start"};
        QTest::newRow("nothing that far back") << "2025-01-01"
                                               << "2025-01-31" << QStringList{};
    }
    void overlap() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto reply = m_ada->get("/calendar-events/?from=" + from.toStdString() + "&to=" + to.toStdString());
        EXPECT_STATUS(reply, 200);
        QStringList found;
        for (const QString& summary : summaries(reply)) {
            // The Work feed has events on these days too, such as "Call with Ada" on the 10th.
            // Keeping just the titles of the boundary file lets the expected lists ignore them.
            if (QStringList{"Spans the range", "Day before", "Ends at range start", "Crosses range start",
                            "Last minute of range", "Starts at range end"}
                    .contains(summary))
                found << summary;
        }
        QTEST(found, "expected");
    }

    // Zoned events are instants with "Z"; all-day and floating events are wall time without a zone.
    void wireForms_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("endsAt");
        QTest::addColumn<bool>("allDay");
        QTest::newRow("utc") << "Call with Ada"
                             << "2026-03-10T14:00:00Z"
                             << "2026-03-10T15:00:00Z" << false;
        // Berlin is still at UTC+1 on 11 March, so 08:00Z is 09:00 on the clock there.
        QTest::newRow("berlin") << "Design review"
                                << "2026-03-11T08:00:00Z"
                                << "2026-03-11T09:30:00Z" << false;
        // The end of an all-day event is exclusive: a holiday on the 12th ends at midnight of the
        // 13th, and 16 to 19 March in the next row is three days.
        QTest::newRow("all-day") << "Company holiday"
                                 << "2026-03-12T00:00:00"
                                 << "2026-03-13T00:00:00" << true;
        QTest::newRow("multi-day") << "Team offsite"
                                   << "2026-03-16T00:00:00"
                                   << "2026-03-19T00:00:00" << true;
        QTest::newRow("floating") << "Morning run"
                                  << "2026-03-13T07:00:00"
                                  << "2026-03-13T07:45:00" << false;
    }
    void wireForms() {
        QFETCH(QString, summary);
        auto reply = m_ada->get("/calendar-events/?from=2026-03-10&to=2026-03-20");
        EXPECT_STATUS(reply, 200);
        const json* event = eventNamed(reply, summary.toStdString());
        // A failed check returns from the slot, so the lines below never follow a null pointer.
        QVERIFY2(event, qPrintable(summary));
        QTEST(QString::fromStdString((*event)["starts_at"].get<std::string>()), "startsAt");
        QTEST(QString::fromStdString((*event)["ends_at"].get<std::string>()), "endsAt");
        QTEST((*event)["all_day"].get<bool>(), "allDay");
        QVERIFY((*event)["id"].is_number_integer());
        QCOMPARE((*event)["feed_name"], json("Work"));
        QCOMPARE((*event)["colour"], json("#0ea5e9"));
    }

    void locationIsSentWhenKnown() {
        auto reply = m_ada->get("/calendar-events/?from=2026-03-10&to=2026-03-10");
        QCOMPARE((*eventNamed(reply, "Call with Ada"))["location"], json("Room 4, second floor"));
        // An event without a location answers with null, not with an empty string.
        QVERIFY((*eventNamed(reply, "Crosses range start"))["location"].is_null());
    }

    // Weekly Monday stand-up across the end of summer time, with one date excluded, one moved and
    // one cancelled.
    void recurringEventIsExpanded() {
        auto reply = m_ada->get("/calendar-events/?from=2026-10-01&to=2026-11-30");
        EXPECT_STATUS(reply, 200);
        QStringList starts;
        for (const json& event : reply.body["events"]) {
            // Filtering by feed and not by title keeps the moved occurrence in the list, since it
            // has a title of its own.
            if (event["feed_name"] == "Team")
                starts << QString::fromStdString(event["starts_at"].get<std::string>());
        }
        // Summer time ends on 25 October 2026, so a stand-up at 09:15 Berlin time goes from 07:15Z
        // on the 12th to 08:15Z on the 26th. Monday the 19th must be absent, and 3 November is a
        // Tuesday, the moved occurrence.
        QCOMPARE(starts,
                 QStringList({"2026-10-12T07:15:00Z", "2026-10-26T08:15:00Z", "2026-11-03T13:00:00Z"}));
        QVERIFY(eventNamed(reply, "Stand-up (moved)"));
    }

    // Each row names the query field that must be blamed. When the two dates only fail together,
    // as with a reversed or overlong range, that is "to".
    void badRanges_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        QTest::newRow("no dates") << ""
                                  << "from";
        QTest::newRow("no end") << "?from=2026-03-01"
                                << "to";
        QTest::newRow("not a date") << "?from=yesterday&to=2026-03-01"
                                    << "from";
        // Months need two digits: a date that could still be understood is refused if it is not
        // written in full.
        QTest::newRow("short month") << "?from=2026-3-01&to=2026-03-02"
                                     << "from";
        QTest::newRow("no such day") << "?from=2026-02-01&to=2026-02-30"
                                     << "to";
        QTest::newRow("end before start") << "?from=2026-03-02&to=2026-03-01"
                                          << "to";
        // This range covers 730 days. The row shows that there is a limit, not where it lies.
        QTest::newRow("too long") << "?from=2026-01-01&to=2027-12-31"
                                  << "to";
    }
    void badRanges() {
        QFETCH(QString, query);
        QFETCH(QString, field);
        auto reply = m_ada->get("/calendar-events/" + query.toStdString());
        EXPECT_STATUS(reply, 400);
        QVERIFY2(!fieldSentence(reply, field.toStdString()).empty(), describe(reply).constData());
    }

    void eventsArePrivate() {
        ApiSession grace(*m_server);
        // The same session asks before and after signing up: first it is refused, then it gets an
        // empty list for days on which Ada has events.
        auto anonymous = grace.get("/calendar-events/?from=2026-03-10&to=2026-03-11");
        EXPECT_STATUS(anonymous, 401);
        EXPECT_STATUS(grace.signUp("grace@example.com", "grace"), 201);
        auto reply = grace.get("/calendar-events/?from=2026-03-10&to=2026-03-11");
        EXPECT_STATUS(reply, 200);
        QCOMPARE(reply.body["events"], json::array());
    }

    // A feed imported again holds only the new file's events; other feeds keep theirs.
    void reimportReplacesTheFeed() {
        // A separate server, because replacing a feed on the shared one would take away events
        // other tests look for.
        TestServer server;
        ApiSession linus(server);
        EXPECT_STATUS(linus.signUp("linus@example.com", "linus"), 201);
        QCOMPARE(importFeed(server, "linus@example.com", "Work", "calendar_single_events.ics"), 0);
        QCOMPARE(importFeed(server, "linus@example.com", "Home", "calendar_boundaries.ics"), 0);
        // Comes after the Home import, so that a replacement reaching beyond its own feed would
        // show in the count below.
        QCOMPARE(importFeed(server, "linus@example.com", "Work", "calendar_replacement.ics"), 0);

        auto reply = linus.get("/calendar-events/?from=2026-03-01&to=2026-03-31");
        EXPECT_STATUS(reply, 200);
        QStringList work;
        int home = 0;
        for (const json& event : reply.body["events"]) {
            if (event["feed_name"] == "Work")
                work << QString::fromStdString(event["summary"].get<std::string>());
            else
                ++home;
        }
        QCOMPARE(work, QStringList{"Replacement event"});
        // The six events of the boundary file, the same six titles the overlap test filters on.
        QCOMPARE(home, 6);
    }

    void importRefusesWhatItCannotUse() {
        QCOMPARE(importFeed(*m_server, "nobody@example.com", "Work", "calendar_single_events.ics") == 0,
                 false);
        QCOMPARE(importFeed(*m_server, "ada@example.com", "Work", "no_such_file.ics") == 0, false);
        // The file is good here and the colour is not a hex value, so the colour alone must stop
        // the import.
        QCOMPARE(importFeed(*m_server, "ada@example.com", "Work", "calendar_single_events.ics",
                            {"--colour", "red"}) == 0,
                 false);
        // A mistyped data folder is reported, not created.
        QTemporaryDir scratch;
        // The parent folder exists and this one does not, so finding it afterwards would mean the
        // command had made it.
        const QString typo = scratch.path() + "/typo";
        QProcess process;
        process.start(TestServer::serverPath(), {"import-ics", "--data", typo, "--user", "ada@example.com",
                                                 "--feed", "Work", dataFile("calendar_replacement.ics")});
        // The exit code means something only once the process has ended, so this check comes
        // first.
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY(!QFileInfo::exists(typo));
        // Nothing of the failed imports replaced the feed.
        auto reply = m_ada->get("/calendar-events/?from=2026-03-10&to=2026-03-10");
        // This event comes from the Work feed, which the failed imports for Ada were aimed at.
        QVERIFY(eventNamed(reply, "Call with Ada"));
    }
};

QTEST_GUILESS_MAIN(CalendarEventsTest)
#include "tst_calendar_events.moc"
