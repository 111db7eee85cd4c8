// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/immersive/immersive_controller.h"
#include "tst_todo_list_fixture.h"

#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace {

struct SignedInApp {
    SignedInApp(const TestServer& server, const QString& name, QSize size,
                const QString& theme = QStringLiteral("light"))
        : account(server, name)
        , app(server.apiUrl(), &account.storage, size, {{QStringLiteral("app_theme"), theme}}) {}

    TodoListController* controller() const { return app.controller(); }

    SignedInClient account;
    AppUnderTest app;
};

// A task whose window holds now: due in an hour, two hours long.
NewTodo runningTask(const QString& title) {
    // Due today, so its block is on today's column: a deadline after midnight puts it on tomorrow's.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime due = std::min(now.addSecs(3600), QDateTime(now.date(), QTime(23, 59)));
    NewTodo todo = newTask(title, due.date());
    todo.dueTime = due.toString(u"HH:mm");
    todo.estimatedMinutes = 120;
    return todo;
}

ImmersiveController* immersiveOf(const AppUnderTest& app) {
    QQuickItem* screen = app.find(QStringLiteral("immersiveScreen"));
    return screen ? screen->findChild<ImmersiveController*>(QStringLiteral("immersiveController")) : nullptr;
}

int pageDepth(const AppUnderTest& app) {
    QQuickItem* pages = app.find(QStringLiteral("listPages"));
    return pages ? pages->property("depth").toInt() : -1;
}

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A turn of the mouse wheel at `at`: a negative angle is a turn toward the user.
void turnWheel(QWindow* window, QPoint at, int angle) {
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

// The sheet named `name` once it has slid into place; null while none is open.
QObject* openSheet(const AppUnderTest& app, const QString& name) {
    const auto sheets = app.window->findChildren<QObject*>(name);
    for (QObject* sheet : sheets) {
        if (sheet->property("opened").toBool())
            return sheet;
    }
    return nullptr;
}

} // namespace

// The immersive timeline in the real app: opened from both layouts' bars, its controls, keys and
// sheets, and the window it gives back.
class TestImmersiveScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAndLeavesFromBothLayouts_data();
    void opensAndLeavesFromBothLayouts();
    void controlsFadeAndHiddenPillsRunNothing();
    void keyboardPagesZoomsAndSwitchesSpan();
    void undatedSheetAndBlocksOpenTheEditor();

private:
    // Signs in, picks the view and opens the immersive screen from the bar of the layout.
    ImmersiveController* open(SignedInApp& signedIn, const QString& view);
    std::unique_ptr<TestServer> m_server;
};

void TestImmersiveScreen::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

ImmersiveController* TestImmersiveScreen::open(SignedInApp& signedIn, const QString& view) {
    AppUnderTest& app = signedIn.app;
    if (!QTest::qWaitFor([&] { return signedIn.controller() != nullptr; }))
        return nullptr;
    signedIn.controller()->refresh();
    const QString pill = QStringLiteral("viewPill_") + view;
    if (!QTest::qWaitFor([&] { return app.find(pill) != nullptr; }))
        return nullptr;
    app.click(app.find(pill));
    const QString button = signedIn.controller()->isWide(app.window->width())
                               ? QStringLiteral("gridImmersive")
                               : QStringLiteral("weekImmersive");
    if (!QTest::qWaitFor([&] { return app.find(button) != nullptr; }))
        return nullptr;
    app.click(app.find(button));
    // The page stack takes no input while the page slides in.
    const bool settled = QTest::qWaitFor([&] {
        QQuickItem* pages = app.find(QStringLiteral("listPages"));
        return immersiveOf(app) != nullptr && pages && !pages->property("busy").toBool();
    });
    return settled ? immersiveOf(app) : nullptr;
}

