// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_todo_list_fixture.h"

#include "models/records/todo_filter.h"
#include "platform/app_activation.h"
#include "theme.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// An account with the app started on it: the stored tokens sign it in without typing.
struct SignedInApp {
    // The default width of 1100 gives the wide layout, since that starts at 900. Tests of the
    // compact one pass a narrower size.
    SignedInApp(const TestServer& server, const QString& name, QSize size = QSize(1100, 720))
        : account(server, name)
        , app(server.apiUrl(), &account.storage, size) {}

    // Tests that need the controller right after the start wait for it with QTRY_VERIFY, because
    // the app has to sign in first.
    TodoListController* controller() const { return app.controller(); }

    // Must stay declared before app. Members are built in this order, and app is handed the
    // address of this account's storage; they are destroyed in reverse, so the storage also
    // outlives the app.
    SignedInClient account;
    AppUnderTest app;
};

} // namespace

// The task list screen in both layouts, with the real stores against a real server.
class TestTodoList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bodyShowsAllClearThenTheList();
    void failedFirstLoadOffersTryAgain();
    void tickAndViewOnlyNotice();
    void swipeDeletesOwnRowsOnly();
    void automaticViewFollowsTheVisibleTasks();
    void layoutSwitchesAtNineHundred_data();
    void layoutSwitchesAtNineHundred();
    void sidePanelFiltersKeepOrClearTheGroup();
    void keyboardMovesTicksAndOpens();
    void pollTicksAndLoadsEventsEveryFourth();
    void aClickedReminderOpensItsTaskWhateverHidesIt_data();
    void aClickedReminderOpensItsTaskWhateverHidesIt();

private:
    // Shared by the tests, which stay apart by using their own account names. Only the test that
    // takes its server down creates another one.
    std::unique_ptr<TestServer> m_server;
};

