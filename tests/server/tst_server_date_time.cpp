// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/date_time.h"

#include <QtTest>

// The text forms of dates, clock times and moments that the server accepts and answers with.
class ServerDateTime : public QObject {
    Q_OBJECT
private slots:
    // The accepted form is exactly YYYY-MM-DD naming a day that exists. The refused rows break
    // either the calendar or the form.
    void calendarDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << "2026-12-15" << true;
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("leap day of a 400 year") << "2000-02-29" << true;
        // 2100 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is
        // one.
        QTest::newRow("no leap day in 2100") << "2100-02-29" << false;
        QTest::newRow("no leap day in 2025") << "2025-02-29" << false;
        QTest::newRow("April 31") << "2026-04-31" << false;
        QTest::newRow("month 13") << "2026-13-01" << false;
        QTest::newRow("day 0") << "2026-01-00" << false;
        // The month needs both digits, although its value is plain.
        QTest::newRow("short month") << "2026-1-05" << false;
        QTest::newRow("with time") << "2026-01-05T00:00" << false;
        QTest::newRow("empty") << "" << false;
    }
    void calendarDates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isCalendarDate(text.toStdString()), valid);
    }

    // Clock times are HH:MM from 00:00 to 23:59, with two digits each and no seconds.
    void clockTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("last minute") << "23:59" << true;
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("minute 60") << "12:60" << false;
        QTest::newRow("one-digit hour") << "9:30" << false;
        QTest::newRow("seconds") << "09:30:00" << false;
    }
    void clockTimes() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isClockTime(text.toStdString()), valid);
    }

    void instantsRoundTripInUtc_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: refused
        QTest::newRow("Z with millis") << "2030-03-14T07:00:00.000Z"
                                       << "2030-03-14T07:00:00.000Z";
        // Two hours east of UTC, so 09:00 minus 2:00 gives 07:00.
        QTest::newRow("east offset") << "2030-03-14T09:00:00+02:00"
                                     << "2030-03-14T07:00:00.000Z";
        // West of UTC the offset is added: 01:30 plus 5:30 gives 07:00. The row also shows that
        // seconds may be left out.
        QTest::newRow("west half-hour offset") << "2030-03-14T01:30-05:30"
                                               << "2030-03-14T07:00:00.000Z";
        // 01:00 minus 3:00 falls on the day before, which changes day, month and year at once.
        QTest::newRow("across the year") << "2030-01-01T01:00:00+03:00"
                                         << "2029-12-31T22:00:00.000Z";
        QTest::newRow("microseconds cut to millis") << "2030-03-14T07:00:00.123456Z"
                                                    << "2030-03-14T07:00:00.123Z";
        // The digits are a fraction of a second, so .5 means 500 milliseconds, not 5.
        QTest::newRow("half a second") << "2030-03-14T07:00:00.5Z"
                                       << "2030-03-14T07:00:00.500Z";
        // This moment lies 750 ms before 1970. Split into seconds and milliseconds it must round
        // downwards, to -1 s and 250 ms, or the fraction comes out wrong.
        QTest::newRow("before 1970") << "1969-12-31T23:59:59.250Z"
                                     << "1969-12-31T23:59:59.250Z";
        // Without a zone the text does not fix a moment, so it is refused rather than read as UTC.
        QTest::newRow("no zone") << "2030-03-14T07:00:00"
                                 << "";
        QTest::newRow("no real day") << "2030-02-30T07:00:00Z"
                                     << "";
        QTest::newRow("hour 24") << "2030-03-14T24:00:00Z"
                                 << "";
        QTest::newRow("date only") << "2030-03-14"
                                   << "";
    }
    // The first comparison settles whether the text is accepted at all. Refused rows end there,
    // since there is no moment to format.
    void instantsRoundTripInUtc() {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const auto moment = parseInstant(text.toStdString());
        QCOMPARE(moment.has_value(), !utc.isEmpty());
        if (moment)
            QCOMPARE(QString::fromStdString(formatInstant(*moment)), utc);
    }
};

QTEST_GUILESS_MAIN(ServerDateTime)
#include "tst_server_date_time.moc"
