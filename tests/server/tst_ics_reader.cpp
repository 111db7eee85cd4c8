// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calendar file reader on its own: zones, all-day and floating events, recurrence.
#include "calendar/ics_reader.h"
#include "test_server.h"

#include <QFile>
#include <QtTest>

namespace {

// Opens without text mode, so the bytes and line ends reach the reader just as they are stored.
// qFatal ends the whole run when a file is missing, so no test goes on with text that was never
// read.
std::string readTestFile(const QString& name) {
    QFile file(TestServer::testDataDir() + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", qPrintable(name));
    return file.readAll().toStdString();
}

// The end is the first second after the year. openEndedRuleStopsAtTheWindow shows that an event
// starting exactly at a window's end is left out.
const IcsWindow kYear2026{secondsOfCivilDate(2026, 1, 1), secondsOfCivilDate(2027, 1, 1)};

// The result points into the caller's vector, so the IcsReadResult must be a named variable that
// outlives it. The first match wins, and nullptr means no event has that summary.
const IcsEvent* findBySummary(const std::vector<IcsEvent>& events, const std::string& summary) {
    for (const IcsEvent& event : events) {
        if (event.summary == summary)
            return &event;
    }
    return nullptr;
}

// The event decides the form: one pinned to a zone prints as UTC with a Z, while an all-day or
// floating one prints its wall time with no suffix. A wrong pin therefore fails the text
// comparison even when the seconds are right.
std::string wire(std::int64_t seconds, const IcsEvent& event) {
    return formatEventTime(seconds, event.pinnedToZone());
}

} // namespace

// QTest runs each private slot as a test and takes the rows for singleEvents from
// singleEvents_data. The reader is called directly on text, so no server starts; TestServer only
// gives the folder of the test files.
class IcsReaderTest : public QObject {
    Q_OBJECT
private slots:
    void singleEvents_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("zone");

        QTest::newRow("utc") << "Call with Ada"
                             << "2026-03-10T14:00:00Z"
                             << "2026-03-10T15:00:00Z" << false << "UTC";
        // The file's own VTIMEZONE: 09:00 in Berlin in March is 08:00 UTC.
        QTest::newRow("tzid with vtimezone") << "Design review"
                                             << "2026-03-11T08:00:00Z"
                                             << "2026-03-11T09:30:00Z" << false << "Europe/Berlin";
        // The end of an all-day event is exclusive: a holiday on 12 March alone ends at midnight
        // on the 13th.
        QTest::newRow("all-day") << "Company holiday"
                                 << "2026-03-12T00:00:00"
                                 << "2026-03-13T00:00:00" << true << "";
        // Three days, the 16th to the 18th, because the end on the 19th is not part of the event.
        QTest::newRow("multi-day") << "Team offsite"
                                   << "2026-03-16T00:00:00"
                                   << "2026-03-19T00:00:00" << true << "";
        // No zone at all: the same wall time wherever the viewer is; DURATION gives the end.
        QTest::newRow("floating") << "Morning run"
                                  << "2026-03-13T07:00:00"
                                  << "2026-03-13T07:45:00" << false << "";
        // A zone the system does not know, defined only by the file (+05:30 all year).
        QTest::newRow("custom vtimezone") << ""
                                          << "2026-03-20T04:30:00Z"
                                          << "2026-03-20T05:30:00Z" << false << "Office Time";
    }
    void singleEvents() {
        QFETCH(QString, summary);
        const IcsReadResult result = readIcsEvents(readTestFile("calendar_single_events.ics"), kYear2026);
        const IcsEvent* event = findBySummary(result.events, summary.toStdString());
        // Leaves the test here when nothing matches, before the pointer is used below.
        QVERIFY2(event, qPrintable(summary));
        // QTEST compares with the current row's column of that name, so these names must match the
        // ones added in singleEvents_data.
        QTEST(QString::fromStdString(wire(event->start, *event)), "start");
        QTEST(QString::fromStdString(wire(event->end, *event)), "end");
        QTEST(event->allDay, "allDay");
        QTEST(QString::fromStdString(event->timeZone), "zone");
    }

    void singleEventsKeepTextAndDropCancelled() {
        const IcsReadResult result = readIcsEvents(readTestFile("calendar_single_events.ics"), kYear2026);
        QCOMPARE(result.events.size(), std::size_t(6));
        // A cancelled event is dropped without being counted here; the count is for entries the
        // reader cannot use, such as the one without a start in brokenTextIsRepairedNotRefused.
        QCOMPARE(result.skipped, 0);
        QVERIFY(!findBySummary(result.events, "Cancelled lunch"));
        QCOMPARE(findBySummary(result.events, "Call with Ada")->location,
                 std::string("Room 4, second floor"));
    }

