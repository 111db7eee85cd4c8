// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_week.h"
#include "models/planning/timeline_geometry.h"
#include "tst_schedule_fixtures.h"

#include <QtTest>

using namespace fixtures;

namespace {

// Fixed rather than today, so that the plans line up with the event times spelled out below, which
// fall between 3 and 5 March 2025.
const QDate monday(2025, 3, 3);

// Goes through buildWeek rather than filling a WeekPlan by hand, so the numbers expected below
// depend on how the planner places items as well as on the geometry.
WeekPlan planOf(const QList<Todo>& todos, const QList<CalendarEvent>& events = {}) {
    return buildWeek(todos, at(monday, 0), events, at(monday, 0), 7, true);
}

} // namespace

class TestTimelineGeometry : public QObject {
    Q_OBJECT

private slots:
    // Top is the start in hours times hourHeight, height the duration in hours times hourHeight:
    // 09:00 at 60 gives 9 * 60 = 540, and an hour and a half gives 90.
    void block_data() {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::newRow("09:00-10:30") << taskBetween(1, monday, QTime(9, 0), QTime(10, 30)) << 60.0 << 540.0
                                     << 90.0;
        QTest::newRow("twice as tall")
            << taskBetween(1, monday, QTime(9, 0), QTime(10, 30)) << 120.0 << 1080.0 << 180.0;
        // In proportion this block would be 5 high. The expected 14 is a lower limit on the
        // height, and the top stays at the true start.
        QTest::newRow("five minutes stays visible")
            << taskBetween(1, monday, QTime(9, 0), QTime(9, 5)) << 60.0 << 540.0 << 14.0;
        // Due at 01:00 with 120 minutes of work, so it starts at 23:00 on Sunday. Monday shows
        // just its own hour, from the top edge down to 60.
        QTest::newRow("began the evening before") << task(1, monday, "01:00", 120) << 60.0 << 0.0 << 60.0;
    }

    void block() {
        QFETCH(Todo, todo);
        QFETCH(double, hourHeight);
        QFETCH(double, top);
        QFETCH(double, height);
        const WeekPlan plan = planOf({todo});
        const DayPlan& day = plan.days().first();
        const BlockGeometry geometry = blockGeometry(day, day.timed().first(), hourHeight);
        QCOMPARE(geometry.top, top);
        QCOMPARE(geometry.height, height);
    }

    void busyAndOpening() {
        // A task without a time gives no busy range at all, and the opening window then falls back
        // to 480 to 1080, which is 08:00 to 18:00.
        QVERIFY(!busyRange(planOf({task(1, monday)})));
        QCOMPARE(openingWindow(planOf({task(1, monday)})), (MinuteRange{480, 1080}));
        QCOMPARE(openingWindow(planOf({})), (MinuteRange{480, 1080}));

        // The range spans the whole week: its start comes from Monday's 00:05 and its end from
        // Thursday's 23:55, minute 1435.
        const WeekPlan spread = planOf({taskBetween(1, monday, QTime(0, 5), QTime(1, 0)),
                                        taskBetween(2, monday.addDays(3), QTime(22, 0), QTime(23, 55))});
        QCOMPARE(busyRange(spread), (MinuteRange{5, 1435}));
        // The margin of 15 minutes seen in the next case would give -10 and 1450 here, so the
        // window is cut to the day.
        QCOMPARE(openingWindow(spread), (MinuteRange{0, 1440}));

        const WeekPlan working =
            planOf({taskBetween(1, monday, QTime(9, 30), QTime(11, 0))},
                   {calendarEvent("Lunch", "2025-03-05T12:00:00", "2025-03-05T13:15:00")});
        QCOMPARE(busyRange(working), (MinuteRange{570, 795}));
        // 15 minutes are added on each side of the busy range: 570 - 15 = 555 and 795 + 15 = 810.
        QCOMPARE(openingWindow(working), (MinuteRange{555, 810}));

        // An item that began the day before counts from midnight.
        const WeekPlan overnight = planOf({task(1, monday.addDays(1), "02:00", 240)});
        // The task runs from 22:00 on Monday to 02:00 on Tuesday. Its Monday evening adds nothing,
        // or the range would reach 1440.
        QCOMPARE(busyRange(overnight), (MinuteRange{0, 120}));
    }

    // An end at 00:00 belongs to the day before as minute 1440. Read as minute 0 of the next day,
    // it would give the block no proper height.
    void eventEndingAtMidnightFillsItsEvening() {
        const WeekPlan plan =
            planOf({}, {calendarEvent("Late film", "2025-03-03T22:00:00", "2025-03-04T00:00:00")});
        const DayPlan& day = plan.days().first();
        QCOMPARE(day.timed().size(), 1);
        const BlockGeometry geometry = blockGeometry(day, day.timed().first(), 60);
        QCOMPARE(geometry.top, 1320.0);
        QCOMPARE(geometry.height, 120.0);
        QCOMPARE(busyRange(plan), (MinuteRange{1320, 1440}));
    }

    // The heights follow 22 per row plus 3, so two rows give 47. Growth stops at three rows, which
    // is why five tasks also give 69, and an empty strip takes no room.
    void allDayStrip_data() {
        QTest::addColumn<int>("tasksOnFullestDay");
        QTest::addColumn<double>("height");
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("one") << 1 << 25.0;
        QTest::newRow("two") << 2 << 47.0;
        QTest::newRow("three") << 3 << 69.0;
        QTest::newRow("five") << 5 << 69.0;
    }

    void allDayStrip() {
        QFETCH(int, tasksOnFullestDay);
        QFETCH(double, height);
        // A timed task never counts, and a quieter Tuesday does not decide the height.
        QList<Todo> todos{taskBetween(100, monday, QTime(9, 0), QTime(10, 0))};
        // Left out of the "none" case, where this one task would need a strip of its own.
        if (tasksOnFullestDay > 0)
            todos << task(101, monday.addDays(1));
        for (int i = 0; i < tasksOnFullestDay; ++i)
            todos << task(i + 1, monday.addDays(4));
        QCOMPARE(allDayHeight(planOf(todos)), height);
    }
};

QTEST_GUILESS_MAIN(TestTimelineGeometry)
#include "tst_timeline_geometry.moc"