// Runs once before the other slots; if it fails, QtTest skips them all.
void TestTodoList::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Begins with an account that has no tasks, then adds two through the service, so the same window
// is seen going from the empty message to the list.
void TestTodoList::bodyShowsAllClearThenTheList() {
    SignedInApp signedIn(*m_server, QStringLiteral("clara"), QSize(600, 800));
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find("bodyAllClear"));
    QCOMPARE(textOf(app.find("emptyTitle")), QStringLiteral("All clear"));
    QCOMPARE(textOf(app.find("emptyMessage")), QStringLiteral("Nothing here. Tap + to add a task."));
    QCOMPARE(textOf(app.find("compactTitle")), QStringLiteral("My todos"));

    // Watches the model from here on and turns any inconsistent row signal into a test failure. It
    // is attached while the list is empty so that the insertions below are checked too.
    QAbstractItemModelTester tester(signedIn.controller()->visibleTodos(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    resultOf(TodoService(&signedIn.account.api).createTodo(newTask(QStringLiteral("Water the plants"))));
    resultOf(TodoService(&signedIn.account.api).createTodo(newTask(QStringLiteral("Call mum"))));
    // The tasks were created without the app's doing, so it is told to load again rather than left
    // to its next poll.
    signedIn.controller()->refresh();
    QTRY_VERIFY(app.find("bodyList"));
    QTRY_COMPARE(signedIn.controller()->visibleTodos()->rowCount(), 2);
    QTRY_COMPARE(textOf(app.find("compactSubtitle")), QStringLiteral("2 open · 0 done"));
    QVERIFY(app.find("addButton"));
}

void TestTodoList::failedFirstLoadOffersTryAgain() {
    // A server of its own, because it is shut down below; stopping the shared one would break the
    // tests that follow.
    auto server = std::make_unique<TestServer>();
    SignedInClient account(*server, QStringLiteral("fran"));
    // Copied now, since the server object no longer exists when the app is given the address.
    const QString apiUrl = server->apiUrl();
    server.reset(); // the service is gone before the app ever loaded anything
    AppUnderTest app(apiUrl, &account.storage, QSize(600, 800));
    QTRY_VERIFY(app.controller());
    // Polls only 50 ms apart, so that a failed load comes quickly.
    app.controller()->setPollIntervalMs(50);
    QTRY_VERIFY(app.find("bodyFailed"));
    QCOMPARE(textOf(app.find("emptyTitle")), QStringLiteral("Could not load"));
    QCOMPARE(textOf(app.find("emptyMessage")),
             QStringLiteral("Could not reach the server. Check your connection."));

    // An hour between polls keeps them out of the rest of the test. This has to come before the
    // count is taken, so that the one extra request is the one the click causes.
    app.controller()->setPollIntervalMs(60 * 60 * 1000);
    // Nothing of the account is known yet: trying again asks the server who is signed in.
    const int asksBefore = app.sent(QStringLiteral("/auth/me/"));
    app.click(app.find("emptyAction"));
    QTRY_COMPARE(app.sent(QStringLiteral("/auth/me/")), asksBefore + 1);
}

// Ticks a task of the user's own and then one shared as "read". The first must reach the server;
// the second must bring up a notice and send nothing.
void TestTodoList::tickAndViewOnlyNotice() {
    SignedInClient owner(*m_server, QStringLiteral("dana"));
    SignedInApp signedIn(*m_server, QStringLiteral("eli"), QSize(600, 800));
    AppUnderTest& app = signedIn.app;
    TodoService mine(&signedIn.account.api);
    const Todo own = resultOf(mine.createTodo(newTask(QStringLiteral("Own task"))));
    const Todo shared = resultOf(TodoService(&owner.api).createTodo(newTask(QStringLiteral("Dana's task"))));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("eli@example.com"), QStringLiteral("read"),
                  ShareTarget::task(shared.id()));

    signedIn.controller()->refresh();
    QTRY_VERIFY(app.find(tileName(shared.id())));
    QQuickItem* ownTile = app.find(tileName(own.id()));
    QVERIFY(ownTile);

    app.click(childNamed(ownTile, "tileCheckbox"));
    // The box changes on screen and the server hears of it separately, so each is waited for on
    // its own.
    QTRY_VERIFY(childNamed(ownTile, "tileCheckbox")->property("done").toBool());
    QTRY_VERIFY(serverCopy(mine, own.id()).completed());

    QQuickItem* sharedTile = app.find(tileName(shared.id()));
    // Counts the requests to this one task's address, so that loads of the whole list do not
    // disturb the comparison at the end.
    const int patchesBefore = app.sent(QStringLiteral("/todos/%1/").arg(shared.id()));
    app.click(childNamed(sharedTile, "tileCheckbox"));
    // Nothing can be awaited for a request that should not happen. The toast shows that the click
    // was handled, and only then are the box and the count checked.
    QTRY_VERIFY(app.find("toast"));
    QCOMPARE(textOf(app.find("toastText")),
             QStringLiteral("\u2068dana\u2069 shared this with you as view-only."));
    QVERIFY(!childNamed(sharedTile, "tileCheckbox")->property("done").toBool());
    QVERIFY(childNamed(sharedTile, "tileViewOnly")->isVisible());
    QCOMPARE(app.sent(QStringLiteral("/todos/%1/").arg(shared.id())), patchesBefore);
}

void TestTodoList::swipeDeletesOwnRowsOnly() {
    SignedInClient owner(*m_server, QStringLiteral("gus"));
    SignedInApp signedIn(*m_server, QStringLiteral("hana"), QSize(600, 800));
    AppUnderTest& app = signedIn.app;
    TodoService mine(&signedIn.account.api);
    const Todo own = resultOf(mine.createTodo(newTask(QStringLiteral("Throw me away"))));
    const Todo shared = resultOf(TodoService(&owner.api).createTodo(newTask(QStringLiteral("Keep me"))));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("hana@example.com"), QStringLiteral("read"),
                  ShareTarget::task(shared.id()));
    signedIn.controller()->refresh();

    // Drags from 20 pixels inside the right edge across the tile's full width in 20 moves, 5 ms
    // apart, so it is taken as a drag and not as a jump. On a tile 500 wide each move is 25
    // pixels. Multiplying before dividing makes the last move end exactly one width away.
    const auto swipeLeft = [&](QQuickItem* tile) {
        const QPoint start = tile->mapToScene(QPointF(tile->width() - 20, tile->height() / 2)).toPoint();
        QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(app.window, start - QPoint(step * int(tile->width()) / 20, 0), 5);
        QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier,
                            start - QPoint(int(tile->width()), 0));
    };

    const QString sharedName = tileName(shared.id());
    const QString ownName = tileName(own.id());
    // Both rows must be there before the first drag, because the checks after it expect to find
    // both still in place.
    QTRY_VERIFY(app.find(sharedName) && app.find(ownName));
    swipeLeft(app.find(sharedName));
    // A fixed pause, as there is no event to wait for when a swipe is meant to do nothing.
    QTest::qWait(300);
    QVERIFY(app.find(sharedName));
    QVERIFY2(app.find(ownName), "a drag over a row that cannot be swiped must not open it");
    // Position 0 means the row is fully closed, not left partly open by the drag.
    QCOMPARE(app.find(sharedName)->property("swipe").value<QObject*>()->property("position").toDouble(), 0.0);

    swipeLeft(app.find(ownName));
    QTRY_VERIFY(!app.find(ownName));
    QTRY_COMPARE(resultOf(mine.fetchTodos()).size(), 1); // only the shared task is left
}

