// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_week.h"
#include "time_zone.h"
#include "tst_schedule_fixtures.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace fixtures;

namespace {

// A Monday, so in the plans that start here the index into days() is the distance from it: 2 is
// Wednesday, 6 is Sunday.
const QDate monday(2025, 3, 3);
const QDate wednesday = monday.addDays(2);

// "09:00-10:30" on `day`
PlacedTask block(const QString& span, QDate day = wednesday, int id = 1) {
    // The span is cut by position, five characters on each side of one separator, so hours need
    // their leading zero. The end must lie later on the same day, since taskBetween turns the
    // distance into the estimate.
    const QTime start = QTime::fromString(span.left(5), u"HH:mm");
    const QTime end = QTime::fromString(span.mid(6, 5), u"HH:mm");
    const Todo todo = taskBetween(id, day, start, end);
    // The dereference relies on `day` being valid, because a task without a due date has no
    // window.
    return PlacedTask(todo, *windowFor(todo));
}

// Lanes count from zero and the second number is the width of the item's cluster, so "0/2 1/2" is
// two items side by side.
QString lanesOf(const QList<PlacedTask>& items) {
    QStringList out;
    for (const PlacedTask& item : items)
        out << QStringLiteral("%1/%2").arg(item.lane()).arg(item.lanes());
    return out.join(u' ');
}

QList<int> idsOf(const QList<PlacedTask>& items) {
    QList<int> ids;
    // Events carry no task and show as -1, which cannot be mixed up with the task ids used here,
    // as those start at 1.
    for (const PlacedTask& item : items)
        ids << (item.todo() ? item.todo()->id() : -1);
    return ids;
}

// First fit as the rule states it, to check the faster packing against.
QList<int> firstFitLanes(const QList<PlacedTask>& cluster) {
    // Holds, for each lane, the end of the last item put there. This is enough to tell whether a
    // lane is free only because the items come sorted by start.
    QList<QDateTime> laneEnds;
    QList<int> lanes;
    for (const PlacedTask& item : cluster) {
        qsizetype lane = 0;
        // The comparison is strict, so an item starting at 10:00 may take a lane whose last item
        // ends at 10:00. Searching from lane 0 gives the lowest free one, and running off the end
        // opens a new lane.
        while (lane < laneEnds.size() && laneEnds[lane] > item.window().start())
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(item.window().end());
        else
            laneEnds[lane] = item.window().end();
        lanes << int(lane);
    }
    return lanes;
}

} // namespace

// The tests climb from one task's window (windowFor) over the lanes of one day (packDay and
// internal::_spread) to the whole plan (buildWeek). Where a test sets a ScopedTimeZone, it does so
// before building any local date-time, because those are resolved against the zone in force. The
// other tests run in the zone of the machine.
class TestScheduleWeek : public QObject {
    Q_OBJECT

private slots:
    void window_data() {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("assumed");
        // A window is counted back from the due moment: 10:00 less 90 minutes starts at 08:30.
        QTest::newRow("estimate") << task(1, wednesday, "10:00", 90) << at(wednesday, 8, 30)
                                  << at(wednesday, 10) << 90 << false << false;
        // Without an estimate 30 minutes are taken, and the `assumed` flag tells them apart from
        // an estimate that really is 30.
        QTest::newRow("no estimate") << task(1, wednesday, "10:00") << at(wednesday, 9, 30)
                                     << at(wednesday, 10) << 30 << false << true;
        // Without a due time the task is all-day and its window ends at 17:00.
        QTest::newRow("no time") << task(1, wednesday) << at(wednesday, 16, 30) << at(wednesday, 17) << 30
                                 << true << true;
        // Text that is no time counts as no time, so the end falls back to 17:00. The estimate
        // still holds and gives 16:00 as the start, which shows that `allDay` and `assumed` do not
        // depend on each other.
        QTest::newRow("unreadable time") << task(1, wednesday, "late", 60) << at(wednesday, 16)
                                         << at(wednesday, 17) << 60 << true << false;
        QTest::newRow("starts the evening before")
            << task(1, wednesday, "00:30", 120) << at(wednesday.addDays(-1), 22, 30) << at(wednesday, 0, 30)
            << 120 << false << false;
        // Zero is an estimate that was given, not a missing one: the window is empty instead of
        // getting the assumed 30 minutes.
        QTest::newRow("estimate of zero") << task(1, wednesday, "10:00", 0) << at(wednesday, 10)
                                          << at(wednesday, 10) << 0 << false << false;
        // QTime has no hour 24, but here 24:15 on Wednesday is read as 00:15 on Thursday, and the
        // 15 minutes lead back to midnight exactly.
        QTest::newRow("hour 24 carries over")
            << task(1, wednesday, "24:15", 15) << at(wednesday.addDays(1), 0)
            << at(wednesday.addDays(1), 0, 15) << 15 << false << false;
    }

