// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_schedule_fixtures.h"
#include "models/planning/schedule_week.h"
#include "providers/plan_source.h"
#include "screens/immersive/immersive_controller.h"
#include "widgets/planner/week_view_state.h"

#include <QSignalSpy>
#include <QtTest>

using namespace fixtures;

namespace {

// March 3, 2025 is a Monday. The event strings in gridBounds_data and the dates spelled out in
// sundayStartWeek belong to this same week, so moving this date means changing them too.
const QDate monday(2025, 3, 3);
const QDate wednesday = monday.addDays(2);

// Plans the seven days from Monday 00:00 with a fixed now of Monday 09:00, so the bounds under
// test depend on the blocks passed in and not on the real date.
WeekPlan weekOf(const QList<Todo>& todos, const QList<CalendarEvent>& events) {
    return buildWeek(todos, QDateTime(monday, QTime(0, 0)), events, at(monday, 9), 7, true);
}

// A controller on fixed tasks at a moment that can be moved.
struct Screen {
    // The lambda given to plans reads this member each time it is called, so a test moves time by
    // assigning to it. Nothing is notified by the assignment: the views see the new moment at
    // their next tick or rebuild().
    QDateTime clock;
    // Declared before the controller, which holds a pointer to it, so that it is destroyed after
    // the controller.
    PlanSource plans;
    ImmersiveController controller;

    Screen(QDateTime at, const QList<Todo>& todos = {}, bool singleDay = false, int weekStartsOn = 1)
        : clock(std::move(at)) {
        // The lambda captures this, so a Screen has to stay where it was built; a copy or a move
        // would leave plans reading the clock of the old object.
        plans.setClock([this] { return clock; });
        plans.setInputs(todos, {}, weekStartsOn, true);
        controller.setPlanSource(&plans);
        controller.setSingleDayInput(singleDay);
        // Short enough for controlsHideAfterTheLastInput to wait for the bar to go without slowing
        // the run.
        controller.setHideDelayMs(60);
        // QML calls this once an item's properties are set. Here it is called by hand, and last,
        // so that the controller starts with its plan source and span in place.
        controller.componentComplete();
    }
};

} // namespace

// Checks the controller together with the free functions in immersive that do its arithmetic. With
// no timed tasks the grid runs from 8 to 18, and at the starting 64 pixels an hour that makes 640
// pixels; the expected offsets below rest on those numbers.
class TestImmersiveController : public QObject {
    Q_OBJECT

private slots:
    // Hours 8 to 18 are the least the grid shows. A block outside them moves the bound to the
    // whole hour that contains it: a start at 06:30 gives 6, an end at 18:01 gives 19, while an
    // end at exactly 18:00 adds nothing.
    void gridBounds_data() {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const QList<CalendarEvent> none;
        QTest::addRow("nothing timed") << QList<Todo>{task(1, wednesday)} << none << 8 << 18;
        QTest::addRow("10:00 to 12:30 keeps the minimum")
            << QList<Todo>{taskBetween(1, wednesday, QTime(10, 0), QTime(12, 30))} << none << 8 << 18;
        QTest::addRow("18:01 extends to 19:00")
            << QList<Todo>{taskBetween(1, wednesday, QTime(17, 0), QTime(18, 1))} << none << 8 << 19;
        QTest::addRow("18:00 stays") << QList<Todo>{taskBetween(1, wednesday, QTime(17, 0), QTime(18, 0))}
                                     << none << 8 << 18;
        QTest::addRow("early start") << QList<Todo>{taskBetween(1, wednesday, QTime(6, 30), QTime(7, 0))}
                                     << none << 6 << 18;
        // Due at 01:00 with 120 minutes of work, the task starts at 23:00 on Tuesday. The first
        // hour becomes 0 and the last stays 18, so the evening part does not stretch the grid to
        // 24.
        QTest::addRow("from the evening before")
            << QList<Todo>{task(1, wednesday, "01:00", 120)} << none << 0 << 18;
        QTest::addRow("late evening")
            << QList<Todo>{taskBetween(1, wednesday, QTime(22, 0), QTime(23, 59))} << none << 8 << 24;
        // The end is 00:00 on Thursday. It has to count as hour 24 of Wednesday; read as hour 0 it
        // would leave the event's evening outside the grid.
        QTest::addRow("an event ending at midnight reaches 24:00")
            << QList<Todo>{}
            << QList<CalendarEvent>{calendarEvent("Night shift", "2025-03-05T21:00:00",
                                                  "2025-03-06T00:00:00")}
            << 8 << 24;
    }