void TestImmersiveScreen::opensAndLeavesFromBothLayouts_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<QString>("theme");
    QTest::addRow("compact week, Escape")
        << QSize(600, 900) << QStringLiteral("Week") << true << QStringLiteral("light");
    QTest::addRow("compact day, Leave")
        << QSize(600, 900) << QStringLiteral("Day") << false << QStringLiteral("dark");
    QTest::addRow("wide week, Leave")
        << QSize(1300, 800) << QStringLiteral("Week") << false << QStringLiteral("dark");
    QTest::addRow("wide day, Escape")
        << QSize(1300, 800) << QStringLiteral("Day") << true << QStringLiteral("light");
}

void TestImmersiveScreen::opensAndLeavesFromBothLayouts() {
    QFETCH(QSize, size);
    QFETCH(QString, view);
    QFETCH(bool, byEscape);
    QFETCH(QString, theme);
    static int account = 0;
    SignedInApp signedIn(*m_server, QStringLiteral("imm%1").arg(++account), size, theme);
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    resultOf(service.createTodo(runningTask(QStringLiteral("Write the grant report"))));
    // A task due tomorrow without a time: one due today would run from 07:00 to 17:00 and, ending
    // first, take the banner in the hour before five.
    resultOf(
        service.createTodo(newTask(QStringLiteral("Call the plumber"), QDate::currentDate().addDays(1))));
    resultOf(service.createTodo(newTask(QStringLiteral("Learn the cello"))));
    ImmersiveController* immersive = open(signedIn, view);
    QVERIFY(immersive);
    QCOMPARE(pageDepth(app), 2);
    QCOMPARE(immersive->singleDay(), view == QStringLiteral("Day"));
    QVERIFY(app.find(view == QStringLiteral("Day") ? QStringLiteral("pillDay") : QStringLiteral("pillWeek"))
                ->property("selected")
                .toBool());

    // The running task in the banner, and the now line where following puts it.
    QTRY_COMPARE(textOf(app.find(QStringLiteral("immersiveBannerTitle"))),
                 QStringLiteral("Write the grant report"));
    QVERIFY(textOf(app.find(QStringLiteral("immersiveBannerLine"))).endsWith(QStringLiteral(" left")));
    QTRY_VERIFY(immersive->viewportHeight() > 0);
    // The view the controller follows in is the one on screen, under the heads and the all-day row.
    QTRY_COMPARE(immersive->viewportHeight(), app.find(QStringLiteral("immersiveTimeline"))->height());
    QVERIFY(immersive->follow());
    QVERIFY(immersive->hasNow());
    QQuickItem* nowLine = app.find(QStringLiteral("immersiveNowLine"));
    QVERIFY(nowLine);
    QCOMPARE(nowLine->y(), immersive->nowYValue() - immersive->offset() - 1);
    QCOMPARE(immersive->offset(), immersive::followOffset(immersive->nowYValue(), immersive->viewportHeight(),
                                                          immersive->hours(), immersive->hourHeight()));
    app.screenshot(QStringLiteral("immersive_") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));

    // F11 goes full screen and back; a second full screen is undone by leaving.
    const QWindow::Visibility opening = app.window->visibility();
    app.press(Qt::Key_F11);
    QTRY_COMPARE(app.window->visibility(), QWindow::FullScreen);
    app.press(Qt::Key_F11);
    QTRY_COMPARE(app.window->visibility(), opening);
    app.press(Qt::Key_F11);
    QTRY_COMPARE(app.window->visibility(), QWindow::FullScreen);
    if (byEscape)
        app.press(Qt::Key_Escape);
    else
        app.click(app.find(QStringLiteral("pillLeave")));
    QTRY_COMPARE(pageDepth(app), 1);
    QTRY_VERIFY(!app.find(QStringLiteral("immersiveScreen")));
    QCOMPARE(app.window->visibility(), opening);
    // Back on the page it came from, in the span it showed.
    QVERIFY(app.find(signedIn.controller()->isWide(size.width()) ? QStringLiteral("gridBar")
                                                                 : QStringLiteral("weekBar")));
    QVERIFY(app.find(QStringLiteral("viewPill_") + view)->property("selected").toBool());
}