// The automatic view is worked out from the tasks that are showing, so changing the filter can
// change it. A view chosen by hand overrides it.
void TestTodoList::automaticViewFollowsTheVisibleTasks() {
    SignedInApp signedIn(*m_server, QStringLiteral("ivan"), QSize(600, 800));
    AppUnderTest& app = signedIn.app;
    TodoService mine(&signedIn.account.api);
    // Four open tasks, all due today, make the automatic choice "day".
    for (int i = 0; i < 4; ++i)
        resultOf(mine.createTodo(newTask(QStringLiteral("Due today %1").arg(i), QDate::currentDate())));
    signedIn.controller()->refresh();
    QTRY_COMPARE(signedIn.controller()->resolvedView(), QStringLiteral("day"));
    QCOMPARE(textOf(childNamed(app.find("viewPill_Automatic"), "pillHint")), QStringLiteral("day"));

    // None of the four is done, so this filter leaves nothing to show and the choice falls back to
    // "list".
    app.click(app.find("filterPill_Completed"));
    QTRY_COMPARE(signedIn.controller()->resolvedView(), QStringLiteral("list"));
    QCOMPARE(textOf(childNamed(app.find("viewPill_Automatic"), "pillHint")), QStringLiteral("list"));

    app.click(app.find("viewPill_Week"));
    QTRY_COMPARE(signedIn.controller()->resolvedView(), QStringLiteral("week"));
    // The hint names the view picked automatically, so it is hidden once the user has picked one.
    QVERIFY(!childNamed(app.find("viewPill_Automatic"), "pillHint")->isVisible());
}

// The last compact width and the first wide one, so moving the limit by a single pixel makes a row
// fail.
void TestTodoList::layoutSwitchesAtNineHundred_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("899") << 899 << false;
    QTest::newRow("900") << 900 << true;
}

void TestTodoList::layoutSwitchesAtNineHundred() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    // The test runs once per data row against the same server. Putting the width in the name gives
    // each run its own account, "jo899" and "jo900".
    SignedInApp signedIn(*m_server, QStringLiteral("jo%1").arg(width), QSize(width, 700));
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find(wide ? "wideLayout" : "compactLayout"));
    // Only one of the two layouts may exist at a time, so the other is checked to be absent, not
    // just unused.
    QVERIFY(!app.find(wide ? "compactLayout" : "wideLayout"));
    QCOMPARE(app.find("sidePanel") != nullptr, wide);
}

void TestTodoList::sidePanelFiltersKeepOrClearTheGroup() {
    SignedInApp signedIn(*m_server, QStringLiteral("kim"));
    AppUnderTest& app = signedIn.app;
    TodoService mine(&signedIn.account.api);
    const Category home =
        resultOf(mine.createCategory(QStringLiteral("Home"), QStringLiteral("#10b981"), std::nullopt));
    // "Dishes" has a group and is due today, while "Report" has neither. That makes the total 1
    // inside Home and 2 without a group.
    resultOf(mine.createTodo(newTask(QStringLiteral("Dishes"), QDate::currentDate(), home.id())));
    resultOf(mine.createTodo(newTask(QStringLiteral("Report"))));
    signedIn.controller()->refresh();
    QTRY_COMPARE(app.find("panelGroupTree")->property("count").toInt(), 1);
    QTRY_VERIFY(app.find("groupRow_Home"));
    QTRY_COMPARE(textOf(childNamed(app.find("navAllTasks"), "navCount")), QStringLiteral("2"));

    app.click(app.find("groupRow_Home"));
    QTRY_COMPARE(textOf(app.find("headerTitle")), QStringLiteral("Home"));
    QTRY_COMPARE(signedIn.controller()->totalCount(), 1);
    QVERIFY(!app.find("navAllTasks")->property("selected").toBool());

    // "Today" narrows the tasks within the chosen group, so the title stays "Home".
    app.click(app.find("navToday"));
    QTRY_VERIFY(app.find("navToday")->property("selected").toBool());
    QCOMPARE(textOf(app.find("headerTitle")), QStringLiteral("Home"));

    // "All tasks" resets both choices: the group goes, the total returns to 2, and the filter is
    // All again.
    app.click(app.find("navAllTasks"));
    QTRY_COMPARE(textOf(app.find("headerTitle")), QStringLiteral("My todos"));
    QTRY_COMPARE(signedIn.controller()->totalCount(), 2);
    QVERIFY(app.find("navAllTasks")->property("selected").toBool());
    QCOMPARE(signedIn.controller()->filter(), TodoFilter::All);
}

