// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/local_time.h"
#include "time_zone.h"

#include <QtTest>

// The calendar helpers behind every day step and due moment.
class TestScheduleLocalTime : public QObject {
    Q_OBJECT

private slots:
    // Both table-driven tests share these rows. `changeDay` is the date on which the zone's clocks
    // move, and the tests reach one day to either side of it.
    void zones_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("changeDay");
        QTest::newRow("berlin spring") << QByteArray("Europe/Berlin") << QDate(2025, 3, 30);
        QTest::newRow("berlin autumn") << QByteArray("Europe/Berlin") << QDate(2025, 10, 26);
        QTest::newRow("new york spring") << QByteArray("America/New_York") << QDate(2025, 3, 9);
        QTest::newRow("new york autumn") << QByteArray("America/New_York") << QDate(2025, 11, 2);
        // Clocks here skipped midnight itself: the day began at 01:00.
        QTest::newRow("sao paulo 2018") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4);
    }

    // The cached clock must give exactly the instants of the plain conversion, gap and repeated
    // hour included, for every quarter hour around a change and for times that carry over.
    void clockAgreesWithPlainConversion_data() { zones_data(); }
    void clockAgreesWithPlainConversion() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, changeDay);
        ScopedTimeZone scoped(zone.constData());
        LocalDayClock clock;
        // One clock serves all three days in turn, so a day start kept from one day and wrongly
        // used for the next would show up as a difference.
        for (int dayOffset = -1; dayOffset <= 1; ++dayOffset) {
            const QDate day = changeDay.addDays(dayOffset);
            // Runs from 22:30 the day before to 01:30 the day after. Division and remainder both
            // cut toward zero, so -75 becomes hour -1 and minute -15, and 1530 becomes hour 25 and
            // minute 30.
            for (int minute = -90; minute <= 24 * 60 + 90; minute += 15) {
                const QDateTime expected = localDateTime(day, minute / 60, minute % 60);
                QVERIFY(expected.isValid());
                QCOMPARE(clock.msecsAt(day, minute / 60, minute % 60), expected.toMSecsSinceEpoch());
            }
            const QDateTime local(day, QTime(12, 34, 56, 789));
            QCOMPARE(clock.msecsOf(local), local.toMSecsSinceEpoch());
        }
        // A moment given in UTC has to keep its own instant; reading 01:30 as local time would
        // shift it by the zone's offset.
        const QDateTime utc(changeDay, QTime(1, 30), Qt::UTC);
        QCOMPARE(clock.msecsOf(utc), utc.toMSecsSinceEpoch());
    }

    void dayStepsKeepTheWallClock_data() { zones_data(); }
    void dayStepsKeepTheWallClock() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, changeDay);
        ScopedTimeZone scoped(zone.constData());
        const QDate before = changeDay.addDays(-1);

        const QDateTime midnight = localMidnight(before);
        // The two steps cross the change, so 47 or 49 real hours pass. The result must still be a
        // midnight, and stepping back must undo it exactly.
        const QDateTime stepped = addCalendarDays(midnight, 2);
        QCOMPARE(stepped, localMidnight(changeDay.addDays(1)));
        QCOMPARE(addCalendarDays(stepped, -2), midnight);

        const QDateTime nine(before, QTime(9, 0));
        QCOMPARE(addCalendarDays(nine, 1), QDateTime(changeDay, QTime(9, 0)));
        QCOMPARE(addCalendarDays(nine, 2), QDateTime(changeDay.addDays(1), QTime(9, 0)));
        // The clocks move between the two nine o'clocks: 23 hours when they go forward, 25 when
        // they go back. A step of fixed seconds would give 24.
        const qint64 hours = nine.secsTo(addCalendarDays(nine, 1)) / 3600;
        QVERIFY(hours == 23 || hours == 25);

        // Every day has a start, also where the clocks skip midnight.
        QVERIFY(localMidnight(changeDay).isValid());
        // São Paulo has no 00:00 on this date, and resolving it backward would end up at 23:00 on
        // the day before.
        QCOMPARE(localMidnight(changeDay).date(), changeDay);
    }

    void carryOver() {
        const QDate day(2025, 3, 5);
        QCOMPARE(localDateTime(day, 25, 0), QDateTime(day.addDays(1), QTime(1, 0)));
        QCOMPARE(localDateTime(day, 0, -1), QDateTime(day.addDays(-1), QTime(23, 59)));
        QCOMPARE(localDateTime(day, 9, 75), QDateTime(day, QTime(10, 15)));
        QVERIFY(!localDateTime(QDate(), 9, 0).isValid());
    }

    void minuteOfDayDropsSeconds() {
        // 9 * 60 + 30 is 570; the 59 seconds do not round it up to 571.
        QCOMPARE(minuteOfDay(QDateTime(QDate(2025, 3, 5), QTime(9, 30, 59))), 570);
        QCOMPARE(minuteOfDay(QDateTime(QDate(2025, 3, 5), QTime(0, 0))), 0);
    }
};

QTEST_GUILESS_MAIN(TestScheduleLocalTime)
#include "tst_schedule_local_time.moc"