void TestImmersiveScreen::controlsFadeAndHiddenPillsRunNothing() {
    SignedInApp signedIn(*m_server, QStringLiteral("fade"), QSize(1300, 800));
    AppUnderTest& app = signedIn.app;
    ImmersiveController* immersive = open(signedIn, QStringLiteral("Week"));
    QVERIFY(immersive);
    QVERIFY(immersive->controlsShown());
    QQuickItem* forward = app.find(QStringLiteral("pillForward"));
    QVERIFY(forward);
    const QPoint forwardAt = centreOf(forward);
    const QDateTime shown = immersive->anchor();

    // A running hide timer takes the shorter delay at once.
    immersive->setHideDelayMs(150);
    QTRY_VERIFY(!immersive->controlsShown());
    QTRY_VERIFY(!app.find(QStringLiteral("immersiveControls")));
    // A tap on the hidden "next" pill only shows the bar again.
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier, forwardAt);
    QVERIFY(immersive->controlsShown());
    QCOMPARE(immersive->anchor(), shown);
    QTRY_VERIFY(app.find(QStringLiteral("immersiveControls")));

    // Shown, the same tap pages, and every tap starts the delay again.
    immersive->setHideDelayMs(60000);
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier, forwardAt);
    QCOMPARE(immersive->anchor(), shown.addDays(7));
    QVERIFY(!immersive->follow());
    QVERIFY(!immersive->hasNow());
    QVERIFY(!app.find(QStringLiteral("immersiveNowLine")));
    app.click(app.find(QStringLiteral("pillNow")));
    QVERIFY(immersive->follow());
    QCOMPARE(immersive->anchor(), shown.addDays(7)); // "Now" follows the clock only within the days on show

    // A tap on the empty hours wakes the bar too.
    immersive->setHideDelayMs(150);
    QTRY_VERIFY(!immersive->controlsShown());
    QQuickItem* timeline = app.find(QStringLiteral("immersiveTimeline"));
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier,
                      timeline->mapToScene(QPointF(timeline->width() - 20, 20)).toPoint());
    QVERIFY(immersive->controlsShown());
}

void TestImmersiveScreen::keyboardPagesZoomsAndSwitchesSpan() {
    SignedInApp signedIn(*m_server, QStringLiteral("keys"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    // An empty list shows no planner: one task brings it.
    resultOf(TodoService(&signedIn.account.api).createTodo(newTask(QStringLiteral("Tidy up"))));
    ImmersiveController* immersive = open(signedIn, QStringLiteral("Week"));
    QVERIFY(immersive);
    const QDateTime thisWeek = immersive->anchor();
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));

    app.press(Qt::Key_Right);
    QCOMPARE(immersive->anchor(), thisWeek.addDays(7));
    QVERIFY(!immersive->follow());
    app.press(Qt::Key_Left);
    QCOMPARE(immersive->anchor(), thisWeek);
    app.press(Qt::Key_D);
    QVERIFY(immersive->singleDay());
    QCOMPARE(immersive->anchor(), today);
    QVERIFY(immersive->follow());
    QCOMPARE(textOf(app.find(QStringLiteral("immersiveHeadLabel"))),
             QLocale(QLocale::English, QLocale::UnitedStates).toString(today.date(), u"dddd d MMMM"));
    app.press(Qt::Key_W);
    QVERIFY(!immersive->singleDay());
    QCOMPARE(immersive->anchor(), thisWeek);

    app.press(Qt::Key_Plus);
    QCOMPARE(immersive->hourHeight(), 64 * 1.4);
    app.press(Qt::Key_Minus);
    QCOMPARE(immersive->hourHeight(), 64.0);
    app.press(Qt::Key_Right);
    app.press(Qt::Key_N);
    QVERIFY(immersive->follow());

    // Toward the user the wheel scrolls to later hours, or over the ruler makes them shorter.
    app.press(Qt::Key_Plus);
    app.press(Qt::Key_Plus);
    QQuickItem* timeline = app.find(QStringLiteral("immersiveTimeline"));
    QVERIFY(timeline);
    const double offset = immersive->offset();
    turnWheel(app.window, timeline->mapToScene(QPointF(timeline->width() / 2, 100)).toPoint(), -120);
    QVERIFY(!immersive->follow());
    QCOMPARE(immersive->offset(), offset + 60);
    turnWheel(app.window, timeline->mapToScene(QPointF(10, 100)).toPoint(), -120);
    QCOMPARE(immersive->hourHeight(), 64 * 1.4 * 1.4 * 0.8695652173913044);
    turnWheel(app.window, timeline->mapToScene(QPointF(10, 100)).toPoint(), 120);
    QCOMPARE(immersive->hourHeight(), 64 * 1.4 * 1.4 * 0.8695652173913044 * 1.15);

    // Any key brings the hidden controls back.
    immersive->setHideDelayMs(100);
    QTRY_VERIFY(!immersive->controlsShown());
    app.press(Qt::Key_A);
    QVERIFY(immersive->controlsShown());
}