    // Weekly on Mondays 09:15 Berlin from Oct 12 to Nov 9: Oct 19 is excluded, Nov 2 is moved to
    // Tuesday 14:00 and Nov 9 is cancelled. Berlin leaves summer time on Oct 25, so the UTC hour
    // of the wall-clock 09:15 moves from 07:15 to 08:15.
    void recurringWithExceptions() {
        const IcsReadResult result = readIcsEvents(readTestFile("calendar_recurring.ics"), kYear2026);
        QStringList starts;
        QStringList summaries;
        for (const IcsEvent& event : result.events) {
            starts << QString::fromStdString(wire(event.start, event));
            summaries << QString::fromStdString(event.summary);
            // The moved occurrence brings its own length as well as its own time: 30 minutes
            // instead of the series' 15.
            const std::int64_t minutes = event.summary == "Stand-up (moved)" ? 30 : 15;
            QCOMPARE(event.end - event.start, minutes * 60);
        }
        // Nothing is sorted first, so the reader's order is checked too. The moved occurrence
        // replaces the one on Nov 2: 14:00 in Berlin, by then at +01:00, is 13:00 UTC.
        QCOMPARE(starts,
                 QStringList({"2026-10-12T07:15:00Z", "2026-10-26T08:15:00Z", "2026-11-03T13:00:00Z"}));
        QCOMPARE(summaries, QStringList({"Stand-up", "Stand-up", "Stand-up (moved)"}));
    }

    // The rule has neither COUNT nor UNTIL and starts six years before the window, so only the
    // window bounds the expansion, at both ends.
    void openEndedRuleStopsAtTheWindow() {
        const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART;VALUE=DATE:20200101\r\n"
                                 "RRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const IcsWindow march{secondsOfCivilDate(2026, 3, 1), secondsOfCivilDate(2026, 4, 1)};
        const IcsReadResult result = readIcsEvents(text, march);
        // One event for each day of March; an inclusive end would add 1 April and give 32.
        QCOMPARE(result.events.size(), std::size_t(31));
        QCOMPARE(result.events.front().start, secondsOfCivilDate(2026, 3, 1));
        QCOMPARE(result.events.back().start, secondsOfCivilDate(2026, 3, 31));
        QVERIFY(result.events.front().allDay);
    }

    void brokenTextIsRepairedNotRefused() {
        // A summary with a byte that is not UTF-8 must not break the JSON answers later.
        const std::string text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
            "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260301T100000Z\r\nSUMMARY:Caf\xE9\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:y\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const IcsReadResult result = readIcsEvents(text, kYear2026);
        QCOMPARE(result.events.size(), std::size_t(1));
        // The lone byte E9 becomes U+FFFD, which is EF BF BD in UTF-8, and the rest of the summary
        // stays.
        QCOMPARE(result.events.front().summary, std::string("Caf\xEF\xBF\xBD"));
        // With neither DTEND nor DURATION, an event that starts at a time of day has no length.
        QCOMPARE(result.events.front().end, result.events.front().start);
        // The entry without DTSTART is counted and left out, and the one beside it is still read.
        QCOMPARE(result.skipped, 1);
    }

    // A TZID is only ever a name in the zone database, never a way to open another file.
    void zoneNamesDoNotLeaveTheZoneDatabase() {
        const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Tokyo\r\n"
                                 "DTSTART;TZID=Asia/Tokyo:20261005T100000\r\nEND:VEVENT\r\n"
                                 "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Climbing\r\n"
                                 "DTSTART;TZID=../../../../usr/share/zoneinfo/Asia/Tokyo:20261005T100000\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const IcsReadResult result = readIcsEvents(text, kYear2026);
        const IcsEvent* tokyo = findBySummary(result.events, "Tokyo");
        const IcsEvent* climbing = findBySummary(result.events, "Climbing");
        QVERIFY(tokyo && climbing);
        // Tokyo is nine hours ahead of UTC, so 10:00 there is 01:00Z.
        QCOMPARE(wire(tokyo->start, *tokyo), std::string("2026-10-05T01:00:00Z"));
        // The event is kept with its wall time, but its zone is ignored. Had the path been
        // followed to the Tokyo file, the result would be 01:00Z as above.
        QVERIFY(climbing->floating);
        QCOMPARE(wire(climbing->start, *climbing), std::string("2026-10-05T10:00:00"));
    }

    // One bad event is only skipped, but text with no calendar in it throws, so a caller can tell
    // it from a calendar without events.
    void textThatIsNoCalendarIsRefused() {
        QVERIFY_THROWS_EXCEPTION(IcsError, readIcsEvents("just some words", kYear2026));
        QVERIFY_THROWS_EXCEPTION(IcsError, readIcsEvents("", kYear2026));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(IcsReaderTest)
#include "tst_ics_reader.moc"
