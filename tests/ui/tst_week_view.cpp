// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_deadlines.h"
#include "providers/settings_provider.h"
#include "theme.h"
#include "tst_todo_list_fixture.h"
#include "widgets/planner/week_grid_state.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

namespace {

// A client account and the app window that runs on it, built as one so that a test needs a single
// line to get both. The app works with the account's own storage, so it shares the account that
// the test addresses through `account.api`.
struct SignedInApp {
    SignedInApp(const TestServer& server, const QString& name, QSize size)
        : account(server, name)
        , app(server.apiUrl(), &account.storage, size) {}

    TodoListController* controller() const { return app.controller(); }

    // Must stay declared before `app`: members are built in this order and destroyed in reverse,
    // so the storage whose address the app receives exists before the app does and outlives it.
    SignedInClient account;
    AppUnderTest app;
};

// Builds the request only; the caller sends it. `time` is when the task is due, which the grid
// takes as the end of the block, and `estimate` is its length reaching back from there: "10:00"
// with 30 minutes is drawn as 09:30 - 10:00.
NewTodo timedTask(const QString& title, QDate due, const QString& time, std::optional<int> estimate,
                  std::optional<int> group = std::nullopt) {
    NewTodo todo = newTask(title, due, group);
    todo.dueTime = time;
    todo.estimatedMinutes = estimate;
    return todo;
}

// The Wednesday of the current week (weeks start on Monday for a new account), so a block can be
// moved a day either way.
QDate midweek() {
    // The second argument makes Monday the first day, so two days on is Wednesday, which is day
    // column 2 when columns count from 0. Tests that name a column, such as `moreBlock_2`, rely on
    // this.
    return weekStartFor(QDateTime::currentDateTime(), 1).date().addDays(2);
}

// Gives null while the week grid is not on screen, which lets chooseWeek() poll it until the grid
// turns up.
WeekGridState* gridStateOf(const AppUnderTest& app) {
    QQuickItem* grid = app.find(QStringLiteral("weekGrid"));
    return grid ? grid->findChild<WeekGridState*>(QStringLiteral("weekGridState")) : nullptr;
}

// The scene point at `minutes` after midnight in day column `day` of the shown grid.
QPoint hoursPoint(const AppUnderTest& app, int day, double minutes) {
    // Works in the block layer's coordinates, where y counts from midnight, and then maps to the
    // scene. Day 2 at 600 minutes is 2.5 column widths across and 10 hour heights down. The scene
    // point holds for the present scroll offset and zoom, so take it after scrollTo(). Without a
    // grid the result is the point (0, 0).
    QQuickItem* layer = app.find(QStringLiteral("blockLayer"));
    WeekGridState* state = gridStateOf(app);
    if (!layer || !state)
        return {};
    const QPointF local((day + 0.5) * state->columnWidth(), minutes / 60 * state->hourHeight());
    return layer->mapToScene(local).toPoint();
}

// Scrolls the hours so that `minutes` after midnight is in view.
void scrollTo(const AppUnderTest& app, double minutes) {
    QQuickItem* body = app.find(QStringLiteral("gridBody"));
    WeekGridState* state = gridStateOf(app);
    // A failed check in a helper records the failure but leaves just the helper; the calling test
    // runs on.
    QVERIFY(body && state);
    // Leaves 60 pixels above the wanted time and stops at the top of the day. At 56 pixels an
    // hour, 9:00 gives 504 - 60 = 444, while 0:30 would give -32 and becomes 0.
    body->setProperty("contentY", std::max(0.0, minutes / 60 * state->hourHeight() - 60));
}

// A null item gives an empty rectangle, so an item that was not found can be passed straight in.
QRectF sceneRect(QQuickItem* item) {
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Unlike sceneRect(), this needs an item that exists. The point is in scene coordinates and goes
// stale once the grid scrolls, so tests take it after scrollTo().
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// One notch of a mouse wheel at `at`; `angle` as Qt reports it (negative toward the user).
void turnWheel(QWindow* window, QPoint at, int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // An angle of 120 is one notch, counted in eighths of a degree. The pixel delta is left empty
    // and there is no scroll phase, as with a plain mouse wheel. sendEvent() delivers before it
    // returns, so the event can live on the stack.
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

// A mouse drag in small steps, as a hand would do it.
void mouseDrag(QWindow* window, QPoint from, QPoint to, bool release = true) {
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 8;
    // Multiplying before dividing keeps rounding from adding up, and the eighth step lands exactly
    // on `to`. A drag of 120 pixels moves 15 at a time.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, from + (to - from) * i / steps);
    // With `release` false the button stays down, so a test can look at the drag in progress. That
    // test then has to send the release itself.
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

// The planner in both layouts with the real stores against a real server.
class TestWeekView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void compactWeekMovesABlockWithTheMouse();
    void compactWeekPagesWithTheKeyboard();
    void zoomingThroughShortBlocks();
    void wheelOverTheRulerZooms_data();
    void wheelOverTheRulerZooms();
    void compactWeekOpensTasksInTheDetailSheet();
    void theMoreBlockListsWhatItHides();
    void compactPlannerFitsANarrowWindow();
    void escapePutsTheBlockBack();
    void wideWeekCarriesAnAllDayTaskOntoTheHours();
    void wideWeekResizesByTheBottomEdge();
    void readOnlyBlocksStartNoDrag();
    void refusedRescheduleShowsTheServersSentence();
    void wideWeekShowsItsFirstHourAndSelectionWhole_data();
    void wideWeekShowsItsFirstHourAndSelectionWhole();

private:
    // Brings a freshly started app to a week grid that is ready to be measured. Compact tests
    // create their tasks and refresh the controller first.
    void chooseWeek(AppUnderTest& app);
    std::unique_ptr<TestServer> m_server;
};

// Runs once, before the tests. All of them share this one server, so each test, and each data row,
// signs in under a name of its own to keep its tasks and request counts apart. If the server does
// not start, the failure here keeps Qt Test from running the rest.
void TestWeekView::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// A QML warning in the planner (a binding loop while blocks change height, an unknown name) is a
// fault, whichever test meets it.
void TestWeekView::init() {
    // Qt Test drops these patterns at the end of each test function, so they are set again here,
    // before each test and data row. The match is a plain substring after a `qrc:/` address, so
    // "ReferenceError" and "TypeError" count as "Error".
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/.*(Binding loop|Error|Unable to)")));
}

// Each step waits for the one before it: the pill has to exist to be clicked, and the grid's state
// comes with the grid. The last wait matters most, because callers read `contentY`, scroll, or
// measure blocks right after this returns, and that needs a grid that is already placed.
void TestWeekView::chooseWeek(AppUnderTest& app) {
    QTRY_VERIFY(app.find(QStringLiteral("viewPill_Week")));
    app.click(app.find(QStringLiteral("viewPill_Week")));
    QTRY_VERIFY(gridStateOf(app));
    QTRY_VERIFY(gridStateOf(app)->placed());
}

void TestWeekView::compactWeekMovesABlockWithTheMouse() {
    SignedInApp signedIn(*m_server, QStringLiteral("gina"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const Todo task = resultOf(service.createTodo(timedTask("Write report", midweek(), "14:00", 60)));
    signedIn.controller()->refresh();
    chooseWeek(app);
    const QString blockName = QStringLiteral("block_%1").arg(task.id());
    QTRY_VERIFY(app.find(blockName));
    QVERIFY(app.find(QStringLiteral("weekBar")));
    QCOMPARE(textOf(app.find(QStringLiteral("weekDeadlines"))), QStringLiteral("1 deadline"));
    QVERIFY(app.find(QStringLiteral("nowLine")));
    QVERIFY(!app.find(QStringLiteral("undatedColumn")));

    // The block runs from 13:00 to 14:00. Scrolling comes before the centre is taken, since the
    // scroll offset is part of the scene position.
    scrollTo(app, 13 * 60);
    QQuickItem* block = app.find(blockName);
    const QPoint from = centreOf(block);
    WeekGridState* state = gridStateOf(app);
    // One column to the right and one hour down.
    const QPoint to = from + QPoint(int(state->columnWidth()), int(state->hourHeight()));
    // Counted before the drag, so that the comparison with `patches + 1` shows the drag sent
    // exactly one request, not one per mouse step.
    const int patches = app.sent(QStringLiteral("/todos/%1/").arg(task.id()));
    mouseDrag(app.window, from, to);
    QTRY_COMPARE(app.sent(QStringLiteral("/todos/%1/").arg(task.id())), patches + 1);
    // Waits for the server to hold the new date, then reads one fresh copy for the rest. Moving
    // the block by an hour shifts the due time from 14:00 to 15:00 and leaves the length at 60
    // minutes; the day goes from column 2 to column 3.
    QTRY_COMPARE(serverCopy(service, task.id()).dueDate(), midweek().addDays(1));
    const Todo moved = serverCopy(service, task.id());
    QCOMPARE(moved.dueTime(), std::optional<QString>(QStringLiteral("15:00")));
    QCOMPARE(moved.estimatedMinutes(), std::optional<int>(60));
    // The reload shows the block in its new place.
    QTRY_COMPARE(state->blocks()->at(state->blocks()->rowOfTodo(task.id())).day, 3);
}

void TestWeekView::compactWeekPagesWithTheKeyboard() {
    SignedInApp signedIn(*m_server, QStringLiteral("hugo"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    // A task without a date: the planner is shown (an empty list would show "All clear").
    resultOf(TodoService(&signedIn.account.api).createTodo(newTask(QStringLiteral("Someday"))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    QQuickItem* title = app.find(QStringLiteral("weekTitle"));
    const QString thisWeek = textOf(title);
    QVERIFY(app.find(QStringLiteral("weekDeadlines")));
    QCOMPARE(textOf(app.find(QStringLiteral("weekDeadlines"))), QStringLiteral("0 deadlines"));
    // Key presses go to the item with focus, so the grid has to hold it before the paging keys can
    // work.
    app.find(QStringLiteral("weekGrid"))->forceActiveFocus();
    app.press(Qt::Key_Right);
    QTRY_VERIFY(textOf(title) != thisWeek);
    QVERIFY(app.find(QStringLiteral("weekToday")));
    QCOMPARE(textOf(app.find(QStringLiteral("weekToday"))), QStringLiteral("This week"));
    // The line for the present time belongs to the current week and has to be gone from another
    // one.
    QVERIFY(!app.find(QStringLiteral("nowLine")));
    // If Page Up steps one week back, a single press would already return to this week and T would
    // have nothing to do. The second press leaves the current week again, so the title check
    // really tests T.
    app.press(Qt::Key_PageUp);
    app.press(Qt::Key_PageUp);
    app.press(Qt::Key_T);
    QTRY_COMPARE(textOf(title), thisWeek);

    WeekGridState* state = gridStateOf(app);
    // The keys zoom by a factor of 1.4: 56 becomes 78.4, and the opposite key brings it back to
    // 56. The button takes the same step, 56 / 1.4 = 40. Comparing doubles with QTRY_COMPARE
    // allows for tiny rounding differences.
    app.press(Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(state->hourHeight(), 56 * 1.4);
    app.press(Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(state->hourHeight(), 56.0);
    app.click(app.find(QStringLiteral("zoomShorter")));
    QTRY_COMPARE(state->hourHeight(), 40.0);
}

// Zooming makes blocks cross the heights where the time line and the title lines come and go.
void TestWeekView::zoomingThroughShortBlocks() {
    SignedInApp signedIn(*m_server, QStringLiteral("rosa"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    for (const int minutes : {10, 15, 30, 45, 60}) {
        // The due time is 9:00 plus twice the length, since `minutes * 120` is in seconds. The 10
        // minute block is due 09:20 and starts 09:10; the 60 minute block is due 11:00 and starts
        // 10:00. Some of them overlap, but no more than two at a time.
        const QString time = QTime(9, 0).addSecs(minutes * 120).toString(QStringLiteral("HH:mm"));
        resultOf(service.createTodo(
            timedTask(QStringLiteral("Block of %1 minutes").arg(minutes), midweek(), time, minutes)));
    }
    signedIn.controller()->refresh();
    chooseWeek(app);
    WeekGridState* state = gridStateOf(app);
    QTRY_COMPARE(state->blocks()->rowCount(), 5);
    scrollTo(app, 9 * 60);
    // Six steps are more than needed to reach the smallest hour: 56 / 1.4 four times over is about
    // 14.6, and the fifth step is held at 14.
    for (int i = 0; i < 6; ++i) {
        app.click(app.find(QStringLiteral("zoomShorter")));
        // Lets the layout settle after each click, so every height on the way is really laid out
        // and a binding loop at one of them raises the warning that init() turns into a failure.
        QVERIFY(QQuickTest::qWaitForPolish(app.window));
    }
    QCOMPARE(state->hourHeight(), 14.0);
    // From 14, eight steps of 1.4 give about 206.6, so the last check also shows that the largest
    // hour height lies above 200.
    for (int i = 0; i < 8; ++i) {
        app.click(app.find(QStringLiteral("zoomTaller")));
        QVERIFY(QQuickTest::qWaitForPolish(app.window));
    }
    QVERIFY(state->hourHeight() > 200);
}

// The whole way from a wheel notch to the zoom: turning the wheel toward the user over the ruler
// (or with Control over a day) makes the hours shorter, away makes them taller; a plain turn over
// a day only scrolls.
void TestWeekView::wheelOverTheRulerZooms_data() {
    // Rows fill the columns in the order they are added here, and the types must match exactly.
    // That is why the unchanged height is written 56.0 and not 56, which would be an int. One
    // notch is a factor of 1.15: about 48.7 toward the user and 64.4 away.
    QTest::addColumn<bool>("overRuler");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("hourHeight");
    QTest::addRow("ruler, toward the user") << true << false << -120 << 56 / 1.15;
    QTest::addRow("ruler, away from the user") << true << false << 120 << 56 * 1.15;
    QTest::addRow("ctrl over a day, toward the user") << false << true << -120 << 56 / 1.15;
    QTest::addRow("plain turn over a day") << false << false << -120 << 56.0;
}

void TestWeekView::wheelOverTheRulerZooms() {
    QFETCH(bool, overRuler);
    QFETCH(bool, control);
    QFETCH(int, angle);
    QFETCH(double, hourHeight);
    // Static, because the function runs anew for each data row; the rows sign in as `wheel1`,
    // `wheel2` and so on and do not share an account.
    static int accounts = 0;
    SignedInApp signedIn(*m_server, QStringLiteral("wheel%1").arg(++accounts), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    // An undated task is enough to have the planner shown instead of the empty list's page.
    resultOf(TodoService(&signedIn.account.api).createTodo(newTask(QStringLiteral("Someday"))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    WeekGridState* state = gridStateOf(app);
    QQuickItem* body = app.find(QStringLiteral("gridBody"));
    const double offsetBefore = body->property("contentY").toDouble();
    // Ten pixels from the left edge lies on the ruler; forty from the right edge lies on the last
    // day. Both are halfway down the visible hours.
    const QPoint at =
        body->mapToScene(QPointF(overRuler ? 10 : body->width() - 40, body->height() / 2)).toPoint();
    turnWheel(app.window, at, angle, control ? Qt::ControlModifier : Qt::NoModifier);
    // For the plain turn this holds before the wheel is even handled, as the height starts at 56.
    // In that row the scroll check below does the real work.
    QTRY_COMPARE(state->hourHeight(), hourHeight);
    if (hourHeight == 56.0)
        QTRY_VERIFY(body->property("contentY").toDouble() > offsetBefore); // scrolled down instead
}

// A block, the now banner's task and an undated card open the task's detail sheet, as a row of
// the list does.
void TestWeekView::compactWeekOpensTasksInTheDetailSheet() {
    SignedInApp signedIn(*m_server, QStringLiteral("pia"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const Todo timed = resultOf(service.createTodo(timedTask("Call the bank", midweek(), "10:00", 30)));
    const Todo someday = resultOf(service.createTodo(newTask(QStringLiteral("Read a novel"))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    // There can be several sheets with this name in the window, so the one reported as opened is
    // picked. Null means that no sheet is open.
    const auto openDetail = [&]() -> QObject* {
        for (QObject* sheet : app.window->findChildren<QObject*>(QStringLiteral("taskDetailSheet"))) {
            if (sheet->property("opened").toBool())
                return sheet;
        }
        return nullptr;
    };
    // Reads the task the open sheet really shows. A missing sheet or controller gives an empty
    // title, so the comparison fails with a message instead of crashing on a null pointer.
    const auto detailTitle = [&] {
        QObject* sheet = openDetail();
        QObject* detail =
            sheet ? sheet->findChild<QObject*>(QStringLiteral("taskDetailController")) : nullptr;
        return detail ? detail->property("todo").value<Todo>().title() : QString();
    };

    const QString blockName = QStringLiteral("block_%1").arg(timed.id());
    QTRY_VERIFY(app.find(blockName));
    scrollTo(app, 9 * 60);
    app.click(app.find(blockName));
    QTRY_VERIFY(openDetail());
    QCOMPARE(detailTitle(), timed.title());
    QVERIFY(!app.find(QStringLiteral("placeholderPage")));
    // The first sheet has to be closed before the undated card is tried, or openDetail() would
    // find it again and the second wait would pass at once.
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!openDetail());

    app.click(app.find(QStringLiteral("undatedHeader")));
    const QString cardName = QStringLiteral("undatedCard_%1").arg(someday.id());
    QTRY_VERIFY(app.find(cardName));
    // The drawer grows upward as it unfolds.
    QTRY_VERIFY(sceneRect(app.find(cardName)).bottom() <= app.window->height());
    // The click needs the card inside the window, so it comes after the wait for its bottom edge;
    // the card exists before the drawer has finished unfolding.
    app.click(app.find(cardName));
    QTRY_VERIFY(openDetail());
    QCOMPARE(detailTitle(), someday.title());
    QVERIFY(!app.find(QStringLiteral("placeholderPage")));
}

// Six tasks due at one moment need six lanes: the grid draws three and a "+3 more" block, which
// lists the other three and opens the one chosen, for a screen reader as for the mouse.
void TestWeekView::theMoreBlockListsWhatItHides() {
    SignedInApp signedIn(*m_server, QStringLiteral("milo"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    QList<Todo> crowd;
    for (int i = 1; i <= 6; ++i)
        crowd.append(resultOf(
            service.createTodo(timedTask(QStringLiteral("Deadline %1").arg(i), midweek(), "10:00", 30))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    scrollTo(app, 9 * 60);
    // Wednesday is the third column of a week that starts on Monday.
    const QString moreName = QStringLiteral("moreBlock_2");
    QTRY_VERIFY(app.find(moreName));
    QQuickItem* more = app.find(moreName);
    QCOMPARE(more->property("title").toString(), QStringLiteral("+3 more"));
    QStringList shown;
    // Notes which tasks have a block of their own. The menu has to list exactly the others: six
    // tasks less three drawn leaves three.
    for (const Todo& task : crowd) {
        if (app.find(QStringLiteral("block_%1").arg(task.id())))
            shown.append(task.title());
    }
    QCOMPARE(shown.size(), 3);

    QVERIFY(AppUnderTest::pressByScreenReader(more));
    QTRY_VERIFY(app.popup(QStringLiteral("moreMenu")) &&
                app.popup(QStringLiteral("moreMenu"))->property("opened").toBool());
    QStringList listed;
    for (const Todo& task : crowd) {
        // Entries are looked up by the name a screen reader hears, such as "Deadline 4, 09:30 -
        // 10:00". The range ends at the due time of 10:00 and begins 30 minutes earlier. Titles
        // already drawn on the grid are skipped, so what is counted is what the block hides.
        if (!shown.contains(task.title()) &&
            app.findByAccessibleName(task.title() + QStringLiteral(", 09:30 - 10:00")))
            listed.append(task.title());
    }
    QCOMPARE(listed.size(), 3);
    app.screenshot(QStringLiteral("week-more-menu"));

    QVERIFY(AppUnderTest::pressByScreenReader(
        app.findByAccessibleName(listed.last() + QStringLiteral(", 09:30 - 10:00"))));
    QTRY_VERIFY(!app.popup(QStringLiteral("moreMenu"))->property("opened").toBool());
    QObject* sheet = nullptr;
    // The assignment sits inside the condition so that each poll looks the sheet up again, and
    // `sheet` holds the opened one afterwards.
    QTRY_VERIFY((sheet = app.window->findChild<QObject*>(QStringLiteral("taskDetailSheet"))) &&
                sheet->property("opened").toBool());
    QObject* detail = sheet->findChild<QObject*>(QStringLiteral("taskDetailController"));
    QVERIFY(detail);
    QCOMPARE(detail->property("todo").value<Todo>().title(), listed.last());
}

// At 560 pixels the filter and view pills share one line, and the add button leaves the undated
// drawer's arrow free to tap.
void TestWeekView::compactPlannerFitsANarrowWindow() {
    SignedInApp signedIn(*m_server, QStringLiteral("quinn"), QSize(560, 800));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    resultOf(service.createTodo(timedTask("Plan the trip", midweek(), "11:00", 90)));
    resultOf(service.createTodo(newTask(QStringLiteral("Fix the bike"))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    QTRY_VERIFY(app.find(QStringLiteral("undatedArrow")));
    // Positions are measured below, and they are final only after the pending layout pass.
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    const QRectF all = sceneRect(app.find(QStringLiteral("filterPill_All")));
    const QRectF day = sceneRect(app.find(QStringLiteral("viewPill_Day")));
    // Equal top edges mean the two pills stand on one line; the check on the right edge then shows
    // that the line fits in 560 pixels.
    QCOMPARE(day.top(), all.top());
    QVERIFY(day.right() <= 560);
    QVERIFY(app.find(QStringLiteral("viewBarDivider")));

    const QRectF arrow = sceneRect(app.find(QStringLiteral("undatedArrow")));
    const QRectF add = sceneRect(app.find(QStringLiteral("addButton")));
    QVERIFY2(!arrow.intersects(add), "the add button covers the drawer's arrow");
    app.click(app.find(QStringLiteral("undatedArrow")));
    QTRY_VERIFY(app.find(QStringLiteral("undatedDrawerList")));
    app.screenshot(QStringLiteral("compact-560-week-light"));
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Dark);
    app.screenshot(QStringLiteral("compact-560-week-dark"));

    // Narrower still, the view pills move to their own line together.
    app.window->resize(400, 800);
    // The divider stands between the two groups while they share a line, so its going away tells
    // that the window has taken up the narrower arrangement. Only then are positions worth
    // measuring.
    QTRY_VERIFY(!app.find(QStringLiteral("viewBarDivider")));
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    const QRectF automatic = sceneRect(app.find(QStringLiteral("viewPill_Automatic")));
    QVERIFY(automatic.top() > sceneRect(app.find(QStringLiteral("filterPill_All"))).top());
    QCOMPARE(sceneRect(app.find(QStringLiteral("viewPill_Day"))).top(), automatic.top());
    app.screenshot(QStringLiteral("compact-400-week-dark"));
}

void TestWeekView::escapePutsTheBlockBack() {
    SignedInApp signedIn(*m_server, QStringLiteral("iris"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const Todo task = resultOf(service.createTodo(timedTask("Stretch", midweek(), "09:00", 30)));
    signedIn.controller()->refresh();
    chooseWeek(app);
    const QString blockName = QStringLiteral("block_%1").arg(task.id());
    QTRY_VERIFY(app.find(blockName));
    scrollTo(app, 8 * 60);
    QQuickItem* block = app.find(blockName);
    // Kept in the parent's coordinates, so scrolling does not change it and the exact comparison
    // after Escape is possible.
    const double top = block->y();
    const QPoint from = centreOf(block);
    // The button stays down, because Escape has to meet a drag still in progress. The block starts
    // out at 08:30 - 09:00, and 120 pixels is a little over two hours at 56 pixels an hour.
    mouseDrag(app.window, from, from + QPoint(0, 120), false);
    WeekGridState* state = gridStateOf(app);
    QTRY_VERIFY(state->dragging());
    QVERIFY(block->y() > top);
    app.press(Qt::Key_Escape);
    // Checked without waiting: the drag has to end with the key press itself, and the block has to
    // be back at once.
    QVERIFY(!state->dragging());
    QCOMPARE(block->y(), top);
    // The button is still held after Escape. Moving on and letting go must neither take the block
    // up again nor save anything.
    QTest::mouseMove(app.window, from + QPoint(0, 180));
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 180));
    QCOMPARE(block->y(), top);
    // A request that should not be sent cannot be waited for, so this gives one time to show up
    // before the count is compared with 0. The test's own calls go through `account.api`, not the
    // app.
    QTest::qWait(200);
    QCOMPARE(app.sent(QStringLiteral("/todos/%1/").arg(task.id())), 0);
}

void TestWeekView::wideWeekCarriesAnAllDayTaskOntoTheHours() {
    SignedInApp signedIn(*m_server, QStringLiteral("jonas"), QSize(1300, 800));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    // A due date without a time makes an all-day chip; the next task has no date either and
    // becomes a card at the side. The header therefore counts one deadline, not two.
    const Todo errand = resultOf(service.createTodo(newTask(QStringLiteral("Post office"), midweek())));
    const Todo someday = resultOf(service.createTodo(newTask(QStringLiteral("Learn the cello"))));
    signedIn.controller()->refresh();
    chooseWeek(app);
    QTRY_VERIFY(app.find(QStringLiteral("undatedCard_%1").arg(someday.id())));
    QVERIFY(app.find(QStringLiteral("gridBar")));
    QVERIFY(textOf(app.find(QStringLiteral("gridTitle"))).contains(QStringLiteral(" - ")));
    QCOMPARE(textOf(app.find(QStringLiteral("gridDeadlines"))), QStringLiteral("1 deadline"));

    const QString chipName = QStringLiteral("chip_%1").arg(errand.id());
    QTRY_VERIFY(app.find(chipName));
    scrollTo(app, 9 * 60);
    const QPoint from = centreOf(app.find(chipName));
    // The pointer marks where the task starts, 10:00 on Wednesday. Taken after scrollTo(), because
    // the point depends on the scroll offset.
    const QPoint to = hoursPoint(app, 2, 10 * 60);
    QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(app.window, from + (to - from) * i / 10);
    // Looked at before the release, since the hint and the carried card belong to the drag. The
    // task has no estimate, so the hint shows a block of 30 minutes.
    QTRY_VERIFY(app.find(QStringLiteral("dropHint")));
    QCOMPARE(textOf(app.find(QStringLiteral("dropHintText"))), QStringLiteral("10:00 - 10:30"));
    QVERIFY(app.find(QStringLiteral("carriedCard")));
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, to);
    // The due time is the end of the block, so a drop at 10:00 is saved as 10:30 with an estimate
    // of 30 minutes.
    QTRY_COMPARE(serverCopy(service, errand.id()).dueTime(), std::optional<QString>(QStringLiteral("10:30")));
    const Todo dropped = serverCopy(service, errand.id());
    QCOMPARE(dropped.dueDate(), midweek());
    QCOMPARE(dropped.estimatedMinutes(), std::optional<int>(30));
    QTRY_VERIFY(app.find(QStringLiteral("block_%1").arg(errand.id())));

    // Opening a block selects its task for the docked panel.
    app.click(app.find(QStringLiteral("block_%1").arg(errand.id())));
    QTRY_VERIFY(app.find(QStringLiteral("detailPanel")));
}

void TestWeekView::wideWeekResizesByTheBottomEdge() {
    SignedInApp signedIn(*m_server, QStringLiteral("kira"), QSize(1300, 800));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const Todo task = resultOf(service.createTodo(timedTask("Deep work", midweek(), "11:00", 60)));
    signedIn.controller()->refresh();
    chooseWeek(app);
    const QString blockName = QStringLiteral("block_%1").arg(task.id());
    QTRY_VERIFY(app.find(blockName));
    scrollTo(app, 9 * 60);
    // Searched for inside this one block rather than in the whole window, so the edge is sure to
    // be that of the task under test.
    QQuickItem* edge = childNamed(app.find(blockName), QStringLiteral("bottomEdge"));
    QVERIFY(edge);
    const QPoint from = centreOf(edge);
    WeekGridState* state = gridStateOf(app);
    // The block starts at 10:00 and ends at 11:00. Pulling its bottom edge down by half an hour
    // height keeps the start, so the estimate grows from 60 to 90 and the due time moves to 11:30.
    mouseDrag(app.window, from, from + QPoint(0, int(state->hourHeight() / 2)));
    QTRY_COMPARE(serverCopy(service, task.id()).estimatedMinutes(), std::optional<int>(90));
    // Read without waiting once the new estimate is there, so the length and the due time have to
    // be saved together.
    QCOMPARE(serverCopy(service, task.id()).dueTime(), std::optional<QString>(QStringLiteral("11:30")));
}

void TestWeekView::readOnlyBlocksStartNoDrag() {
    SignedInClient owner(*m_server, QStringLiteral("lars"));
    SignedInApp signedIn(*m_server, QStringLiteral("mona"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    const Todo shared =
        resultOf(TodoService(&owner.api).createTodo(timedTask("Lars's call", midweek(), "10:00", 60)));
    // The invitation is accepted before the refresh, so the app loads the shared task with read
    // access from the start.
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("mona@example.com"), QStringLiteral("read"),
                  ShareTarget::task(shared.id()));
    signedIn.controller()->refresh();
    chooseWeek(app);
    const QString blockName = QStringLiteral("block_%1").arg(shared.id());
    QTRY_VERIFY(app.find(blockName));
    scrollTo(app, 9 * 60);
    QQuickItem* block = app.find(blockName);
    const double top = block->y();
    mouseDrag(app.window, centreOf(block), centreOf(block) + QPoint(0, 100), false);
    // Asked while the button is still down. After the release this would be false for a block that
    // can be dragged, too, and would show nothing.
    QVERIFY(!gridStateOf(app)->dragging());
    QCOMPARE(block->y(), top);
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, centreOf(block) + QPoint(0, 100));
    // Time for an unwanted request to appear before the count is compared with 0.
    QTest::qWait(200);
    QCOMPARE(app.sent(QStringLiteral("/todos/%1/").arg(shared.id())), 0);
}

void TestWeekView::refusedRescheduleShowsTheServersSentence() {
    SignedInClient owner(*m_server, QStringLiteral("nils"));
    SignedInApp signedIn(*m_server, QStringLiteral("olga"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    const Todo shared =
        resultOf(TodoService(&owner.api).createTodo(timedTask("Nils's plan", midweek(), "10:00", 60)));
    ShareService owners(&owner.api);
    // Shared with write access at first, so the app loads a block it allows to be dragged. A read
    // share would stop the drag before the server is asked, as in readOnlyBlocksStartNoDrag().
    const Share share = resultOf(owners.invite(QStringLiteral("olga@example.com"), QStringLiteral("write"),
                                               ShareTarget::task(shared.id())));
    resultOf(ShareService(&signedIn.account.api).acceptInvitation(share.id()));
    signedIn.controller()->refresh();
    chooseWeek(app);
    const QString blockName = QStringLiteral("block_%1").arg(shared.id());
    QTRY_VERIFY(app.find(blockName));
    // The share turns view-only behind the app's back.
    resultOf(owners.setAccess(share.id(), QStringLiteral("read")));
    QString sentence;
    // Has the server refuse a change to the same task outside the app, to learn the sentence it
    // answers with. The toast can then be compared with that and no wording is fixed here. If the
    // change went through, the sentence would stay empty and the check below would fail.
    try {
        TodoChanges changes;
        changes.title = QStringLiteral("Olga's try");
        resultOf(TodoService(&signedIn.account.api).updateTodo(shared.id(), changes));
    } catch (const ApiException& refused) {
        sentence = refused.message();
    }
    QVERIFY(!sentence.isEmpty());

    scrollTo(app, 9 * 60);
    QQuickItem* block = app.find(blockName);
    const double top = block->y();
    const QPoint from = centreOf(block);
    // 112 pixels is two hours at 56 pixels an hour, enough to make a real change of time that the
    // app has to send.
    mouseDrag(app.window, from, from + QPoint(0, 112));
    QTRY_VERIFY(app.find(QStringLiteral("toast")));
    QTRY_COMPARE(textOf(app.find(QStringLiteral("toastText"))), sentence);
    // Once the refusal is shown, the block has to stand where it was, and the owner's copy must
    // still be due at 10:00.
    QCOMPARE(block->y(), top);
    TodoService ownersTasks(&owner.api);
    QCOMPARE(serverCopy(ownersTasks, shared.id()).dueTime(), std::optional<QString>(QStringLiteral("10:00")));
}

void TestWeekView::wideWeekShowsItsFirstHourAndSelectionWhole_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// An empty week opens at 8:00, with that hour's line at the top edge of the hours: its label stands
// whole under the day heads, not cut in half. The selected side item is drawn in the theme's selection,
// which is dark in the dark theme.
void TestWeekView::wideWeekShowsItsFirstHourAndSelectionWhole() {
    QFETCH(bool, dark);
    // Separate from the counter in wheelOverTheRulerZooms(); it gives the light and the dark row
    // an account each.
    static int accounts = 0;
    SignedInApp signedIn(*m_server, QStringLiteral("opening%1").arg(++accounts), QSize(1300, 800));
    AppUnderTest& app = signedIn.app;
    if (dark)
        app.root->settingsProvider()->setAppTheme(AppThemeChoice::Dark);
    const AppPalette palette = dark ? AppPalette::dark() : AppPalette::light();
    // The palette has to be in place before the window is captured, or the colour compared at the
    // end could still be the other theme's.
    QTRY_COMPARE(app.root->theme()->palette(), palette);
    chooseWeek(app);

    QQuickItem* body = app.find(QStringLiteral("gridBody"));
    WeekGridState* state = gridStateOf(app);
    QVERIFY(body && state);
    // Read without calling scrollTo() first, since the offset the grid chooses by itself is what
    // is tested: 8 hour heights, or 448 at 56 pixels an hour.
    const double top = body->property("contentY").toDouble();
    QCOMPARE(top, 8 * state->hourHeight());
    const int firstHour = 8;
    QQuickItem* label = app.find(QStringLiteral("hourLabel%1").arg(firstHour));
    QVERIFY(label);
    // Both rectangles are in scene coordinates, so a label reaching above the visible hours has
    // the smaller top. The message reports the difference, which is positive when the label is
    // cut.
    QVERIFY2(sceneRect(label).top() >= sceneRect(body).top(),
             qPrintable(QStringLiteral("%1:00 begins %2 px above the hours")
                            .arg(firstHour)
                            .arg(sceneRect(body).top() - sceneRect(label).top())));
    QCOMPARE(textOf(label), QStringLiteral("%1:00").arg(firstHour));

    QQuickItem* selected = app.find(QStringLiteral("navAllTasks"));
    QVERIFY(selected && selected->property("selected").toBool());
    const QRectF item = sceneRect(selected);
    const QImage shot = app.window->grabWindow();
    // The captured image counts device pixels while items count logical ones. On a screen with a
    // ratio of 2, the 1300 wide window gives an image 2600 wide and a scale of 2, so the point 4
    // pixels inside the item's left edge is 8 pixels inside it in the image.
    const qreal scale = shot.width() / qreal(app.window->width());
    const QColor fill =
        shot.pixelColor(QPointF((item.left() + 4) * scale, item.center().y() * scale).toPoint());
    QCOMPARE(fill.rgb(), palette.selection.rgb());
    // The comparison above follows whatever the palette says. This one checks the palette itself:
    // on the scale from 0 to 255, the selection has to be clearly dark or clearly light.
    QVERIFY(dark ? fill.lightness() < 80 : fill.lightness() > 200);
    app.screenshot(dark ? QStringLiteral("week-grid-dark") : QStringLiteral("week-grid-light"));
}

// Creates the application object and runs the private slots in the order they are declared. The
// class with Q_OBJECT is defined in a source file, so its generated code has to be included after
// it.
QTEST_MAIN(TestWeekView)
#include "tst_week_view.moc"