void TestImmersiveScreen::undatedSheetAndBlocksOpenTheEditor() {
    SignedInApp signedIn(*m_server, QStringLiteral("sheet"), QSize(1300, 800));
    AppUnderTest& app = signedIn.app;
    TodoService service(&signedIn.account.api);
    const Todo running = resultOf(service.createTodo(runningTask(QStringLiteral("Practise scales"))));
    const Todo someday = resultOf(service.createTodo(newTask(QStringLiteral("Learn the cello"))));
    ImmersiveController* immersive = open(signedIn, QStringLiteral("Day"));
    QVERIFY(immersive);
    QTRY_COMPARE(immersive->undatedCount(), 1);
    QCOMPARE(textOf(app.find(QStringLiteral("pillUndated"))), QStringLiteral("Undated 1"));

    app.click(app.find(QStringLiteral("pillUndated")));
    QTRY_VERIFY(app.find(QStringLiteral("undatedSheetHeader")));
    QTRY_VERIFY(openSheet(app, QStringLiteral("immersiveUndatedSheet")));
    QCOMPARE(textOf(app.find(QStringLiteral("undatedSheetHeader"))), QStringLiteral("UNDATED  1"));
    app.screenshot(QStringLiteral("immersive_undated"));
    const QString card = QStringLiteral("immersiveUndated_%1").arg(someday.id());
    QTRY_VERIFY(app.find(card));
    app.click(app.find(card));
    QTRY_VERIFY(!app.find(QStringLiteral("undatedSheetHeader")));
    QTRY_VERIFY(openSheet(app, QStringLiteral("todoEditorSheet")));
    QCOMPARE(textOf(app.find(QStringLiteral("editorTitle"))), QStringLiteral("Learn the cello"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!openSheet(app, QStringLiteral("todoEditorSheet")));
    // Escape closed the editor, not the screen.
    QVERIFY(app.find(QStringLiteral("immersiveScreen")));

    const QString block = QStringLiteral("immersiveBlock_%1").arg(running.id());
    QTRY_VERIFY(app.find(block));
    app.click(app.find(block));
    QTRY_VERIFY(openSheet(app, QStringLiteral("todoEditorSheet")));
    QCOMPARE(textOf(app.find(QStringLiteral("editorTitle"))), QStringLiteral("Practise scales"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!openSheet(app, QStringLiteral("todoEditorSheet")));
    // The keys reach the screen again.
    app.press(Qt::Key_W);
    QVERIFY(!immersive->singleDay());
}

QTEST_MAIN(TestImmersiveScreen)
#include "tst_immersive_screen.moc"
