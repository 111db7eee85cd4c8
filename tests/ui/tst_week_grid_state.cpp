// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_schedule_fixtures.h"
#include "models/planning/schedule_week.h"
#include "providers/plan_source.h"
#include "time_zone.h"
#include "widgets/planner/week_grid_state.h"
#include "widgets/planner/week_view_state.h"
#include "widgets/planner/week_view_texts.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace fixtures;

namespace {

// Checks the planner's state objects without any window: WeekGridState, which places blocks and
// chips and handles zooming, dragging and dropping, and WeekViewState, which picks the shown
// period and words its titles and banner. Grid tests build a WeekPlan with buildWeek, hand it to
// the state with show(), act on it, and read the block and chip models or the reschedule signal.
// View tests feed tasks and a replaceable clock into a PlanSource, attach it to the view and call
// componentComplete() before reading anything. Dates are fixed around this Monday, so day index 0
// is 3 March and Wednesday is 2.
const QDate monday(2025, 3, 3);
const QDate wednesday = monday.addDays(2);

// The due time is the end of the block and the estimate reaches back from it: "10:00" with 60
// minutes covers 09:00 to 10:00. `access` decides whether the task may be moved; "read" makes it
// fixed.
Todo editable(int id, QDate due, const QString& time, std::optional<int> estimate,
              const QString& access = "owner") {
    QJsonObject json{{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}, {"access", access}};
    json.insert("due_date", due.toString(Qt::ISODate));
    // An empty time leaves the key out, which makes the task an all-day one: it becomes a chip
    // above the hours and not a block.
    if (!time.isEmpty())
        json.insert("due_time", time);
    if (estimate)
        json.insert("estimated_minutes", *estimate);
    return Todo::fromJson(json);
}

// Seven days from Monday midnight with the weekend shown, so a block's `day` runs from 0 for
// Monday to 6 for Sunday.
WeekPlan weekOf(const QList<Todo>& todos, const QDateTime& now, const QList<CalendarEvent>& events = {}) {
    return buildWeek(todos, QDateTime(monday, QTime(0, 0)), events, now, 7, true);
}

// A grid state showing `plan`, laid out at 100 pixels per column and 500 pixels of hours.
struct Grid {
    // Must stay the first member: the testers and the spy below take pointers into it when they
    // are built, and are destroyed before it because members go in reverse order.
    WeekGridState state;
    // Watches the model through the whole test and reports a failure when its signals and its rows
    // contradict each other, even where a test checks no signals itself.
    QAbstractItemModelTester blockTester{state.blocks()};
    QAbstractItemModelTester chipTester{state.chips()};
    QSignalSpy reschedules{&state, &WeekGridState::rescheduleRequested};

    // The hour height is left at its default of 56 pixels, so a vertical move of 14 pixels is 15
    // minutes and a sideways move of 100 is one day.
    Grid(const WeekPlan& plan, const QDateTime& now) {
        state.setColumnWidth(100);
        state.setViewportHeight(500);
        state.show(plan, now);
    }

    // Looks the row up anew at each call, so it follows the task when rows shift. The task must
    // have a block, since rowOfTodo() gives -1 for one that has none.
    const PlanItemRow& block(int todoId) const {
        return state.blocks()->at(state.blocks()->rowOfTodo(todoId));
    }
    int row(int todoId) const { return state.blocks()->rowOfTodo(todoId); }

    // The last reschedule as "yyyy-MM-dd HH:mm / minutes".
    QString lastReschedule() const {
        // Without this, last() would be called on an empty list; "none" gives a readable mismatch
        // instead.
        if (reschedules.isEmpty())
            return QStringLiteral("none");
        // Argument 1 is the new due time, which is the block's end, and argument 2 the new
        // estimate in minutes. A block from 10:00 to 11:00 on Wednesday reads "2025-03-05 11:00 /
        // 60".
        const QList<QVariant>& last = reschedules.last();
        return last.at(1).toDateTime().toString(u"yyyy-MM-dd HH:mm") + QStringLiteral(" / ") +
               QString::number(last.at(2).toInt());
    }
};

} // namespace

