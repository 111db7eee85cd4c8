// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/todo_filter.h"
#include "services/desktop/settings_choices.h"
#include "tst_todo_list_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

struct SignedInApp {
    SignedInApp(const TestServer& server, const QString& name, QSize size)
        : account(server, name)
        , app(server.apiUrl(), &account.storage, size) {}

    // Can be null just after the window starts, so the tests wait for it before the first use.
    TodoListController* controller() const { return app.controller(); }

    // Must stay above app: members are built in this order and destroyed in reverse, and app holds
    // a pointer to the account's storage.
    SignedInClient account;
    AppUnderTest app;
};

// Runs one poll tick now and waits for it.
void tick(TodoListController* controller) {
    // The spy is attached before the interval changes, so that a quick poll cannot finish unseen.
    QSignalSpy polled(controller, &TodoListController::polled);
    controller->setPollIntervalMs(1);
    QTRY_VERIFY(polled.size() >= 1);
    // An hour puts the next poll past the end of the test, so no timer changes rows while they are
    // compared.
    controller->setPollIntervalMs(60 * 60 * 1000);
}

// Every row signal a model sends except dataChanged.
struct StructureSignals {
    explicit StructureSignals(QAbstractItemModel* model)
        : reset(model, &QAbstractItemModel::modelReset)
        , inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , moved(model, &QAbstractItemModel::rowsMoved) {}
    // Counts signals, not rows: five rows inserted at once add 1. Only signals sent after
    // construction are seen.
    qsizetype count() const { return reset.size() + inserted.size() + removed.size() + moved.size(); }
    QSignalSpy reset, inserted, removed, moved;
};

// The outline of a task row's card: red while the task is late.
QColor borderColor(QQuickItem* row) {
    // A missing card or border yields an invalid colour, so a comparison equal to red passes only
    // when both were found.
    auto* card = row->property("contentItem").value<QQuickItem*>();
    QObject* border = card ? card->property("border").value<QObject*>() : nullptr;
    return border ? border->property("color").value<QColor>() : QColor();
}

// A null item or one without an interface gives an empty name, which collectUnnamed reports as
// missing.
QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

QAccessible::Role accessibleRole(QQuickItem* item) {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->role() : QAccessible::NoRole;
}

// Items a user can act on: controls, and anything with a tap handler.
bool isActionable(QQuickItem* item) {
    // inherits() compares class names up the inheritance chain, so Qt Quick's private classes
    // match without their headers, and so do types derived from them.
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickItemView"))
        return true;
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickTapHandler"))
            return true;
    }
    return false;
}

// Describes every visible actionable item under `item` that lacks an accessible name or role.
void collectUnnamed(QQuickItem* item, QStringList& unnamed) {
    // Hidden or fully transparent items hide their children too, so the whole subtree is skipped.
    if (!item->isVisible() || item->opacity() == 0)
        return;
    if (isActionable(item)) {
        const QString name = accessibleName(item);
        const QAccessible::Role role = accessibleRole(item);
        // Client is the role of a plain client area and says nothing about a control, so it counts
        // as missing, as does a name made of spaces.
        if (name.trimmed().isEmpty() || role == QAccessible::NoRole || role == QAccessible::Client)
            unnamed.append(
                QStringLiteral("%1 (%2)").arg(item->objectName(), item->metaObject()->className()));
    }
    // The walk goes on below an actionable item, so a checkbox inside a tile must have its own
    // name.
    for (QQuickItem* child : item->childItems())
        collectUnnamed(child, unnamed);
}

} // namespace

// What a list left open for hours needs: late marks that follow the clock, a selection that
// outlives a group choice, and rows that assistive technology can read.
class TestTodoListClock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aTaskTurnsLateAtATick_data();
    void aTaskTurnsLateAtATick();
    void selectionOutlivesAGroupThatHidesIt();
    void everyControlHasANameAndRole_data();
    void everyControlHasANameAndRole();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestTodoListClock::initTestCase() {
    registerBrenuQml();
    // Switches accessibility on although no screen reader runs during the test.
    QAccessible::setActive(true);
    m_server = std::make_unique<TestServer>();
    // A failure in initTestCase makes Qt Test skip the test functions, which could not sign in
    // without the server.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestTodoListClock::aTaskTurnsLateAtATick_data() {
    QTest::addColumn<QSize>("size");
    // 600 and 1100 lie on either side of 900, the width at which isWideLayout changes its answer.
    QTest::newRow("compact") << QSize(600, 800);
    QTest::newRow("wide") << QSize(1100, 720);
}

