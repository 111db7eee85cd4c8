// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_deadlines.h"
#include "time_zone.h"
#include "tst_schedule_fixtures.h"

#include <QtTest>

using namespace fixtures;

class TestScheduleDeadlines : public QObject {
    Q_OBJECT

private slots:
    // The rows sit on both sides of each limit: 23:59 is not late but 00:00 is, and 09:29 is not
    // late but 09:30 is. The deadline itself therefore counts as late.
    void isLate_data() {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("late");
        const QDate today(2025, 3, 5);
        const Todo dateOnly = task(1, today);
        const Todo timed = task(2, today, "09:30");
        QTest::newRow("date only, last minute of the day") << dateOnly << at(today, 23, 59) << false;
        QTest::newRow("date only, next midnight") << dateOnly << at(today.addDays(1), 0, 0) << true;
        QTest::newRow("timed, a minute before") << timed << at(today, 9, 29) << false;
        QTest::newRow("timed, at the minute") << timed << at(today, 9, 30) << true;
        // The moment is hours past 09:30, so completion alone keeps this from being late.
        QTest::newRow("completed is never late")
            << task(3, today, "09:30", {}, true) << at(today, 23, 0) << false;
        QTest::newRow("no date is never late") << task(4) << at(today, 12, 0) << false;
        QTest::newRow("unreadable time counts as date only")
            << task(5, today, "xx:30") << at(today, 12, 0) << false;
    }

    void isLate() {
        QFETCH(Todo, todo);
        QFETCH(QDateTime, at);
        QFETCH(bool, late);
        // The leading :: is needed because the slot has the same name and would hide the free
        // function.
        QCOMPARE(::isLate(todo, at), late);
    }