    void window() {
        QFETCH(Todo, todo);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, minutes);
        QFETCH(bool, allDay);
        QFETCH(bool, assumed);
        const std::optional<TaskWindow> w = windowFor(todo);
        // QVERIFY leaves the test on failure, so the dereferences below are never reached with an
        // empty optional.
        QVERIFY(w);
        QCOMPARE(w->start(), start);
        QCOMPARE(w->end(), end);
        QCOMPARE(w->minutes(), minutes);
        QCOMPARE(w->allDay(), allDay);
        QCOMPARE(w->assumedLength(), assumed);
    }

    void windowOperations() {
        QVERIFY(!windowFor(task(1)));
        const TaskWindow w = *windowFor(task(1, wednesday, "10:00", 60));
        // A window includes its start and excludes its end: 09:00 is in, 10:00 is out. Touching
        // windows therefore never run at the same moment.
        QVERIFY(!w.contains(at(wednesday, 8, 59)));
        QVERIFY(w.contains(at(wednesday, 9)));
        QVERIFY(!w.contains(at(wednesday, 10)));
        QCOMPARE(w.minutesLeft(at(wednesday, 9, 30)), 30);
        // At 09:58:01 there are 119 seconds left, which is one whole minute. At 09:59:01 there are
        // 59, so a window can still be running with 0 minutes left. After the end the count stays
        // at 0 and does not go negative.
        QCOMPARE(w.minutesLeft(QDateTime(wednesday, QTime(9, 58, 1))), 1); // cut toward zero
        QCOMPARE(w.minutesLeft(QDateTime(wednesday, QTime(9, 59, 1))), 0);
        QCOMPARE(w.minutesLeft(at(wednesday, 11)), 0);
    }

    void packing_data() {
        QTest::addColumn<QStringList>("spans");
        QTest::addColumn<QString>("lanes"); // lane/lanes per item, in sorted order
        QTest::newRow("alone") << QStringList{"09:00-10:00"} << "0/1";
        // A cluster is closed once the next start is not before the latest end so far. Here both
        // are 10:00, so the second item begins again with a single lane.
        QTest::newRow("touching items are separate clusters")
            << QStringList{"09:00-10:00", "10:00-11:00"} << "0/1 0/1";
        // The third item starts as the first one ends and takes over lane 0. The second still runs
        // until 10:30 and holds the cluster together, so all three report two lanes although the
        // first and third never meet.
        QTest::newRow("chain reuses a lane")
            << QStringList{"09:00-10:00", "09:30-10:30", "10:00-11:00"} << "0/2 1/2 0/2";
        QTest::newRow("three at once")
            << QStringList{"09:00-12:00", "09:00-10:00", "09:30-10:00"} << "0/3 1/3 2/3";
        // What counts is the latest end in the cluster, not the end of the previous item. After
        // 09:30 the first item still runs until 12:00, so the one at 11:00 joins and moves the end
        // to 13:00, where the last item starts a new cluster.
        QTest::newRow("long item spans the cluster")
            << QStringList{"08:00-12:00", "08:30-09:00", "09:00-09:30", "11:00-13:00", "13:00-14:00"}
            << "0/2 1/2 1/2 1/2 0/1";
        // Equal starts are sorted by end, so 09:30, 09:40 and 11:00 take lanes 0, 1 and 2. At
        // 09:50 lanes 0 and 1 are both free and 0 is chosen; at 09:55 lane 0 is busy until 10:00,
        // so the last item gets 1.
        QTest::newRow("lowest free lane wins")
            << QStringList{"09:00-11:00", "09:00-09:40", "09:00-09:30", "09:50-10:00", "09:55-10:05"}
            << "0/3 1/3 2/3 0/3 1/3";
        QTest::newRow("unsorted input")
            << QStringList{"14:00-15:00", "09:00-10:00", "09:30-09:45"} << "0/2 1/2 0/1";
    }

    void packing() {
        QFETCH(QStringList, spans);
        QFETCH(QString, lanes);
        QList<PlacedTask> items;
        for (const QString& span : spans)
            items << block(span);
        packDay(items);
        QCOMPARE(lanesOf(items), lanes);
        for (qsizetype i = 1; i < items.size(); ++i)
            QVERIFY(items[i - 1].window().start() <= items[i].window().start());
    }

    void packingKeepsInputOrderOfEqualItems() {
        // Task 2 starts first. The others share a start of 10:00, and 4 leads them because it ends
        // at 10:30. Tasks 1 and 3 are equal in both times and stay in the order they were given.
        QList<PlacedTask> items{block("10:00-11:00", wednesday, 1), block("09:00-10:00", wednesday, 2),
                                block("10:00-11:00", wednesday, 3), block("10:00-10:30", wednesday, 4)};
        packDay(items);
        QCOMPARE(idsOf(items), (QList<int>{2, 4, 1, 3}));
    }

    void spreadMatchesPlainFirstFit() {
        // The fixed seed yields the same spans on every run, so a failure can be repeated.
        QRandomGenerator random(42);
        for (int round = 0; round < 50; ++round) {
            QList<PlacedTask> cluster;
            for (int i = 0; i < 40; ++i) {
                // bounded() leaves out its upper limit: starts run from 08:00 to 11:59 and lengths
                // from 5 to 179 minutes. The latest possible end is 14:58, so no span crosses
                // midnight, which block() could not express.
                const int start = random.bounded(8 * 60, 12 * 60);
                const int length = random.bounded(5, 180);
                const QTime from = QTime(0, 0).addSecs(start * 60);
                cluster << block(from.toString(u"HH:mm") + u'-' +
                                 from.addSecs(length * 60).toString(u"HH:mm"));
            }
            // Calling _spread directly skips the sorting seen in packDay, so the items are put in
            // order of start here. Both packings then read the same sequence, which they must for
            // their lanes to be comparable.
            std::stable_sort(cluster.begin(), cluster.end(), [](const PlacedTask& a, const PlacedTask& b) {
                return a.window().start() < b.window().start();
            });
            const QList<int> expected = firstFitLanes(cluster);
            internal::_spread(cluster);
            QList<int> actual;
            for (const PlacedTask& item : cluster)
                actual << item.lane();
            QCOMPARE(actual, expected);
            // The whole list is treated as one cluster, and its width is the highest lane number
            // plus one: lanes 0 to 4 make 5.
            QCOMPARE(cluster.first().lanes(), *std::max_element(expected.begin(), expected.end()) + 1);
        }
    }

    void placesTasksOnTheirDays() {
        const QList<Todo> todos{
            task(1, wednesday, "10:00", 90),
            task(2, wednesday),
            task(3),                             // undated, open
            task(4, {}, {}, {}, true),           // undated, completed: not listed
            task(5, wednesday, {}, {}, true),    // completed all-day
            task(6, wednesday),                  // open all-day after a completed one
            task(7, monday.addDays(7), "09:00"), // the next week: not placed, not counted
            task(8, monday, "09:00", {}, true),  // completed: placed, not counted
        };
        const WeekPlan plan = buildWeek(todos, at(monday, 0), {}, at(monday, 6), 7, true);
        QCOMPARE(plan.days().size(), 7);
        QCOMPARE(plan.first(), at(monday, 0));
        // end() is the start of the last day shown, here Sunday at 00:00, and not the first moment
        // after the week.
        QCOMPARE(plan.end(), at(monday.addDays(6), 0));
        // Tasks 1, 2 and 6 are open and due in this week. Tasks 5 and 8 are completed, 7 is due a
        // week later and 3 has no date.
        QCOMPARE(plan.deadlines(), 3);
        QCOMPARE(plan.undated().size(), 1);
        QCOMPARE(plan.undated().first().id(), 3);
        QCOMPARE(idsOf(plan.days()[2].timed()), QList<int>{1});
        QCOMPARE(idsOf(plan.days()[2].allDay()), (QList<int>{2, 6, 5})); // open before completed
        QCOMPARE(idsOf(plan.days()[0].timed()), QList<int>{8});
        for (int i : {1, 3, 4, 5, 6})
            QVERIFY(plan.days()[i].timed().isEmpty() && plan.days()[i].allDay().isEmpty());
        // At 06:00 on Monday no window is open; the nearest, that of task 8, starts at 08:30.
        QVERIFY(!plan.running());
        QCOMPARE(plan.moreRunning(), 0);
    }

    void hiddenWeekend() {
        const QDate saturday = monday.addDays(5);
        const QList<Todo> todos{task(1, saturday, "10:00"), task(2, saturday)};
        const QList<CalendarEvent> events{
            calendarEvent("Brunch", "2025-03-08T10:00:00", "2025-03-08T11:00:00")};
        const WeekPlan week = buildWeek(todos, at(monday, 0), events, at(saturday, 9, 45), 7, false);
        // With the last argument false, a seven-day plan keeps Monday to Friday, so end() moves
        // back to Friday.
        QCOMPARE(week.days().size(), 5);
        QCOMPARE(week.end(), at(monday.addDays(4), 0));
        QCOMPARE(week.deadlines(), 2); // counted although shown nowhere
        for (const DayPlan& day : week.days())
            QVERIFY(!day.isWeekend() && day.timed().isEmpty() && day.allDay().isEmpty());
        QVERIFY(!week.running()); // the task would run now, but its day is hidden

        const QDate sunday = monday.addDays(6);
        // A plan of a single day shows that day even if it is a Sunday and weekends are switched
        // off; otherwise it would have no days at all.
        const WeekPlan single =
            buildWeek({task(3, sunday, "12:00")}, at(sunday, 0), {}, at(sunday, 8), 1, false);
        QCOMPARE(single.days().size(), 1);
        QVERIFY(single.days().first().isWeekend());
        QCOMPARE(idsOf(single.days().first().timed()), QList<int>{3});
    }

    void eventsBelongToTheDayTheyEnd() {
        const QList<CalendarEvent> events{
            calendarEvent("Night shift", "2025-03-04T23:00:00", "2025-03-05T01:00:00"),
            calendarEvent("Late film", "2025-03-06T22:00:00", "2025-03-06T23:59:00"),
            calendarEvent("Outside", "2025-03-20T09:00:00", "2025-03-20T10:00:00"),
            calendarEvent("Backwards", "2025-03-07T10:00:00", "2025-03-07T09:00:00"),
        };
        // The night shift ends at 01:00 on Wednesday and lies there with its full 120 minutes,
        // although half of them belong to Tuesday. The event on 20 March is dropped, which leaves
        // three of the four placed.
        const WeekPlan plan = buildWeek({}, at(monday, 0), events, at(monday, 0), 7, true);
        QCOMPARE(plan.days()[2].timed().size(), 1);
        QCOMPARE(plan.days()[2].timed().first().event()->summary(), QStringLiteral("Night shift"));
        QCOMPARE(plan.days()[2].timed().first().window().minutes(), 120);
        QCOMPARE(plan.days()[3].timed().size(), 1);
        QCOMPARE(plan.days()[3].timed().first().event()->summary(), QStringLiteral("Late film"));
        // This event ends an hour before it starts. It is still placed on Friday, the day of its
        // end, and not given a negative length.
        QCOMPARE(plan.days()[4].timed().first().window().minutes(), 1); // held at one minute
        int placed = 0;
        for (const DayPlan& day : plan.days())
            placed += int(day.timed().size());
        QCOMPARE(placed, 3);
    }

    // An event that ends exactly at a local midnight finishes the day before; an all-day event is
    // a chip on every day it covers. `expected` lists, per day Monday to Sunday, "t" for a timed
    // block and "a" for an all-day chip.
    void eventsAtMidnight_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("endsAt");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("expected");
        // The end is Thursday 00:00, but no part of the event lies on Thursday, so it is shown on
        // Wednesday. One minute more, as in the next row, moves it to Thursday.
        QTest::addRow("evening to midnight") << "UTC"
                                             << "2025-03-05T22:00:00"
                                             << "2025-03-06T00:00:00" << false << "- - t - - - -";
        QTest::addRow("past midnight") << "UTC"
                                       << "2025-03-05T22:00:00"
                                       << "2025-03-06T00:01:00" << false << "- - - t - - -";
        // With no length there is no evening before to belong to, so the event stays on the date
        // of its midnight.
        QTest::addRow("moment at midnight") << "UTC"
                                            << "2025-03-06T00:00:00"
                                            << "2025-03-06T00:00:00" << false << "- - - t - - -";
        // The end is already the Monday after, yet it counts as Sunday and stays in the plan. By
        // the same rule the next row, ending as this week begins, belongs to the Sunday before and
        // is left out.
        QTest::addRow("until the week's end") << "UTC"
                                              << "2025-03-09T20:00:00"
                                              << "2025-03-10T00:00:00" << false << "- - - - - - t";
        QTest::addRow("until the week's start") << "UTC"
                                                << "2025-03-02T20:00:00"
                                                << "2025-03-03T00:00:00" << false << "- - - - - - -";
        // Berlin is one hour ahead of UTC on this date, so 23:00Z is midnight there. The midnight
        // rule has to look at the local time, not at the time as sent.
        QTest::addRow("midnight in utc, read in berlin")
            << "Europe/Berlin"
            << "2025-03-05T20:00:00Z"
            << "2025-03-05T23:00:00Z" << false << "- - t - - - -";
        QTest::addRow("all-day wednesday") << "UTC"
                                           << "2025-03-05T00:00:00"
                                           << "2025-03-06T00:00:00" << true << "- - a - - - -";
        // The end date of an all-day event is exclusive: until the 10th means Friday the 7th,
        // Saturday and Sunday.
        QTest::addRow("all-day over the weekend") << "UTC"
                                                  << "2025-03-07T00:00:00"
                                                  << "2025-03-10T00:00:00" << true << "- - - - a a a";
        // The event covers 28 February to 3 March, and only the last of these days lies in the
        // plan.
        QTest::addRow("all-day from the week before") << "UTC"
                                                      << "2025-02-28T00:00:00"
                                                      << "2025-03-04T00:00:00" << true << "a - - - - - -";
        QTest::addRow("all-day across spring forward") << "Europe/Berlin"
                                                       << "2025-03-29T00:00:00"
                                                       << "2025-03-31T00:00:00" << true << "- - - - - - -";
    }

    void eventsAtMidnight() {
        QFETCH(QString, zone);
        QFETCH(QString, startsAt);
        QFETCH(QString, endsAt);
        QFETCH(bool, allDay);
        QFETCH(QString, expected);
        // The zone has to be set before the event is parsed and `now` is built, as times without a
        // zone are read as local ones.
        ScopedTimeZone scoped(zone.toUtf8().constData());
        const CalendarEvent event = CalendarEvent::fromJson(QJsonObject{{"id", 1},
                                                                        {"summary", "Holiday"},
                                                                        {"starts_at", startsAt},
                                                                        {"ends_at", endsAt},
                                                                        {"all_day", allDay}});
        // Checked before the plan, so that a flag lost in parsing is not mistaken for an error in
        // placing the event.
        QCOMPARE(event.allDay(), allDay);
        // Noon on Wednesday lies inside the all-day event of that day, which gives the check on
        // running() below something to rule out.
        const QDateTime now = at(wednesday, 12);
        const WeekPlan plan = buildWeek({}, QDateTime(monday, QTime(0, 0)), {event}, now, 7, true);
        QStringList found;
        for (const DayPlan& day : plan.days()) {
            QString mark = QStringLiteral("-");
            if (!day.timed().isEmpty())
                mark = QStringLiteral("t");
            // A day holding both kinds becomes "?", which no row expects, so an event placed twice
            // on one day fails the comparison.
            if (!day.allDay().isEmpty())
                mark = mark == u"t" ? QStringLiteral("?") : QStringLiteral("a");
            found << mark;
        }
        QCOMPARE(found.join(u' '), expected);
        // An all-day event is not something one works on now.
        QVERIFY(!plan.running());
        for (const DayPlan& day : plan.days()) {
            for (const PlacedTask& chip : day.allDay())
                QVERIFY(chip.window().allDay());
        }
    }

    void allDayEventsLieBesideAllDayTasks() {
        const Todo errand = task(1, wednesday);
        const CalendarEvent holiday =
            CalendarEvent::fromJson(QJsonObject{{"id", 2},
                                                {"summary", "Holiday"},
                                                {"starts_at", "2025-03-05T00:00:00"},
                                                {"ends_at", "2025-03-06T00:00:00"},
                                                {"all_day", true}});
        const WeekPlan plan = buildWeek({errand}, at(monday, 0), {holiday}, at(wednesday, 16, 45), 7, true);
        const QList<PlacedTask>& chips = plan.days()[2].allDay();
        QCOMPARE(chips.size(), 2);
        // Both chips lie on the same day, and the task comes before the event.
        QCOMPARE(chips[0].todo()->id(), 1);
        QCOMPARE(chips[1].event()->summary(), QStringLiteral("Holiday"));
        QVERIFY(plan.days()[2].timed().isEmpty());
        // The task between 16:30 and 17:00 runs; the holiday does not.
        QCOMPARE(plan.running()->todo()->id(), 1);
        // The holiday covers 16:45 too, but it is not even counted among the others running.
        QCOMPARE(plan.moreRunning(), 0);
    }

    void eventsInUtcAreReadInLocalTime() {
        ScopedTimeZone newYork("America/New_York");
        // 03:00 UTC on Thursday is still Wednesday evening in New York.
        const QList<CalendarEvent> events{
            calendarEvent("Call", "2025-03-06T02:00:00Z", "2025-03-06T03:00:00Z")};
        const WeekPlan plan =
            buildWeek({}, QDateTime(monday, QTime(0, 0)), events, QDateTime(monday, QTime(0, 0)), 7, true);
        // New York is five hours behind UTC on this date, so the call runs from 21:00 to 22:00 on
        // Wednesday. Going by the UTC date would put it under Thursday.
        QCOMPARE(plan.days()[2].timed().size(), 1);
        const TaskWindow w = plan.days()[2].timed().first().window();
        // The stored moments are local ones as well, so that date() and time() give the wall clock
        // without another conversion.
        QCOMPARE(w.start().timeSpec(), Qt::LocalTime);
        QCOMPARE(w.start().time(), QTime(21, 0));
    }

    void running() {
        const QDateTime now = at(wednesday, 9, 15);
        const QList<Todo> todos{
            task(1, wednesday, "10:00", 90),            // 08:30-10:00
            task(2, wednesday, "09:45", 60, true),      // completed but running, ends first
            task(3, monday.addDays(9), "09:00", 10080), // due next week, its week-long window reaches now
            task(4, wednesday, "12:00", 60),            // not yet
        };
        const QList<CalendarEvent> events{
            calendarEvent("Stand-up", "2025-03-05T09:00:00", "2025-03-05T09:45:00")};
        const WeekPlan plan = buildWeek(todos, at(monday, 0), events, now, 7, true);
        QVERIFY(plan.running());
        // Among the windows open at `now`, the one that ends first is chosen. Unlike in nowSlices,
        // a completed task takes part.
        QCOMPARE(plan.running()->todo()->id(), 2); // ties with the event at 09:45: the task comes first
        // The other three are task 1, the event and task 3. Its 10080 minutes are seven days, so
        // its window opened on this Wednesday, although the task lies on no day of the plan.
        QCOMPARE(plan.moreRunning(), 3);
        // Task 1, task 2 and the event overlap on Wednesday and need three lanes. Task 4 starts at
        // 11:00 and forms a cluster of its own.
        QCOMPARE(plan.running()->lanes(), 3); // lanes come from the packed day

        const WeekPlan one = buildWeek({todos[0]}, at(monday, 0), {}, now, 7, true);
        QCOMPARE(one.running()->todo()->id(), 1);
        QCOMPARE(one.moreRunning(), 0);

        const WeekPlan outside = buildWeek({todos[2]}, at(monday, 0), {}, now, 7, true);
        QCOMPARE(outside.running()->todo()->id(), 3);
        // The running task is looked for among all tasks, not only the placed ones, so there can
        // be one while every day is empty.
        for (const DayPlan& day : outside.days())
            QVERIFY(day.timed().isEmpty());

        const WeekPlan allDay =
            buildWeek({task(5, wednesday)}, at(monday, 0), {}, at(wednesday, 16, 45), 7, true);
        QCOMPARE(allDay.running()->todo()->id(), 5);
        // The window of an all-day task opens at 16:30; one minute earlier nothing runs.
        QVERIFY(
            !buildWeek({task(5, wednesday)}, at(monday, 0), {}, at(wednesday, 16, 29), 7, true).running());
    }

    void weekWhereMidnightDoesNotExist() {
        // In 2018 the clocks in São Paulo went from 00:00 straight to 01:00 on Sunday, November 4.
        ScopedTimeZone saoPaulo("America/Sao_Paulo");
        // Hides the `monday` used by the other tests. Sunday is again index 6.
        const QDate monday(2018, 10, 29);
        const QDate sunday(2018, 11, 4);
        const QList<Todo> todos{task(1, sunday, "00:30", 30), task(2, sunday)};
        const WeekPlan plan =
            buildWeek(todos, QDateTime(monday, QTime(0, 0)), {}, QDateTime(monday, QTime(9, 0)), 7, true);
        QCOMPARE(plan.days().size(), 7);
        for (int i = 0; i < 7; ++i) {
            QVERIFY(plan.days()[i].date().isValid());
            QCOMPARE(plan.days()[i].date().date(), monday.addDays(i));
        }
        QCOMPARE(plan.days()[6].date().time(), QTime(1, 0)); // the first moment that day has
        QCOMPARE(plan.deadlines(), 2);
        const TaskWindow early = plan.days()[6].timed().first().window();
        QCOMPARE(early.end(), QDateTime(sunday, QTime(1, 30))); // moved on by the skipped hour
        // Half an hour back from 01:30 is 01:00, the first moment of the day, so the window does
        // not slip into Saturday.
        QCOMPARE(early.start().secsTo(early.end()), 30 * 60);
        // 17:00 is meant on the wall clock. The day starts at 01:00, so adding 17 hours to its
        // start would give 18:00.
        QCOMPARE(plan.days()[6].allDay().first().window().end(), QDateTime(sunday, QTime(17, 0)));
    }

    void daylightSavingWeeks_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("changeDay");
        // In the Berlin rows the change falls on the last day of the week, in the New York rows on
        // the first. Only the latter have a day after the change inside the plan.
        QTest::newRow("berlin spring")
            << QByteArray("Europe/Berlin") << QDate(2025, 3, 24) << QDate(2025, 3, 30);
        QTest::newRow("berlin autumn")
            << QByteArray("Europe/Berlin") << QDate(2025, 10, 20) << QDate(2025, 10, 26);
        QTest::newRow("new york spring")
            << QByteArray("America/New_York") << QDate(2025, 3, 9) << QDate(2025, 3, 9);
        QTest::newRow("new york autumn")
            << QByteArray("America/New_York") << QDate(2025, 11, 2) << QDate(2025, 11, 2);
    }

    void daylightSavingWeeks() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, firstDay);
        QFETCH(QDate, changeDay);
        ScopedTimeZone scoped(zone.constData());
        const QDateTime first(firstDay, QTime(0, 0));

        // A task due at 05:00 on the change day with a three-hour estimate, and one due at 00:30 the day
        // after the change with an hour's estimate, which starts the evening before.
        const QList<Todo> todos{task(1, changeDay, "05:00", 180), task(2, changeDay.addDays(1), "00:30", 60)};
        const WeekPlan plan = buildWeek(todos, first, {}, first, 7, true);

        QCOMPARE(plan.days().size(), 7);
        for (int i = 0; i < 7; ++i) {
            const QDateTime date = plan.days()[i].date();
            QCOMPARE(date.date(), firstDay.addDays(i));
            QCOMPARE(date.time(), QTime(0, 0));
            if (i > 0) {
                const bool afterChange = plan.days()[i - 1].date().date() == changeDay;
                // The change day is an hour short in March and an hour long in autumn. The
                // distance is measured from its start to the next one, so the odd value belongs to
                // the day after it.
                const qint64 expectedHours = !afterChange ? 24 : (changeDay.month() == 3 ? 23 : 25);
                QCOMPARE(plan.days()[i - 1].date().secsTo(date) / 3600, expectedHours);
            }
        }

        const int changeIndex = int(firstDay.daysTo(changeDay));
        const PlacedTask& early = plan.days()[changeIndex].timed().first();
        // In spring the three hours before 05:00 include the skipped one, so the window starts
        // when the clock reads 01:00 and not 02:00.
        QCOMPARE(early.window().end(), QDateTime(changeDay, QTime(5, 0)));
        // The estimate is exact minutes: three real hours before 05:00, whatever the clocks did.
        QCOMPARE(early.window().start().secsTo(early.window().end()), 3 * 3600);
        // Where the change day is the last one, the second task is due after the week and lies on
        // no day of the plan.
        if (changeIndex + 1 < 7) {
            const PlacedTask& late = plan.days()[changeIndex + 1].timed().first();
            // An hour before 00:30 is 23:30 on the change day, but the task is listed under the
            // day it is due.
            QCOMPARE(late.window().start(), QDateTime(changeDay, QTime(23, 30)));
            QCOMPARE(late.todo()->id(), 2);
        }
        // The week after starts exactly at the next local midnight.
        const WeekPlan next = buildWeek({}, QDateTime(firstDay.addDays(7), QTime(0, 0)), {}, first, 7, true);
        QCOMPARE(next.first().time(), QTime(0, 0));
        // end() is the start of the last day shown, so one calendar day further is the first day
        // of the next plan, with no gap or overlap between the two.
        QCOMPARE(plan.end().date().addDays(1), next.first().date());
    }
};

QTEST_GUILESS_MAIN(TestScheduleWeek)
#include "tst_schedule_week.moc"