void TestTodoList::keyboardMovesTicksAndOpens() {
    SignedInApp signedIn(*m_server, QStringLiteral("lou"));
    AppUnderTest& app = signedIn.app;
    TodoService mine(&signedIn.account.api);
    // Due yesterday, which makes its row a late one for the colour check of the focus ring.
    const Todo first =
        resultOf(mine.createTodo(newTask(QStringLiteral("First"), QDate::currentDate().addDays(-1))));
    const Todo second = resultOf(mine.createTodo(newTask(QStringLiteral("Second"))));
    signedIn.controller()->refresh();
    QTRY_COMPARE(signedIn.controller()->visibleTodos()->rowCount(), 2);

    // The list has the keyboard as soon as the window has it, without a click.
    app.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    QQuickItem* list = app.find("wideList");
    QVERIFY(list);
    QTRY_VERIFY(list->hasActiveFocus());
    // The rows are asked from the model, so the test does not depend on how the two tasks are
    // sorted.
    const int firstRow = signedIn.controller()->visibleTodos()->rowOf(first.id());
    const int secondRow = signedIn.controller()->visibleTodos()->rowOf(second.id());
    // The list starts with no current row, so reaching row n takes n + 1 presses: one for row 0,
    // two for row 1.
    for (int i = 0; i <= firstRow; ++i)
        app.press(Qt::Key_Down);
    QCOMPARE(list->property("currentIndex").toInt(), firstRow);
    // The keyboard's row shows a ring in the accent colour, also on a late (red) row; the others none.
    const auto ringOf = [&app](const Todo& todo) {
        return AppUnderTest::findIn(app.find(tileName(todo.id())), QStringLiteral("tileFocusRing"));
    };
    QTRY_VERIFY(ringOf(first));
    // The border is a grouped property, so it is read as an object first and its width and colour
    // from that.
    QCOMPARE(ringOf(first)->property("border").value<QObject*>()->property("width").toInt(), 2);
    QCOMPARE(ringOf(first)->property("border").value<QObject*>()->property("color").value<QColor>(),
             app.root->theme()->palette().accent);
    QVERIFY(!ringOf(second));
    // Moves by the distance between the rows, up or down depending on which task comes first.
    for (int i = 0; i < std::abs(secondRow - firstRow); ++i)
        app.press(secondRow > firstRow ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(list->property("currentIndex").toInt(), secondRow);
    QTRY_VERIFY(ringOf(second));
    QVERIFY(!ringOf(first));

    app.press(Qt::Key_Space);
    QTRY_VERIFY(serverCopy(mine, second.id()).completed());

    // The current row is still that of "Second" after it was ticked, so Return opens that task.
    app.press(Qt::Key_Return);
    QTRY_VERIFY(app.find("detailPanel"));
    QCOMPARE(textOf(app.find("detailTitle")), QStringLiteral("Second"));
}

void TestTodoList::pollTicksAndLoadsEventsEveryFourth() {
    SignedInApp signedIn(*m_server, QStringLiteral("max"));
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(signedIn.controller());
    TodoListController* controller = signedIn.controller();
    QTRY_VERIFY(app.find("wideAllClear"));

    // Records each tick's number and its flag for loading events. It is set up before the interval
    // is shortened, so the quick ticks are all caught.
    QSignalSpy ticks(controller, &TodoListController::polled);
    const int loadsBefore = app.sent(QStringLiteral("/changes/"));
    controller->setPollIntervalMs(40);
    // Eight ticks cover two full rounds of four, which shows that the flag repeats and does not
    // come just once.
    QTRY_VERIFY(ticks.size() >= 8);
    controller->setPollIntervalMs(60 * 60 * 1000);
    // Ticks are numbered from 1 while i starts at 0, so the flag is expected at i = 3 and i = 7,
    // the fourth and eighth ticks.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(ticks.at(i).at(0).toInt(), i + 1);
        QCOMPARE(ticks.at(i).at(1).toBool(), (i + 1) % 4 == 0);
    }
    // At least one load per tick. More is allowed, since further ticks may have passed before the
    // interval was set back to an hour.
    QTRY_VERIFY(app.sent(QStringLiteral("/changes/")) >= loadsBefore + 8);
    // Events come with the account's other changes: the fourth tick reads them from the local copy.
    QCOMPARE(app.sent(QStringLiteral("/calendar-events/")), 0);

    // A return to the foreground syncs at once and starts a new count.
    ticks.clear();
    const int loadsBeforeResume = app.sent(QStringLiteral("/changes/"));
    controller->applicationStateChanged(Qt::ApplicationHidden);
    controller->applicationStateChanged(Qt::ApplicationActive);
    QTRY_VERIFY(app.sent(QStringLiteral("/changes/")) > loadsBeforeResume);
    controller->setPollIntervalMs(40);
    QTRY_VERIFY(ticks.size() >= 1);
    // Without the new count this would be 9 or more.
    QCOMPARE(ticks.first().at(0).toInt(), 1);
}