    void lateAfterAcrossDaylightSaving() {
        ScopedTimeZone berlin("Europe/Berlin");
        // The day before the spring change is 24 hours long, the change day 23.
        QCOMPARE(lateAfter(task(1, QDate(2025, 3, 29))), QDateTime(QDate(2025, 3, 30), QTime(0, 0)));
        // Adding 24 hours to the midnight that starts this 23-hour day would give 01:00 on 31
        // March, so the limit has to come from the next calendar date.
        QCOMPARE(lateAfter(task(1, QDate(2025, 3, 30))), QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
        // A due time the clocks skip moves on by the gap.
        QCOMPARE(lateAfter(task(1, QDate(2025, 3, 30), "02:15")),
                 QDateTime(QDate(2025, 3, 30), QTime(3, 15)));
        // Without a date there is no deadline, shown by an invalid QDateTime.
        QVERIFY(!lateAfter(task(1)).isValid());
    }

    void countDeadlines() {
        const QDate monday(2025, 3, 3);
        const QList<Todo> todos{
            task(1, monday),                          // first day counts
            task(2, monday.addDays(6), "23:00"),      // the following Sunday counts
            task(3, monday.addDays(7)),               // the Monday after does not
            task(4, monday.addDays(-1)),              // the day before does not
            task(5, monday.addDays(2), {}, {}, true), // completed does not
            task(6),                                  // undated does not
            task(7, monday.addDays(3), "08:00"),
        };
        // With no day count the span is seven days, including the first and excluding the eighth.
        // Tasks 1, 2 and 7 fall inside it.
        QCOMPARE(::countDeadlines(todos, at(monday, 0)), 3);
        // A span of one day from Monday holds task 1; the same span from Thursday holds task 7.
        QCOMPARE(::countDeadlines(todos, at(monday, 0), 1), 1);
        QCOMPARE(::countDeadlines(todos, at(monday.addDays(3), 0), 1), 1);
        QCOMPARE(::countDeadlines({}, at(monday, 0)), 0);
    }

    void countDeadlinesOverTheAutumnChange() {
        // The week of the autumn change is 169 hours long; a task due on its Sunday still counts.
        ScopedTimeZone berlin("Europe/Berlin");
        const QDate monday(2025, 10, 20);
        const QList<Todo> todos{task(1, QDate(2025, 10, 26)), task(2, QDate(2025, 10, 27))};
        // Seven times 24 hours from Monday midnight would end on Sunday at 23:00, before the
        // date-only task's limit at midnight. The task on the 27th guards against a span that runs
        // too long.
        QCOMPARE(::countDeadlines(todos, weekStartFor(at(monday, 12), 1)), 1);
    }

    // firstWeekday uses Qt's numbering, 1 for Monday to 7 for Sunday. The start is the latest such
    // day on or before the moment, so a moment on that weekday stays on its own date.
    void weekStart_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<QDate>("weekStart");
        const QByteArray utc("UTC");
        QTest::newRow("monday start, on monday midnight")
            << utc << at(QDate(2025, 3, 3), 0) << 1 << QDate(2025, 3, 3);
        QTest::newRow("monday start, sunday evening")
            << utc << at(QDate(2025, 3, 9), 23, 59) << 1 << QDate(2025, 3, 3);
        QTest::newRow("sunday start, monday") << utc << at(QDate(2025, 3, 3), 10) << 7 << QDate(2025, 3, 2);
        QTest::newRow("sunday start, sunday") << utc << at(QDate(2025, 3, 9), 10) << 7 << QDate(2025, 3, 9);
        // The longest step back: Friday 7 March with a Saturday start goes back six days to 1
        // March.
        QTest::newRow("saturday start, friday") << utc << at(QDate(2025, 3, 7), 10) << 6 << QDate(2025, 3, 1);
        QTest::newRow("across a year") << utc << at(QDate(2025, 1, 1), 10) << 1 << QDate(2024, 12, 30);

        const QByteArray berlin("Europe/Berlin");
        // Taking six days and twelve hours off as elapsed time would land on 23 March at 23:00,
        // because the night before lost an hour.
        QTest::newRow("berlin spring, after the change")
            << berlin << at(QDate(2025, 3, 30), 12) << 1 << QDate(2025, 3, 24);
        QTest::newRow("berlin spring, week starts on change day")
            << berlin << at(QDate(2025, 4, 2), 12) << 7 << QDate(2025, 3, 30);
        QTest::newRow("berlin autumn, sunday night")
            << berlin << at(QDate(2025, 10, 26), 23, 30) << 1 << QDate(2025, 10, 20);
        QTest::newRow("berlin autumn, monday after")
            << berlin << at(QDate(2025, 10, 27), 0, 30) << 1 << QDate(2025, 10, 27);

        const QByteArray newYork("America/New_York");
        QTest::newRow("new york spring") << newYork << at(QDate(2025, 3, 9), 3, 30) << 1 << QDate(2025, 3, 3);
        QTest::newRow("new york spring, sunday start")
            << newYork << at(QDate(2025, 3, 12), 9) << 7 << QDate(2025, 3, 9);
        // 01:30 occurs twice on this date; both readings belong to the same day, so the week start
        // does not depend on which one is meant.
        QTest::newRow("new york autumn")
            << newYork << at(QDate(2025, 11, 2), 1, 30) << 7 << QDate(2025, 11, 2);
        QTest::newRow("new york autumn, week after")
            << newYork << at(QDate(2025, 11, 8), 22) << 7 << QDate(2025, 11, 2);
    }

    void weekStart() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, moment);
        QFETCH(int, firstWeekday);
        QFETCH(QDate, weekStart);
        ScopedTimeZone scoped(zone.constData());
        // Rebuild the moment in the scoped zone: the row was made before the zone was set.
        const QDateTime local(moment.date(), moment.time());
        const QDateTime start = weekStartFor(local, firstWeekday);
        QCOMPARE(start.date(), weekStart);
        QCOMPARE(start.time(), QTime(0, 0));
        // The result must be in local time, not just an equal instant in another time spec.
        QCOMPARE(start.timeSpec(), Qt::LocalTime);
        // Also checks the row itself, since an expected date on the wrong weekday would fail here.
        QCOMPARE(start.date().dayOfWeek(), firstWeekday);
    }

    void weekStartOfAUtcMomentUsesTheLocalDay() {
        ScopedTimeZone newYork("America/New_York");
        // Monday 02:00 UTC is still Sunday evening in New York.
        const QDateTime utc(QDate(2025, 3, 10), QTime(2, 0), Qt::UTC);
        // New York is four hours behind UTC by then, so the moment is 22:00 on Sunday 9 March and
        // its week began on the 3rd. Using the UTC date would give the 10th.
        QCOMPARE(weekStartFor(utc, 1).date(), QDate(2025, 3, 3));
    }
};

QTEST_GUILESS_MAIN(TestScheduleDeadlines)
#include "tst_schedule_deadlines.moc"
