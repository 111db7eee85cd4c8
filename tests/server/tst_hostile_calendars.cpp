// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Calendar files made to cost the server: rules that never match or step by the second, and files
// that unroll into more events than anyone keeps. Each is read within bounds or refused whole,
// with a reason.
#include "calendar/ics_reader.h"
#include "server_test_client.h"
#include "storage/date_time.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <string>

namespace {

const IcsWindow kYear2026{secondsOfCivilDate(2026, 1, 1), secondsOfCivilDate(2027, 1, 1)};

std::string calendarOf(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n";
}

std::string vevent(const std::string& uid, const std::string& rule,
                   const std::string& start = "20260105T090000Z") {
    std::string text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nSUMMARY:" + uid + "\r\n";
    if (!rule.empty())
        text += "RRULE:" + rule + "\r\n";
    return text + "END:VEVENT\r\n";
}

} // namespace

class HostileCalendarsTest : public QObject {
    Q_OBJECT

private slots:
    // Rules the iterator could chase for ever (or for minutes inside one step) are not unrolled:
    // the event keeps its first occurrence, and the rest of the file is read as usual.
    void rulesThatCannotBeUnrolledKeepTheirFirstOccurrence_data() {
        QTest::addColumn<QString>("rule");
        QTest::newRow("by the second, 30 February") << "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30";
        QTest::newRow("by the second, any 31st") << "FREQ=SECONDLY;BYMONTHDAY=31";
        QTest::newRow("by the minute, Fridays") << "FREQ=MINUTELY;BYDAY=FR";
        QTest::newRow("yearly, 31 April") << "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31";
        QTest::newRow("daily, day 400") << "FREQ=DAILY;BYYEARDAY=400";
    }
    void rulesThatCannotBeUnrolledKeepTheirFirstOccurrence() {
        QFETCH(QString, rule);
        const std::string text =
            calendarOf(vevent("bomb", rule.toStdString()) + vevent("weekly", "FREQ=WEEKLY;COUNT=3"));
        // Before the bounds, the first row never came back from this call.
        const IcsReadResult result = readIcsEvents(text, kYear2026);
        int bombs = 0;
        int weeklies = 0;
        for (const IcsEvent& e : result.events) {
            bombs += e.summary == "bomb";
            weeklies += e.summary == "weekly";
        }
        QCOMPARE(bombs, 1);
        QCOMPARE(weeklies, 3);
    }

    // Rules that look odd but can match still unroll: the bounds do not catch honest calendars.
    void honestRulesStillUnroll() {
        const std::string text =
            calendarOf(vevent("rent", "FREQ=MONTHLY;BYMONTHDAY=-1") +
                       vevent("leap", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "20240229T090000Z"));
        const IcsReadResult result = readIcsEvents(text, kYear2026);
        int rent = 0;
        for (const IcsEvent& e : result.events)
            rent += e.summary == "rent";
        // DTSTART itself, then the last day of every month.
        QCOMPARE(rent, 13);
    }

    // Past the limits the whole file is refused with a reason, before anything is stored.
    void filesBeyondTheLimitsAreRefused_data() {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ten events of 5,000 hourly occurrences")
            << 10 << "FREQ=HOURLY;COUNT=5000"
            << "more than 20000 events once repeats are counted";
        QTest::newRow("ten thousand and one events") << 10001 << ""
                                                     << "more than 10000 events";
    }
    void filesBeyondTheLimitsAreRefused() {
        QFETCH(int, events);
        QFETCH(QString, rule);
        QFETCH(QString, reason);
        std::string body;
        for (int i = 0; i < events; ++i)
            body += vevent("e" + std::to_string(i), rule.toStdString());
        try {
            readIcsEvents(calendarOf(body), kYear2026);
            QFAIL("the file was read");
        } catch (const IcsError& error) {
            QVERIFY2(std::string(error.what()).find(reason.toStdString()) != std::string::npos, error.what());
        }
    }

    void aSlowFileRunsOutOfTime() {
        IcsLimits limits;
        limits.timeBudget = std::chrono::milliseconds(0);
        const std::string text = calendarOf(vevent("hourly", "FREQ=HOURLY;COUNT=4000"));
        QVERIFY_THROWS_EXCEPTION(IcsError, readIcsEvents(text, kYear2026, limits));
    }

    // The command that imports a file says why it refused one, and leaves the feed as it was.
    void theImportCommandRefusesWithAReason() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QTemporaryDir folder;
        const QString path = folder.filePath("bomb.ics");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        std::string body;
        for (int i = 0; i < 10; ++i)
            body += vevent("e" + std::to_string(i), "FREQ=HOURLY;COUNT=5000");
        file.write(QByteArray::fromStdString(calendarOf(body)));
        file.close();
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        QString output;
        QCOMPARE(server.runCommand({"import-ics", "--user", "ada@example.com", "--feed", "Work",
                                    "--expand-from", "2026-01-01", "--expand-to", "2026-12-31", path},
                                   &output),
                 1);
        QVERIFY2(output.contains(
                     "nothing imported: the file holds more than 20000 events once repeats are counted"),
                 qPrintable(output));
        const auto events = ada.get("/calendar-events/?from=2026-01-01&to=2026-12-31");
        EXPECT_STATUS(events, 200);
        QCOMPARE(events.body["events"], json::array());
    }
};

QTEST_GUILESS_MAIN(HostileCalendarsTest)
#include "tst_hostile_calendars.moc"