// Crosses the two layouts with two ways of hiding the task, by group and by filter, which gives
// four runs.
void TestTodoList::aClickedReminderOpensItsTaskWhateverHidesIt_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hiddenByGroup");
    QTest::newRow("compact, another group chosen") << QSize(600, 900) << true;
    QTest::newRow("compact, only done tasks shown") << QSize(600, 900) << false;
    QTest::newRow("wide, another group chosen") << QSize(1100, 720) << true;
    QTest::newRow("wide, only done tasks shown") << QSize(1100, 720) << false;
}

void TestTodoList::aClickedReminderOpensItsTaskWhateverHidesIt() {
    QFETCH(QSize, size);
    QFETCH(bool, hiddenByGroup);
    // Static, because the function is called again for each data row while the server stays the
    // same. The counter gives every run a new account, starting with "rem1".
    static int accounts = 0;
    SignedInApp signedIn(*m_server, QStringLiteral("rem%1").arg(++accounts), size);
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const QString groupName = QStringLiteral("Errands");
    const QString color = QStringLiteral("#10b981");
    const std::optional<int> noParent;
    const Category errands = resultOf(service.createCategory(groupName, color, noParent));
    // This task belongs to Errands, and the reminded one below has no group, so choosing Errands
    // hides only the latter.
    resultOf(service.createTodo(newTask(QStringLiteral("Buy stamps"), std::nullopt, errands.id())));
    const Todo reminded = resultOf(service.createTodo(newTask(QStringLiteral("Call the bank"))));
    QTRY_VERIFY(signedIn.controller());
    TodoListController* controller = signedIn.controller();
    controller->refresh();
    QTRY_COMPARE(controller->visibleTodos()->rowCount(), 2);

    if (hiddenByGroup)
        controller->chooseGroup(errands.id());
    else
        controller->chooseFilter(TodoFilter::Completed);
    // Makes sure the task really is out of the list (rowOf gives -1) before the reminder is
    // clicked; otherwise the test would show nothing.
    QTRY_COMPARE(controller->visibleTodos()->rowOf(reminded.id()), -1);

    AppActivation::instance().OpenTask(reminded.id());
    // The wide layout shows the task in a docked panel and the compact one in a sheet, split at
    // the same 900 as the layouts.
    const QString opened =
        size.width() >= 900 ? QStringLiteral("detailPanel") : QStringLiteral("detailSheetContent");
    QTRY_VERIFY(app.find(opened));
    QCOMPARE(textOf(childNamed(app.find(opened), QStringLiteral("detailTitle"))), reminded.title());
    // The activation object is a single instance that outlives each run, so a task left pending
    // here would carry over to the next one.
    QCOMPARE(AppActivation::instance().pendingTask(), 0);
    // The list behind it shows the task too.
    QTRY_VERIFY(controller->visibleTodos()->rowOf(reminded.id()) >= 0);
}

// As the class is defined in this source file, its moc output is included right after main() is
// supplied here.
QTEST_MAIN(TestTodoList)
#include "tst_todo_list.moc"