void TestTodoListClock::aTaskTurnsLateAtATick() {
    QFETCH(QSize, size);
    SignedInApp signedIn(*m_server, QStringLiteral("late") + QString::number(size.width()), size);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(signedIn.controller());
    TodoListController* controller = signedIn.controller();
    const QDate day(2030, 6, 10);
    NewTodo draft = newTask(QStringLiteral("Send the invoice"), day);
    draft.dueTime = QStringLiteral("10:00");
    const Todo task = resultOf(TodoService(&signedIn.account.api).createTodo(draft));

    // The list view, whatever the automatic choice would make of a week with a deadline in it.
    controller->chooseView(ViewChoice::List);
    QDateTime now(day, QTime(9, 59));
    // The lambda captures now by reference, so assigning to now later moves the controller's clock
    // without another setClock.
    controller->setClock([&now] { return now; });
    tick(controller);
    QTRY_VERIFY(app.find(tileName(task.id())));
    // QPointer turns null if the row is destroyed, which a raw pointer would not show.
    QPointer<QQuickItem> row = app.find(tileName(task.id()));
    QQuickItem* due = childNamed(row, QStringLiteral("tileDue"));
    QCOMPARE(due->property("text").toString(), QStringLiteral("Jun 10 · 10:00"));
    QVERIFY(!accessibleName(row).contains(QStringLiteral("late")));
    QVERIFY(borderColor(row) != QColor(0xf4, 0x3f, 0x5e));

    QAbstractItemModelTester tester(controller->visibleTodos(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Attached after the first load, so the insertion of the task itself is not counted.
    StructureSignals structure(controller->visibleTodos());
    // One minute past the 10:00 deadline. Nothing changed on the server, so only the clock can
    // make the task late.
    now = QDateTime(day, QTime(10, 1));
    tick(controller);
    QTRY_COMPARE(due->property("text").toString(), QStringLiteral("Jun 10 · 10:00 · late"));
    QCOMPARE(borderColor(row), QColor(0xf4, 0x3f, 0x5e));
    QCOMPARE(accessibleName(row), QStringLiteral("Send the invoice, open, late, due Jun 10 · 10:00"));
    // The same row, updated in place: nothing was reset, removed or inserted.
    QVERIFY(row);
    QCOMPARE(app.find(tileName(task.id())), row.data());
    QCOMPARE(structure.count(), 0);
}

void TestTodoListClock::selectionOutlivesAGroupThatHidesIt() {
    SignedInApp signedIn(*m_server, QStringLiteral("sel"), QSize(1100, 720));
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(signedIn.controller());
    TodoListController* controller = signedIn.controller();
    TodoService mine(&signedIn.account.api);
    const Category home =
        resultOf(mine.createCategory(QStringLiteral("Home"), QStringLiteral("#10b981"), std::nullopt));
    const Todo report = resultOf(mine.createTodo(newTask(QStringLiteral("Report"))));
    // Home holds Dishes but not Report, so choosing it leaves the selected task out.
    resultOf(mine.createTodo(newTask(QStringLiteral("Dishes"), std::nullopt, home.id())));
    controller->refresh();
    QTRY_VERIFY(app.find(tileName(report.id())));

    app.click(app.find(tileName(report.id())));
    QTRY_VERIFY(app.find("detailPanel"));
    QCOMPARE(textOf(app.find("detailTitle")), QStringLiteral("Report"));

    // A filter that hides the row keeps the panel: the task is still loaded.
    controller->chooseFilter(TodoFilter::Completed);
    // The panel check below means something only once the row is really gone.
    QTRY_VERIFY(!app.find(tileName(report.id())));
    QVERIFY(app.find("detailPanel"));
    controller->chooseFilter(TodoFilter::All);

    // A group without the task hides the panel; back to all tasks, the same task shows again.
    controller->chooseGroup(home.id());
    QTRY_VERIFY(!app.find("detailPanel"));
    controller->showAllTasks();
    // No second click happens here, so the panel can return only if the selection was kept.
    QTRY_VERIFY(app.find("detailPanel"));
    QCOMPARE(textOf(app.find("detailTitle")), QStringLiteral("Report"));
}

void TestTodoListClock::everyControlHasANameAndRole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact") << QSize(600, 800);
    QTest::newRow("wide") << QSize(1100, 720);
}

void TestTodoListClock::everyControlHasANameAndRole() {
    QFETCH(QSize, size);
    SignedInApp signedIn(*m_server, QStringLiteral("a11y") + QString::number(size.width()), size);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(signedIn.controller());
    TodoService mine(&signedIn.account.api);
    const Category home =
        resultOf(mine.createCategory(QStringLiteral("Home"), QStringLiteral("#10b981"), std::nullopt));
    resultOf(mine.createCategory(QStringLiteral("Garden"), QStringLiteral("#f59e0b"), home.id()));
    // This test sets no clock; a due date in 2020 is late whenever it runs.
    const Todo open =
        resultOf(mine.createTodo(newTask(QStringLiteral("Water the plants"), QDate(2020, 1, 2))));
    const Todo done = resultOf(mine.createTodo(newTask(QStringLiteral("Call mum"))));
    // This local hides the helper function tick for the rest of the test, which loads with refresh
    // instead.
    TodoChanges tick;
    tick.completed = true;
    resultOf(mine.updateTodo(done.id(), tick));
    signedIn.controller()->refresh();
    QTRY_VERIFY(app.find(tileName(done.id())));

    QCOMPARE(accessibleRole(app.find(tileName(open.id()))), QAccessible::ListItem);
    QCOMPARE(accessibleName(app.find(tileName(open.id()))),
             QStringLiteral("Water the plants, open, late, due Jan 2"));
    QCOMPARE(accessibleName(app.find(tileName(done.id()))), QStringLiteral("Call mum, done"));
    QQuickItem* box = childNamed(app.find(tileName(done.id())), QStringLiteral("tileCheckbox"));
    QCOMPARE(accessibleRole(box), QAccessible::CheckBox);
    QVERIFY(QAccessible::queryAccessibleInterface(box)->state().checked);

    QStringList unnamed;
    collectUnnamed(app.window->contentItem(), unnamed);
    // The names are gathered first, so one failure lists each unnamed control.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestTodoListClock)
#include "tst_todo_list_clock.moc"