    void gridBounds() {
        QFETCH(QList<Todo>, todos);
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(int, first);
        QFETCH(int, last);
        // The parentheses around HourRange keep the comma inside the braces from being read as
        // another macro argument.
        QCOMPARE(immersive::gridBounds(weekOf(todos, events)), (HourRange{first, last}));
    }

    // At 14:00 the now line is 6 hours down, at 384 pixels, and following puts it 126 pixels below
    // the top of a 300 pixel view: 384 - 126 = 258. The other rows run into a limit, which is 0 at
    // the top and 640 less the viewport at the end, so 140 for a view of 500 and 340 for one of
    // 300.
    void followAndClamp_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("offset");
        QTest::addRow("14:00 in 300") << QTime(14, 0) << 300.0 << 258.0;
        QTest::addRow("14:00 in 500, held at the end") << QTime(14, 0) << 500.0 << 140.0;
        QTest::addRow("08:30, held at the top") << QTime(8, 30) << 300.0 << 0.0;
        QTest::addRow("18:00, held at the bottom") << QTime(18, 0) << 300.0 << 340.0;
    }

    void followAndClamp() {
        QFETCH(QTime, now);
        QFETCH(double, viewport);
        QFETCH(double, offset);
        Screen screen(QDateTime(wednesday, now));
        // Following needs a viewport height, so the offset is only worth checking after this call.
        screen.controller.setViewportHeight(viewport);
        QCOMPARE(screen.controller.hourHeight(), 64.0);
        QVERIFY(screen.controller.follow());
        QVERIFY(screen.controller.hasNow());
        QCOMPARE(screen.controller.offset(), offset);
        // Works out the same offset from the free functions alone, so the controller and the
        // functions cannot drift apart. The range {8, 18}, the 10 hours and the 64 pixels must
        // match the empty plan's grid.
        const double y =
            immersive::nowY(screen.controller.anchor(), false, QDateTime(wednesday, now), {8, 18}, 64)
                .value();
        QCOMPARE(immersive::followOffset(y, viewport, 10, 64), offset);
    }

    void tickMovesTheViewWithTheClock() {
        Screen screen(at(wednesday, 14));
        screen.controller.setViewportHeight(300);
        QCOMPARE(screen.controller.offset(), 258.0);
        // Shortens the tick so that the moved clock is picked up within the wait. Half an hour is
        // 32 pixels, which takes the offset from 258 to 290.
        screen.controller.setTickIntervalMs(20);
        screen.clock = at(wednesday, 14, 30);
        QTRY_COMPARE(screen.controller.offset(), 290.0);
        // Looking at next week, the clock moves on and the view stays.
        screen.controller.step(1);
        screen.clock = at(wednesday, 15);
        // Waiting for now() to reach 15:00 proves that a tick has run. Without it the offset check
        // below would pass before the controller had looked at the clock.
        QTRY_COMPARE(screen.controller.now(), at(wednesday, 15));
        QCOMPARE(screen.controller.offset(), 0.0);
        QVERIFY(!screen.controller.hasNow());
    }

    void clampHoldsBothEnds() {
        // Ten hours of 64 pixels are 640, so in a view of 300 the offset may run from 0 to 640 -
        // 300 = 340.
        QCOMPARE(immersive::clampOffset(-20, 300, 10, 64), 0.0);
        QCOMPARE(immersive::clampOffset(1000, 300, 10, 64), 340.0);
        QCOMPARE(immersive::clampOffset(100, 1000, 10, 64), 0.0); // content shorter than the view
    }

    void nowLineOnlyInTheDaysOnShow() {
        Screen screen(at(wednesday, 14));
        screen.controller.setViewportHeight(300);
        QVERIFY(screen.controller.hasNow());
        QCOMPARE(screen.controller.nowYValue(), 384.0);
        screen.controller.step(1);
        QVERIFY(!screen.controller.hasNow());
        QVERIFY(!screen.controller.follow());
        QCOMPARE(screen.controller.offset(), 0.0);
        // Outside the hours on show there is no line either.
        QVERIFY(!immersive::nowY(QDateTime(monday, QTime(0, 0)), false, at(wednesday, 6), {8, 18}, 64));
        // The closing hour still counts as on show: at 18:00 the line lies on the bottom edge, 10
        // * 64 = 640.
        QCOMPARE(
            immersive::nowY(QDateTime(monday, QTime(0, 0)), false, at(wednesday, 18), {8, 18}, 64).value(),
            640.0);
    }

    // Week starts use Qt's day numbers, where 7 is Sunday. The week around Wednesday, March 5 then
    // runs from Sunday, March 2 to Saturday, March 8.
    void sundayStartWeek() {
        Screen screen(at(wednesday, 10), {}, false, 7);
        QCOMPARE(screen.controller.anchor(), QDateTime(monday.addDays(-1), QTime(0, 0)));
        QCOMPARE(screen.controller.plan().days().size(), 7);
        QCOMPARE(screen.controller.plan().end().date(), QDate(2025, 3, 8));
    }

    // When the week on show holds now, narrowing to one day picks today and not the first day of
    // the week, and widening again returns to that week's Monday.
    void setSpanLookingAtThePresent() {
        Screen screen(at(wednesday, 10));
        screen.controller.setSpan(true);
        QVERIFY(screen.controller.singleDay());
        QCOMPARE(screen.controller.anchor(), QDateTime(wednesday, QTime(0, 0)));
        QVERIFY(screen.controller.follow());
        screen.controller.setSpan(false);
        QCOMPARE(screen.controller.anchor(), QDateTime(monday, QTime(0, 0)));
    }

    // When now is not on show there is no today to pick, so one day becomes the first day of the
    // week being looked at. In that span step(1) moves by a day, and widening goes to the week
    // around the day reached, not to the present one.
    void setSpanLookingElsewhere() {
        Screen screen(at(wednesday, 10));
        screen.controller.step(1); // the week of March 10
        screen.controller.setSpan(true);
        QCOMPARE(screen.controller.anchor(), QDateTime(monday.addDays(7), QTime(0, 0)));
        screen.controller.step(1);
        screen.controller.step(1); // Wednesday, March 12
        screen.controller.setSpan(false);
        QCOMPARE(screen.controller.anchor(), QDateTime(monday.addDays(7), QTime(0, 0)));
        // Follow is on although March 5 lies outside this week: it is a mode that is switched on
        // or off and does not say that now is on show. hasNow() answers that.
        QVERIFY(screen.controller.follow());
    }

    void zoomKeepsTheAnchorAndStopsAtTheLimits() {
        Screen screen(at(wednesday, 10));
        screen.controller.setViewportHeight(300);
        // The last argument is the width of the ruler. A pointer at x 400 is past its 46 pixels
        // and scrolls; one at x 10 is over it and zooms.
        screen.controller.wheel(10, 400, 0, 46); // a scroll: follow goes off
        QVERIFY(!screen.controller.follow());
        const double offset = screen.controller.offset();
        const double under = (offset + 150) / 64; // hours below the top at mid-view
        screen.controller.zoomBy(1.4);
        QCOMPARE(screen.controller.hourHeight(), 64 * 1.4);
        // The hour at mid-view, 150 pixels into a view of 300, must be the same before and after
        // the zoom.
        QCOMPARE((screen.controller.offset() + 150) / screen.controller.hourHeight(), under);
        for (int i = 0; i < 20; ++i)
            screen.controller.zoomBy(1.4);
        // From 89.6 pixels the sixth further step would pass 600, so the rest of the loop pushes
        // against the limit.
        QCOMPARE(screen.controller.hourHeight(), 600.0);
        for (int i = 0; i < 40; ++i)
            screen.controller.wheel(120, 10, 100, 46); // over the ruler: shorter hours
        QCOMPARE(screen.controller.hourHeight(), 14.0);
        // At 14 pixels an hour the ten hours take 140 pixels, less than the view of 300, so there
        // is nothing to scroll.
        QCOMPARE(screen.controller.offset(), 0.0);
    }

    void dragAndPinch() {
        Screen screen(at(wednesday, 10));
        screen.controller.setViewportHeight(300);
        screen.controller.dragStart(200);
        screen.controller.dragMove(150); // the finger went up 50: the view scrolls down 50
        QVERIFY(!screen.controller.follow());
        // Taken after the first move, so the next check measures only the second one and does not
        // depend on where following had left the view.
        const double scrolled = screen.controller.offset();
        screen.controller.dragMove(100);
        QCOMPARE(screen.controller.offset(), scrolled + 50);
        screen.controller.pinchStart(100);
        screen.controller.pinchUpdate(2);
        QCOMPARE(screen.controller.hourHeight(), 128.0);
        screen.controller.followNow();
        QVERIFY(screen.controller.follow());
    }

    // The hide timer can fire only while a QTRY macro runs the event loop, so the plain checks
    // after construction and after wake() still find the bar shown.
    void controlsHideAfterTheLastInput() {
        Screen screen(at(wednesday, 10));
        QSignalSpy shown(&screen.controller, &ImmersiveController::controlsShownChanged);
        QVERIFY(screen.controller.controlsShown());
        QTRY_VERIFY(!screen.controller.controlsShown());
        screen.controller.wake();
        QVERIFY(screen.controller.controlsShown());
        QTRY_VERIFY(!screen.controller.controlsShown());
        // Hidden, shown by wake(), hidden again. The spy was attached after the bar first
        // appeared, so that is not counted.
        QCOMPARE(shown.size(), 3);
    }

    // Both tasks are running at 10:15. The one that ends first takes the title, with 45 minutes to
    // 11:00, and the other is only counted in "+1 more".
    void banner() {
        const Todo running = taskBetween(1, wednesday, QTime(9, 0), QTime(11, 0));
        const Todo other = taskBetween(2, wednesday, QTime(9, 30), QTime(12, 0));
        Screen screen(at(wednesday, 10, 15), {running, other});
        QCOMPARE(screen.controller.bannerTitle(), QStringLiteral("Task 1"));
        QCOMPARE(screen.controller.bannerLine(), QStringLiteral("45 minutes left   +1 more"));
        QCOMPARE(screen.controller.undatedCount(), 0);
    }

    // The timeline opened over the week view reads the week view's plan and clock: a task that
    // arrives, or a minute that passes, reaches both without anyone passing it along.
    void timelineAndWeekViewShareOnePlan() {
        Screen screen(at(wednesday, 9), {taskBetween(1, wednesday, QTime(10, 0), QTime(11, 0))});
        WeekViewState week;
        week.setPlanSource(&screen.plans);
        week.componentComplete();
        QCOMPARE(week.plan().deadlines(), 1);
        QCOMPARE(screen.controller.plan().deadlines(), 1);
        QCOMPARE(week.now(), screen.controller.now());

        QSignalSpy timelineChanged(&screen.controller, &ImmersiveController::changed);
        QSignalSpy weekChanged(&week, &WeekViewState::changed);
        // At 09:00 the new second task is running and the third has no date, so one call changes
        // the banner and the undated count in both views. Each must announce it exactly once.
        screen.plans.setInputs({taskBetween(1, wednesday, QTime(10, 0), QTime(11, 0)),
                                taskBetween(2, wednesday, QTime(9, 0), QTime(9, 45)), task(3)},
                               {}, 1, true);
        QCOMPARE(timelineChanged.size(), 1);
        QCOMPARE(weekChanged.size(), 1);
        QCOMPARE(screen.controller.bannerTitle(), QStringLiteral("Task 2"));
        QCOMPARE(week.runningTitle(), QStringLiteral("Task 2"));
        QCOMPARE(screen.controller.undatedCount(), 1);
        QCOMPARE(week.undated().size(), 1);

        screen.clock = at(wednesday, 10, 30);
        // rebuild() makes each view read the shared clock now, without waiting for a tick. At
        // 10:30 the second task is over and the first is running.
        screen.controller.rebuild();
        week.rebuild();
        QCOMPARE(week.now(), at(wednesday, 10, 30));
        QCOMPARE(screen.controller.now(), week.now());
        QCOMPARE(screen.controller.bannerTitle(), QStringLiteral("Task 1"));
        QCOMPARE(week.runningTitle(), QStringLiteral("Task 1"));
    }
};

// No window is opened here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestImmersiveController)
#include "tst_immersive_controller.moc"