// Qt Test runs a slot ending in _data first and then the slot it is named after once for each row.
// The tests build their own states, so none depends on what another left behind.
class TestWeekGridState : public QObject {
    Q_OBJECT

private slots:
    void titles_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("weekend");
        QTest::addColumn<QString>("weekBar");
        QTest::addColumn<QString>("gridBar");
        QTest::addRow("one day") << QDate(2025, 3, 5) << 1 << false << "Wednesday 5 Mar"
                                 << "Wednesday, Mar 5";
        // The two bars differ on purpose: the week bar names the month once when both ends share
        // it and uses an en dash, the grid bar repeats the month and uses a hyphen.
        QTest::addRow("one month") << QDate(2025, 3, 24) << 7 << true << "Mar 24 \u2013 30"
                                   << "Mar 24 - Mar 30";
        // With the weekend hidden the range ends on Friday, 4 April, although seven days were
        // asked for.
        QTest::addRow("two months, weekend hidden")
            << QDate(2025, 3, 31) << 7 << false << "Mar 31 \u2013 Apr 4"
            << "Mar 31 - Apr 4";
        QTest::addRow("two years") << QDate(2025, 12, 29) << 7 << true << "Dec 29 \u2013 Jan 4"
                                   << "Dec 29 - Jan 4";
    }

    void titles() {
        QFETCH(QDate, first);
        QFETCH(int, days);
        QFETCH(bool, weekend);
        QFETCH(QString, weekBar);
        QFETCH(QString, gridBar);
        const WeekPlan plan =
            buildWeek({}, QDateTime(first, QTime(0, 0)), {}, QDateTime(first, QTime(9, 0)), days, weekend);
        QCOMPARE(weekBarTitle(plan), weekBar);
        // The week bar reads from the plan alone that it is a single day; the grid bar has to be
        // told.
        QCOMPARE(gridBarTitle(plan, days == 1), gridBar);
    }

    void deadlineWording() {
        QCOMPARE(deadlineCountText(0), QStringLiteral("0 deadlines"));
        QCOMPARE(deadlineCountText(1), QStringLiteral("1 deadline"));
        QCOMPARE(deadlineCountText(2), QStringLiteral("2 deadlines"));
    }

    void viewStateWordsTheCurrentPeriod() {
        // The clock is captured by reference, so assigning to it later moves "now" for the plan
        // source. It is declared first and so outlives both the source and the view that use it.
        QDateTime clock = at(wednesday, 9);
        PlanSource plans;
        WeekViewState view;
        view.setPlanSource(&plans);
        plans.setClock([&clock] { return clock; });
        // Task 2 is due on 12 March, in the following week, so the count below has to be 1 and not
        // 2. The last two arguments are the first day of the week, 1 for Monday, and whether
        // weekends are shown.
        plans.setInputs({editable(1, wednesday, "10:00", 60), editable(2, monday.addDays(9), "", {})}, {}, 1,
                        true);
        // No QML engine builds this object, so the test makes the call an engine would make once
        // the properties are set.
        view.componentComplete();
        QVERIFY(view.isCurrent());
        QCOMPARE(view.weekTitle(), QStringLiteral("Mar 3 \u2013 9"));
        QCOMPARE(view.deadlineText(), QStringLiteral("1 deadline"));
        QCOMPARE(view.todayText(), QStringLiteral("This week"));
        QCOMPARE(view.backTip(), QStringLiteral("Previous week"));
        view.step(1);
        QVERIFY(!view.isCurrent());
        QCOMPARE(view.weekTitle(), QStringLiteral("Mar 10 \u2013 16"));
        view.setSingleDay(true);
        // Week to day shows the first day of the shown week.
        QCOMPARE(view.weekTitle(), QStringLiteral("Monday 10 Mar"));
        QCOMPARE(view.todayText(), QStringLiteral("Today"));
        QCOMPARE(view.forwardTip(), QStringLiteral("Next day"));
        view.today();
        QVERIFY(view.isCurrent());
        QCOMPARE(view.gridTitle(), QStringLiteral("Wednesday, Mar 5"));
        // Leaving the day view on Wednesday has to widen to the week around it, starting on Monday
        // and not on the day that was shown.
        view.setSingleDay(false);
        QCOMPARE(view.start(), QDateTime(monday, QTime(0, 0)));
    }

    void nowBanner() {
        QDateTime clock = at(wednesday, 9, 35);
        PlanSource plans;
        WeekViewState view;
        view.setPlanSource(&plans);
        plans.setClock([&clock] { return clock; });
        const CalendarEvent standUp = calendarEvent("Stand-up", "2025-03-05T09:30:00", "2025-03-05T09:45:00");
        // At 09:35 three things run: the event until 09:45, task 1 from 09:00 to 10:00 and task 2
        // from 09:00 to 11:00. The banner takes the one that ends first and counts the other two.
        plans.setInputs({editable(1, wednesday, "10:00", 60), editable(2, wednesday, "11:00", 120)},
                        {standUp}, 1, true);
        view.componentComplete();
        QVERIFY(view.hasRunning());
        // Of three running items the event ends first.
        QCOMPARE(view.runningTitle(), QStringLiteral("Stand-up"));
        QCOMPARE(view.runningLine(), QStringLiteral("due 09:45 · 10 minutes left   +2 more running"));
        QVERIFY(!view.runningTodo().isValid());
        // At 09:50 the event is over, leaving task 1 with 10 minutes and task 2 as the one more.
        // The view takes up the new time in rebuild().
        clock = at(wednesday, 9, 50);
        view.rebuild();
        QCOMPARE(view.runningTitle(), QStringLiteral("Task 1"));
        QCOMPARE(view.runningLine(), QStringLiteral("due 10:00 · 10 minutes left   +1 more running"));
        QCOMPARE(view.runningTodo().value<Todo>().id(), 1);
    }

    void pagingAcrossDaylightSaving_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("weekStartsOn");
        // The clocks change on 30 March, so the first step goes from Monday 24 March to Monday 31
        // March, across a day of 23 hours.
        QTest::addRow("spring forward, Monday weeks") << QDate(2025, 3, 26) << 1;
        QTest::addRow("autumn back, Monday weeks") << QDate(2025, 10, 22) << 1;
        // Weeks that start on Sunday put the first step right on 26 October, the day of the
        // change, so that shown week begins with a day of 25 hours.
        QTest::addRow("autumn back, Sunday weeks") << QDate(2025, 10, 22) << 7;
    }

    void pagingAcrossDaylightSaving() {
        QFETCH(QDate, today);
        QFETCH(int, weekStartsOn);
        // Must come before the first QDateTime, because these are local times. In a zone without
        // these clock changes the test would prove nothing.
        ScopedTimeZone berlin("Europe/Berlin");
        QDateTime clock(today, QTime(12, 0));
        PlanSource plans;
        WeekViewState view;
        view.setPlanSource(&plans);
        plans.setClock([&clock] { return clock; });
        plans.setInputs({}, {}, weekStartsOn, true);
        view.componentComplete();
        const QDateTime first = view.start();
        for (int week = 1; week <= 3; ++week) {
            view.step(1);
            // Catches paging by hours instead of days: 168 hours after midnight on 24 March is
            // 01:00 on 31 March, and 168 hours after midnight on 20 October is 23:00 on the 26th,
            // a day short.
            QCOMPARE(view.start().time(), QTime(0, 0));
            QCOMPARE(view.start().date(), first.date().addDays(7 * week));
            QCOMPARE(view.start().date().dayOfWeek(), weekStartsOn);
            QCOMPARE(view.plan().days().size(), 7);
        }
        // Three steps forward and one back leave the view two weeks on, hence 14 days.
        view.step(-1);
        QCOMPARE(view.start().date(), first.date().addDays(14));
        view.today();
        QVERIFY(view.isCurrent());
        QCOMPARE(view.start(), first);
    }

    void singleDayPagingShowsTheHiddenWeekend() {
        QDateTime clock = at(QDate(2025, 3, 7), 12); // a Friday
        PlanSource plans;
        WeekViewState view;
        view.setPlanSource(&plans);
        plans.setClock([&clock] { return clock; });
        // The last argument hides the weekend in the week view. Paging by single days must not
        // skip Saturday and Sunday all the same.
        plans.setInputs({}, {}, 1, false);
        view.setSingleDay(true);
        view.componentComplete();
        QStringList titles;
        for (int i = 0; i < 4; ++i) {
            // The title is noted before the step, so the list starts with the Friday the view
            // opens on and its four entries end on Monday.
            titles << view.weekTitle();
            QCOMPARE(view.plan().days().size(), 1);
            view.step(1);
        }
        QCOMPARE(titles, (QStringList{"Friday 7 Mar", "Saturday 8 Mar", "Sunday 9 Mar", "Monday 10 Mar"}));
    }

    void wideStateFollowsNowUntilPaged() {
        QDateTime clock = at(QDate(2025, 3, 9), 23, 50); // Sunday night
        PlanSource widePlans;
        WeekViewState wide;
        wide.setPlanSource(&widePlans);
        // Following now lets the view move on by itself: ten minutes after midnight the shown week
        // changes from 3 March to 10 March at the next rebuild().
        wide.setFollowNow(true);
        widePlans.setClock([&clock] { return clock; });
        widePlans.setInputs({}, {}, 1, true);
        wide.componentComplete();
        QCOMPARE(wide.start().date(), monday);
        clock = at(QDate(2025, 3, 10), 0, 10);
        wide.rebuild();
        QCOMPARE(wide.start().date(), QDate(2025, 3, 10));
        QVERIFY(wide.isCurrent());

        PlanSource compactPlans;

        WeekViewState compact;

        compact.setPlanSource(&compactPlans);
        // Both plan sources read this one variable, so it is set back to Sunday night to give the
        // second view the same start. That view leaves following at its default.
        clock = at(QDate(2025, 3, 9), 23, 50);
        compactPlans.setClock([&clock] { return clock; });
        compactPlans.setInputs({}, {}, 1, true);
        compact.componentComplete();
        clock = at(QDate(2025, 3, 10), 0, 10);
        compact.rebuild();
        // The week view keeps the week it opened on and offers the way back.
        QCOMPARE(compact.start().date(), monday);
        QVERIFY(!compact.isCurrent());
    }

    void zoomButtonsStopAtTheLimits() {
        Grid grid(weekOf({}, at(wednesday, 9)), at(wednesday, 9));
        QSignalSpy zoomed(&grid.state, &WeekGridState::hourHeightChanged);
        double offset = 100;
        // zoom() takes the factor, the pointer's height in the view and the scroll offset, and
        // returns the offset to scroll to, which is fed into the next call. One step multiplies by
        // 1.4, so the eighth passes 600 and is held there; the other calls have nothing left to
        // do.
        for (int i = 0; i < 20; ++i)
            offset = grid.state.zoom(WeekGridState::zoomStep, 0, offset);
        QCOMPARE(grid.state.hourHeight(), 600.0);
        // Remembers how often the height has changed, so that the extra call at the limit can be
        // shown to send no further signal.
        const int steps = int(zoomed.size());
        QCOMPARE(grid.state.zoom(WeekGridState::zoomStep, 0, 1234), 1234.0); // nothing moves at 600
        QCOMPARE(zoomed.size(), steps);
        for (int i = 0; i < 20; ++i)
            offset = grid.state.zoom(1 / WeekGridState::zoomStep, 0, offset);
        QCOMPARE(grid.state.hourHeight(), 14.0);
        QCOMPARE(offset, 0.0); // 24 hours of 14 pixels fit into 500
    }

    void wheelZoomKeepsTheTimeUnderThePointer_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("control");
        // Qt's angle: positive turns the wheel away from the user (a scroll up), negative toward
        // the user (a scroll down). Scrolling down makes the hours shorter.
        QTest::addColumn<double>("angleDeltaY");
        QTest::addColumn<double>("expectedHeight");
        QTest::addRow("over the ruler, away: taller") << 20.0 << false << 120.0 << 56 * 1.15;
        QTest::addRow("over the ruler, toward: shorter") << 20.0 << false << -120.0 << 56 / 1.15;
        QTest::addRow("ctrl over a day, away: taller") << 300.0 << true << 120.0 << 56 * 1.15;
        QTest::addRow("ctrl over a day, toward: shorter") << 300.0 << true << -120.0 << 56 / 1.15;
        // A vertical angle of 0 counts as not turned away from the user, so it shortens the hours
        // like a scroll down.
        QTest::addRow("a sideways turn: shorter") << 20.0 << false << 0.0 << 56 / 1.15;
        // A height of 56 marks the row that must not zoom: without Ctrl, the wheel over a day is
        // left to scrolling.
        QTest::addRow("over a day scrolls") << 300.0 << false << -120.0 << 56.0;
    }

    void wheelZoomKeepsTheTimeUnderThePointer() {
        QFETCH(double, x);
        QFETCH(bool, control);
        QFETCH(double, angleDeltaY);
        QFETCH(double, expectedHeight);
        Grid grid(weekOf({}, at(wednesday, 9)), at(wednesday, 9));
        const double contentY = 500; // the view starts at about 08:56
        const double pointerY = 340; // 15:00 is at 840 pixels, 340 below the top of the view
        const double offset = grid.state.wheel(angleDeltaY, x, pointerY, control, 46, contentY);
        QCOMPARE(grid.state.hourHeight(), expectedHeight);
        if (expectedHeight == 56.0) {
            // -1 tells the caller that the wheel was not used for zooming, so there is no new
            // offset to apply.
            QCOMPARE(offset, -1.0);
            return;
        }
        // At 64.4 pixels an hour 15:00 lies at 966, so the returned offset has to be 626 for it to
        // stay 340 pixels below the top.
        QCOMPARE((offset + pointerY) / grid.state.hourHeight(), 15.0);
    }

    void openingPlacement_data() {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<double>("offset");
        // The tasks span 09:00 to 11:00. With a quarter of an hour of air on both sides that makes
        // 2.5 hours, so 500 pixels give 200 an hour, and the view starts at 08:45: 8.75 times 200
        // is 1750.
        QTest::addRow("busy day fills the view")
            << QList<Todo>{taskBetween(1, wednesday, QTime(9, 0), QTime(10, 0)),
                           taskBetween(2, wednesday, QTime(10, 0), QTime(11, 0))}
            << 1 << 200.0 << 1750.0;
        QTest::addRow("empty week opens at 08:00") << QList<Todo>{} << 7 << 56.0 << 448.0;
        // In a week the height stays at 56 and the offset alone is chosen: a quarter of an hour
        // before the first task at 13:00.
        QTest::addRow("week keeps its zoom")
            << QList<Todo>{taskBetween(1, wednesday, QTime(13, 0), QTime(14, 0))} << 7 << 56.0 << 12.75 * 56;
    }

    void openingPlacement() {
        QFETCH(QList<Todo>, todos);
        QFETCH(int, days);
        QFETCH(double, hourHeight);
        QFETCH(double, offset);
        const QDateTime first(days == 1 ? wednesday : monday, QTime(0, 0));
        const WeekPlan plan = buildWeek(todos, first, {}, at(wednesday, 7), days, true);
        // A bare state and not a Grid, because the height of the view must reach it through
        // place() alone.
        WeekGridState state;
        state.show(plan, at(wednesday, 7));
        // The refused call must not use up the one placement: the next call, with a real height,
        // still has to work.
        QCOMPARE(state.place(0), -1.0); // no height yet: waits
        QCOMPARE(state.place(500), offset);
        QCOMPARE(state.hourHeight(), hourHeight);
        QVERIFY(state.placed());
        QCOMPARE(state.place(500), -1.0); // once in the grid's life
    }

    void blocks_data() {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("showTime");
        QTest::addColumn<int>("titleLines");
        QTest::addRow("exact") << editable(1, wednesday, "10:00", 60) << at(monday, 9) << "09:00 - 10:00"
                               << false << false << true << 3;
        // A task without an estimate is drawn as half an hour, and the "~" in place of the dash
        // marks its start as assumed.
        QTest::addRow("no estimate") << editable(1, wednesday, "10:00", {}) << at(monday, 9) << "09:30 ~10:00"
                                     << false << false << false << 1; // 28 pixels tall
        QTest::addRow("running") << editable(1, wednesday, "10:00", 60) << at(wednesday, 9, 30)
                                 << "09:00 - 10:00" << false << true << true << 3;
        // The end does not belong to the block: at exactly 10:00 the task no longer runs and is
        // late.
        QTest::addRow("late") << editable(1, wednesday, "10:00", 60) << at(wednesday, 10) << "09:00 - 10:00"
                              << true << false << true << 3;
        // This row and the next stand on either side of 34 pixels. Below that the time is hidden
        // and the title gets one line; from there on the time shows and the title may take three.
        QTest::addRow("33 pixels") << editable(1, wednesday, "10:00", 35) << at(monday, 9) << "09:25 - 10:00"
                                   << false << false << false << 1;
        QTest::addRow("34 pixels") << editable(1, wednesday, "10:00", 36) << at(monday, 9) << "09:24 - 10:00"
                                   << false << false << true << 3;
    }

    void blocks() {
        QFETCH(Todo, todo);
        QFETCH(QDateTime, now);
        QFETCH(QString, timeText);
        QFETCH(bool, late);
        QFETCH(bool, running);
        QFETCH(bool, showTime);
        QFETCH(int, titleLines);
        Grid grid(weekOf({todo}, now), now);
        // The default of 56 would not do: 36 minutes would be 33.6 pixels, and both rows would
        // fall below the limit.
        grid.state.zoomTo(57, 0, 0); // 35 minutes are 33.25 pixels, 36 are 34.2
        const PlanItemRow& block = grid.block(1);
        QCOMPARE(block.timeText, timeText);
        QCOMPARE(block.late, late);
        QCOMPARE(block.running, running);
        QCOMPARE(block.showTime, showTime);
        QCOMPARE(block.titleLines, titleLines);
        QCOMPARE(block.day, 2);
    }

    // Four lanes are drawn. Up to four tasks at the same time get one each; with more, three keep
    // a lane and the last is used for the fold, so 5 tasks give 3 blocks and "+2 more".
    void crowdedTimesFoldIntoMore_data() {
        QTest::addColumn<int>("together"); // tasks due at the same minute on Wednesday
        QTest::addColumn<int>("blocks");   // task blocks drawn
        QTest::addColumn<QString>("more"); // the fold's title, or "" for none
        QTest::addRow("four fit") << 4 << 4 << "";
        QTest::addRow("five: three and two more") << 5 << 3 << "+2 more";
        QTest::addRow("hundreds") << 600 << 3 << "+597 more";
    }
    void crowdedTimesFoldIntoMore() {
        QFETCH(int, together);
        QFETCH(int, blocks);
        QFETCH(QString, more);
        QList<Todo> todos;
        for (int id = 1; id <= together; ++id)
            todos.append(editable(id, wednesday, "10:00", 60));
        // The id lies outside the range used above, so the loop below can tell this task from the
        // crowded ones.
        todos.append(editable(9999, wednesday, "15:00", 30)); // a cluster of its own, later that day
        Grid grid(weekOf(todos, QDateTime(monday, QTime(8, 0))), QDateTime(monday, QTime(8, 0)));

        int taskBlocks = 0;
        QStringList folds;
        for (int row = 0; row < grid.state.blocks()->count(); ++row) {
            const PlanItemRow& block = grid.state.blocks()->at(row);
            if (block.more) {
                folds.append(block.title);
                QCOMPARE(block.lane, WeekGridState::lanesShown - 1);
                QCOMPARE(block.todoId, -1);
                QCOMPARE(block.day, 2);
                QCOMPARE(block.top, grid.block(1).top); // over the hour the hidden tasks share
                QCOMPARE(block.height, grid.block(1).height);
            } else if (block.todoId != 9999) {
                ++taskBlocks;
                QVERIFY(block.lane < WeekGridState::lanesShown);
                // Four tasks use 4 lanes, and so do 5 or 600: the fold takes the fourth one
                // instead of making the blocks narrower.
                QCOMPARE(block.lanes, std::min(together, int(WeekGridState::lanesShown)));
            }
        }
        QCOMPARE(taskBlocks, blocks);
        QCOMPARE(folds, more.isEmpty() ? QStringList() : QStringList{more});
        QCOMPARE(grid.block(9999).lanes, 1); // the lone task keeps its column
    }

    void narrowLanesHideTheTime() {
        // The blocks cover 09:00 to 10:00 and 09:30 to 10:30. They overlap and so share the column
        // in two lanes.
        const QList<Todo> todos{editable(1, wednesday, "10:00", 60), editable(2, wednesday, "10:30", 60)};
        Grid grid(weekOf(todos, at(monday, 9)), at(monday, 9));
        grid.state.setColumnWidth(147);
        QCOMPARE(grid.block(1).lanes, 2);
        QVERIFY(!grid.block(1).showTime); // 73.5 pixels a lane
        // One pixel more makes the lanes 74 wide, which is enough. It also shows that a new column
        // width updates rows already there, without another show().
        grid.state.setColumnWidth(148);
        QVERIFY(grid.block(1).showTime);
        QCOMPARE(grid.block(2).lane, 1);
    }

    void aRefreshThatChangesNothingTouchesNoBlock() {
        const QList<Todo> todos{editable(1, wednesday, "10:00", 60), editable(2, wednesday, "", {}),
                                editable(3, monday, "18:00", 30)};
        // The two events are equal in everything, so matching old rows to new ones must cope with
        // duplicates and not take the second for a new or a lost row.
        const QList<CalendarEvent> events{
            calendarEvent("Lunch", "2025-03-04T12:00:00", "2025-03-04T13:00:00"),
            calendarEvent("Lunch", "2025-03-04T12:00:00", "2025-03-04T13:00:00")};
        Grid grid(weekOf(todos, at(monday, 9), events), at(monday, 9));
        // Tasks 1 and 3 and the two events are blocks; task 2 has no time and is the one chip.
        QCOMPARE(grid.state.blocks()->count(), 4);
        QCOMPARE(grid.state.chips()->count(), 1);
        // The spies start after the first show(), whose inserted rows would otherwise be counted.
        QSignalSpy inserted(grid.state.blocks(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(grid.state.blocks(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(grid.state.blocks(), &QAbstractItemModel::dataChanged);
        QSignalSpy chipsChanged(grid.state.chips(), &QAbstractItemModel::dataChanged);
        QSignalSpy heads(&grid.state, &WeekGridState::dayHeadsChanged);
        grid.state.show(weekOf(todos, at(monday, 9, 0), events), at(monday, 9, 0));
        // Half an hour has passed, but no block starts or ends in that time, so the moved clock
        // alone may not touch a row.
        grid.state.show(weekOf(todos, at(monday, 9, 30), events), at(monday, 9, 30));
        QCOMPARE(inserted.size() + removed.size() + changed.size() + chipsChanged.size() + heads.size(), 0);

        // Monday evening: only task 3 starts running.
        grid.state.show(weekOf(todos, at(monday, 17, 45), events), at(monday, 17, 45));
        QCOMPARE(changed.size(), 1);
        const QModelIndex first = changed.first().at(0).toModelIndex();
        QCOMPARE(first.row(), grid.row(3));
        // The third argument of dataChanged lists the roles that differ. Naming just this one
        // keeps views from reading the whole row again.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{PlanItemModel::RunningRole});
        QCOMPARE(inserted.size() + removed.size(), 0);

        // A task that moved keeps its block; a deleted one goes; a new one is appended.
        const QList<Todo> later{editable(1, wednesday, "15:00", 60), editable(2, wednesday, "", {}),
                                editable(4, wednesday, "09:00", 30)};
        grid.state.show(weekOf(later, at(monday, 9), events), at(monday, 9));
        QCOMPARE(grid.block(1).timeText, QStringLiteral("14:00 - 15:00"));
        QCOMPARE(grid.row(3), -1);
        // Of four rows one was removed, which leaves 0 to 2, so a row added at the end has index
        // 3.
        QCOMPARE(grid.row(4), 3);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
    }

    void movingABlock_data() {
        QTest::addColumn<int>("estimate");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("stored");
        // 56 pixels an hour, so 14 pixels are 15 minutes; columns are 100 pixels wide.
        QTest::addRow("down an hour") << 60 << 0.0 << 56.0 << "2025-03-05 11:00 / 60";
        // 20 pixels are about 21 minutes, which is nearer to 15 than to 30.
        QTest::addRow("snaps to a quarter") << 60 << 0.0 << 20.0 << "2025-03-05 10:15 / 60";
        // Wednesday is column 2, and 2.5 columns further rounds up to 5, which is Saturday, 8
        // March.
        QTest::addRow("2.5 columns right") << 60 << 250.0 << 0.0 << "2025-03-08 10:00 / 60";
        QTest::addRow("beyond the last day") << 60 << 900.0 << 0.0 << "2025-03-09 10:00 / 60";
        QTest::addRow("before the first day") << 60 << -900.0 << 0.0 << "2025-03-03 10:00 / 60";
        // The whole block is held inside its day: 90 minutes can start at 22:30 at the latest. The
        // end, 24:00, is stored as 00:00 of the next date.
        QTest::addRow("past the bottom") << 90 << 0.0 << 2000.0 << "2025-03-06 00:00 / 90";
        // Held at the top, the block starts at 00:00, so the due time becomes 01:30 and the length
        // stays 90.
        QTest::addRow("past the top") << 90 << 0.0 << -2000.0 << "2025-03-05 01:30 / 90";
        // A move too small to leave the grid step still sends a request on release, with the old
        // time and estimate.
        QTest::addRow("released in place") << 45 << 3.0 << 2.0 << "2025-03-05 10:00 / 45";
    }

    void movingABlock() {
        QFETCH(int, estimate);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QString, stored);
        Grid grid(weekOf({editable(1, wednesday, "10:00", estimate)}, at(monday, 9)), at(monday, 9));
        QVERIFY(grid.state.startDrag(grid.row(1)));
        QVERIFY(grid.state.dragging());
        grid.state.moveDrag(dx, dy);
        QVERIFY(grid.block(1).dragged);
        // The request goes out here, on release; moveDrag() only changes the block's row in the
        // model.
        grid.state.endDrag();
        QVERIFY(!grid.state.dragging());
        QCOMPARE(grid.reschedules.size(), 1);
        QCOMPARE(grid.lastReschedule(), stored);
        QVERIFY(!grid.block(1).dragged);
    }

    void theDraggedBlockShowsWhereItLands() {
        Grid grid(weekOf({editable(1, wednesday, "10:00", 60)}, at(monday, 9)), at(monday, 9));
        QVERIFY(grid.state.startDrag(grid.row(1)));
        // One column right and two hours down: day 2 becomes 3 and the top goes from 9 to 11
        // hours, while height and length stay the same.
        grid.state.moveDrag(100, 112);
        const PlanItemRow& block = grid.block(1);
        QCOMPARE(block.day, 3);
        QCOMPARE(block.top, 11 * 56.0);
        QCOMPARE(block.height, 56.0);
        QCOMPARE(block.timeText, QStringLiteral("11:00 - 12:00"));
        // Escape: the block goes back and nothing is sent.
        grid.state.cancelDrag();
        QCOMPARE(grid.block(1).day, 2);
        QCOMPARE(grid.block(1).top, 9 * 56.0);
        QCOMPARE(grid.block(1).timeText, QStringLiteral("09:00 - 10:00"));
        QCOMPARE(grid.reschedules.size(), 0);
    }

    void resizing_data() {
        QTest::addColumn<bool>("top");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("stored");
        // Dragging the top moves the start and leaves the due time alone: 28 pixels are 30
        // minutes, so 60 become 90.
        QTest::addRow("top up half an hour") << true << -28.0 << "2025-03-05 10:00 / 90";
        // The top stops 5 minutes before the end, which is the shortest length a resize allows.
        QTest::addRow("top past the bottom") << true << 500.0 << "2025-03-05 10:00 / 5";
        // The start is held at midnight, and from there to 10:00 are 600 minutes.
        QTest::addRow("top past midnight") << true << -2000.0 << "2025-03-05 10:00 / 600";
        QTest::addRow("bottom down an hour") << false << 56.0 << "2025-03-05 11:00 / 120";
        // Dragging the bottom keeps the start at 09:00 and moves the due time, so the shortest
        // block ends at 09:05.
        QTest::addRow("bottom past the top") << false << -500.0 << "2025-03-05 09:05 / 5";
        // The end is held at 24:00, stored as the next date's 00:00; from 09:00 that is 15 hours,
        // or 900 minutes.
        QTest::addRow("bottom past midnight") << false << 2000.0 << "2025-03-06 00:00 / 900";
    }

    void resizing() {
        QFETCH(bool, top);
        QFETCH(double, dy);
        QFETCH(QString, stored);
        Grid grid(weekOf({editable(1, wednesday, "10:00", 60)}, at(monday, 9)), at(monday, 9));
        QVERIFY(grid.state.startDrag(grid.row(1)));
        if (top)
            grid.state.resizeTop(dy);
        else
            grid.state.resizeBottom(dy);
        // Five minutes would be less than 5 pixels tall at 56 an hour. The drawn height stops at
        // 14, while the stored estimate still says 5.
        QVERIFY(grid.block(1).height >= 14);
        grid.state.endDrag();
        QCOMPARE(grid.lastReschedule(), stored);
    }

    void snapsToFiveMinutesWhenTaller() {
        Grid grid(weekOf({editable(1, wednesday, "10:00", 60)}, at(monday, 9)), at(monday, 9));
        // snap() rounds minutes to the nearest step. At 56 pixels an hour the step is 15, so 8
        // becomes 15; at 78.4 it is 5, and 8 becomes 10.
        QCOMPARE(grid.state.snap(8), 15.0);
        grid.state.zoom(WeekGridState::zoomStep, 0, 0);
        QCOMPARE(grid.state.hourHeight(), 78.4);
        QCOMPARE(grid.state.snap(8), 10.0);
        QVERIFY(grid.state.startDrag(grid.row(1)));
        grid.state.moveDrag(0, 78.4 / 60 * 7); // 7 minutes down snap to 5
        grid.state.endDrag();
        QCOMPARE(grid.lastReschedule(), QStringLiteral("2025-03-05 10:05 / 60"));
    }

    void aBlockFromTheEveningBeforeDragsFromMidnight() {
        // The task runs from 23:00 on Tuesday to 01:00 on Wednesday. The drag covers the hour
        // after midnight, so even without a move the request says 60 minutes and not 120.
        Grid grid(weekOf({editable(1, wednesday, "01:00", 120)}, at(monday, 9)), at(monday, 9));
        QVERIFY(grid.state.startDrag(grid.row(1)));
        grid.state.endDrag();
        QCOMPARE(grid.lastReschedule(), QStringLiteral("2025-03-05 01:00 / 60"));
    }

    void readOnlyTasksAndEventsStartNoDrag() {
        const QList<Todo> todos{editable(1, wednesday, "10:00", 60, "read"),
                                editable(2, wednesday, "", {}, "read")};
        Grid grid(weekOf(todos, at(monday, 9),
                         {calendarEvent("Lunch", "2025-03-04T12:00:00", "2025-03-04T13:00:00")}),
                  at(monday, 9));
        QCOMPARE(grid.state.blocks()->count(), 2);
        // The rows are the read-only task 1 and the event; both must refuse. Task 2 has no time,
        // is a chip, and is tried through carrying below.
        for (int row = 0; row < grid.state.blocks()->count(); ++row)
            QVERIFY(!grid.state.startDrag(row));
        QVERIFY(!grid.state.dragging());
        QVERIFY(!grid.state.canCarry(QVariant::fromValue(todos[1])));
        // The drop is made although canCarry() has said no, because dropOn() has to refuse such a
        // task by itself.
        grid.state.dropOn(2, 560, QVariant::fromValue(todos[1]));
        QCOMPARE(grid.reschedules.size(), 0);
    }

    void carryingAnAllDayTask_data() {
        QTest::addColumn<std::optional<int>>("estimate");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("stored");
        // The drop point is the start: 560 pixels are 10:00. Without an estimate half an hour is
        // taken, and that length is sent along as the new estimate.
        QTest::addRow("no estimate at 10:00") << std::optional<int>() << 560.0 << "10:00 - 10:30"
                                              << "2025-03-05 10:30 / 30";
        QTest::addRow("two hours at 10:00") << std::optional<int>(120) << 560.0 << "10:00 - 12:00"
                                            << "2025-03-05 12:00 / 120";
        // 1340 pixels are about 23:55, too late for 90 minutes, so the start is pulled back to
        // 22:30. The hint writes the end as 24:00, the request as 00:00 of the next date.
        QTest::addRow("held to end at 24:00") << std::optional<int>(90) << 1340.0 << "22:30 - 24:00"
                                              << "2025-03-06 00:00 / 90";
    }

    void carryingAnAllDayTask() {
        QFETCH(std::optional<int>, estimate);
        QFETCH(double, y);
        QFETCH(QString, hint);
        QFETCH(QString, stored);
        const Todo errand = editable(1, wednesday, "", estimate);
        Grid grid(weekOf({errand}, at(monday, 9)), at(monday, 9));
        QCOMPARE(grid.state.chips()->count(), 1);
        QVERIFY(grid.state.canCarry(QVariant::fromValue(errand)));
        // hoverAt() is given a place but no task, so the carried task has to be announced first
        // for the hint to know its length.
        grid.state.carryEnter(QVariant::fromValue(errand));
        grid.state.hoverAt(2, y);
        QCOMPARE(grid.state.hoverDay(), 2);
        QCOMPARE(grid.state.hoverText(), hint);
        grid.state.dropOn(2, y, QVariant::fromValue(errand));
        // The drop has to take the hint away again; -1 means that no day is hovered.
        QCOMPARE(grid.state.hoverDay(), -1);
        QCOMPARE(grid.reschedules.size(), 1);
        QCOMPARE(grid.lastReschedule(), stored);
    }

    void clockTexts() {
        QCOMPARE(WeekGridState::clock(0), QStringLiteral("00:00"));
        // Takes minutes since midnight and rounds them to a whole minute: 629.6 becomes 630, which
        // is 10:30. Values outside the day are held at 0 and 1440, and 1440 reads 24:00 and not
        // 00:00.
        QCOMPARE(WeekGridState::clock(629.6), QStringLiteral("10:30"));
        QCOMPARE(WeekGridState::clock(1440), QStringLiteral("24:00"));
        QCOMPARE(WeekGridState::clock(2000), QStringLiteral("24:00"));
        QCOMPARE(WeekGridState::clock(-5), QStringLiteral("00:00"));
    }

    void dayHeadsAndNowLine() {
        Grid grid(weekOf({}, at(wednesday, 13, 30)), at(wednesday, 13, 30));
        QCOMPARE(grid.state.dayCount(), 7);
        QCOMPARE(grid.state.todayIndex(), 2);
        // Minutes since midnight: 13 times 60 plus 30.
        QCOMPARE(grid.state.nowMinute(), 810.0);
        const QVariantMap head = grid.state.dayHeads().at(2).toMap();
        QCOMPARE(head.value("caption").toString(), QStringLiteral("WED"));
        QCOMPARE(head.value("number").toString(), QStringLiteral("5"));
        QVERIFY(head.value("today").toBool());
        // A week without today draws no now line.
        grid.state.show(
            buildWeek({}, QDateTime(monday.addDays(7), QTime(0, 0)), {}, at(wednesday, 13), 7, true),
            at(wednesday, 13));
        QCOMPARE(grid.state.todayIndex(), -1);
    }

    void allDayEventsAreChipsAndUndatedCards() {
        // The end is exclusive: a holiday until midnight on 7 March covers the 5th and 6th, so it
        // gives chips on days 2 and 3 and none on Friday.
        QJsonObject holiday{{"id", 9},
                            {"summary", "Holiday"},
                            {"starts_at", "2025-03-05T00:00:00"},
                            {"ends_at", "2025-03-07T00:00:00"},
                            {"all_day", true}};
        // Without a due date the task has no day to stand in, so it may be neither block nor chip
        // and appears in undated() alone.
        const Todo undated = Todo::fromJson(QJsonObject{{"id", 5}, {"title", "Someday"}});
        Grid grid(weekOf({undated}, at(monday, 9), {CalendarEvent::fromJson(holiday)}), at(monday, 9));
        QCOMPARE(grid.state.blocks()->count(), 0);
        QCOMPARE(grid.state.chips()->count(), 2);
        QCOMPARE(grid.state.chips()->at(0).day, 2);
        QCOMPARE(grid.state.chips()->at(1).day, 3);
        QVERIFY(grid.state.chips()->at(0).isEvent);
        QCOMPARE(grid.state.allDayHeight(), 25.0);
        QCOMPARE(grid.state.undated().size(), 1);
        QCOMPARE(grid.state.undated().first().toMap().value("title").toString(), QStringLiteral("Someday"));
    }
};

// Runs on a core application without a GUI. That is enough because the tests touch state objects
// and models, but no windows or items.
QTEST_GUILESS_MAIN(TestWeekGridState)
#include "tst_week_grid_state.moc"
