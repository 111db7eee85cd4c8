// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include "theme.h"

#include <QTest>

namespace {

bool isOpen(const AppUnderTest& app, const char* popup) {
    QObject* found = app.popup(QString::fromLatin1(popup));
    return found && found->property("opened").toBool();
}

// Opens the palette with Ctrl+K, types `query` and takes the first row with Enter.
void runFromPalette(const AppUnderTest& app, const QString& query) {
    app.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "commandPalette"));
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Command palette"));
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());
    app.typeKeys(query);
    app.press(Qt::Key_Return);
    QTRY_VERIFY(!isOpen(app, "commandPalette"));
}

} // namespace

// The keyboard's ways through the app: the command palette, search over every task and the sheet
// of shortcuts, against a real server.
class TestFindAnything : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteReachesGroupsViewsAndScreens();
    void searchFindsAWordInTheNotes();
    void searchAndPaletteReachEveryGroup();
    void shortcutSheetShowsEveryKey();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestFindAnything::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestFindAnything::paletteReachesGroupsViewsAndScreens() {
    SignedInApp signedIn(*m_server, QStringLiteral("pia"));
    AppUnderTest& app = signedIn.app;
    resultOf(
        signedIn.service.createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    const Category errands = resultOf(
        signedIn.service.createCategory(QStringLiteral("Errands"), QStringLiteral("#10b981"), std::nullopt));
    resultOf(
        signedIn.service.createTodo(newTask(QStringLiteral("Post the parcel"), std::nullopt, errands.id())));
    signedIn.reloadUntil(1);
    QTRY_COMPARE(app.root->groupStore()->categories().size(), 2);
    signedIn.activate();

    // A group's name lands in its list.
    runFromPalette(app, QStringLiteral("errands"));
    QTRY_COMPARE(signedIn.controller()->activeGroupId(), QVariant(errands.id()));
    // The chosen group's own sheet and sharing are commands now.
    runFromPalette(app, QStringLiteral("group options"));
    QTRY_VERIFY(isOpen(app, "groupSheet"));
    QCOMPARE(textOf(app.find(QStringLiteral("groupSheetName"))), QStringLiteral("Errands"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "groupSheet"));

    // Views and commands by their words.
    runFromPalette(app, QStringLiteral("planner"));
    QTRY_COMPARE(signedIn.controller()->resolvedView(), QStringLiteral("week"));
    const bool wasDark = app.root->theme()->isDark();
    runFromPalette(app, QStringLiteral("dark mode"));
    QTRY_COMPARE(app.root->theme()->isDark(), !wasDark);

    // The palette's rows are read out with what they are.
    app.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "commandPalette"));
    app.typeKeys(QStringLiteral("new"));
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("New task, Ctrl+N")));
    QVERIFY(app.findByAccessibleName(QStringLiteral("New group…")));
    app.screenshot(QStringLiteral("command-palette"));
    // Down moves to the next row and Enter takes it.
    QQuickItem* list = app.find(QStringLiteral("paletteList"));
    QVERIFY(list);
    QCOMPARE(list->property("currentIndex").toInt(), 0);
    app.press(Qt::Key_Down);
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    app.press(Qt::Key_Up);
    QCOMPARE(list->property("currentIndex").toInt(), 0);
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "commandPalette"));

    // A task opens beside the list; a screen opens as a page.
    runFromPalette(app, QStringLiteral("parcel"));
    QTRY_VERIFY(app.find(QStringLiteral("detailPanel")));
    runFromPalette(app, QStringLiteral("settings"));
    QTRY_VERIFY(app.find(QStringLiteral("settingsScreen")));
    // Commands that need the list in front are not offered over a page.
    app.press(Qt::Key_K, Qt::ControlModifier);
    QTest::qWait(200);
    QVERIFY(!isOpen(app, "commandPalette"));
}

void TestFindAnything::searchFindsAWordInTheNotes() {
    SignedInApp signedIn(*m_server, QStringLiteral("sol"));
    AppUnderTest& app = signedIn.app;
    NewTodo renew = newTask(QStringLiteral("Renew documents"));
    renew.notes = QStringLiteral("Bring the old <b>passport</b> and two photos");
    const Todo documents = resultOf(signedIn.service.createTodo(renew));
    const Todo milk = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Buy oat milk"))));
    TodoChanges done;
    done.completed = true;
    resultOf(signedIn.service.updateTodo(milk.id(), done));
    resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Water the plants"))));
    signedIn.reloadUntil(3);
    signedIn.activate();
    // Only open tasks are listed; search still finds the done one.
    signedIn.controller()->chooseFilter(TodoFilter::Active);

    app.press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "searchSheet"));
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Search tasks"));
    QVERIFY(field);
    QTRY_VERIFY(field->hasActiveFocus());
    app.typeKeys(QStringLiteral("passport"));
    QTRY_COMPARE(textOf(app.find(QStringLiteral("searchSummary"))), QStringLiteral("1 task"));
    QQuickItem* hit = app.find(QStringLiteral("searchResult_%1").arg(documents.id()));
    QVERIFY(hit);
    QVERIFY(app.findByAccessibleName(QStringLiteral("Renew documents")));
    // The note's own markup is text; only the match is bold.
    const QList<QQuickItem*> texts = hit->findChildren<QQuickItem*>();
    bool marked = false;
    for (QQuickItem* text : texts) {
        const QString shown = text->property("text").toString();
        if (shown.contains(QLatin1String("passport")))
            marked = shown.contains(QLatin1String("&lt;b&gt;<b>passport</b>&lt;/b&gt;"));
    }
    QVERIFY(marked);
    app.screenshot(QStringLiteral("search"));

    // Enter opens the task beside the list.
    app.press(Qt::Key_Return);
    QTRY_VERIFY(!isOpen(app, "searchSheet"));
    QTRY_VERIFY(signedIn.controller()->selectedTodo().isValid());
    QCOMPARE(signedIn.controller()->selectedTodo().value<Todo>().id(), documents.id());

    // A done task is found too, and opening it widens the filter that hid it.
    app.press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "searchSheet"));
    app.typeKeys(QStringLiteral("MILK"));
    QTRY_COMPARE(textOf(app.find(QStringLiteral("searchSummary"))), QStringLiteral("1 task"));
    QVERIFY(app.findByAccessibleName(QStringLiteral("Buy oat milk, done")));
    app.press(Qt::Key_Return);
    QTRY_VERIFY(!isOpen(app, "searchSheet"));
    QTRY_COMPARE(signedIn.controller()->selectedTodo().value<Todo>().id(), milk.id());
    QVERIFY(signedIn.controller()->filter() != TodoFilter::Active);

    // Words no task has.
    app.press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "searchSheet"));
    app.typeKeys(QStringLiteral("zebra"));
    QTRY_COMPARE(textOf(app.find(QStringLiteral("searchSummary"))),
                 QStringLiteral("No task has these words."));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "searchSheet"));
}

void TestFindAnything::searchAndPaletteReachEveryGroup() {
    SignedInApp signedIn(*m_server, QStringLiteral("ines"));
    AppUnderTest& app = signedIn.app;
    const Category home = resultOf(
        signedIn.service.createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    const Category work = resultOf(
        signedIn.service.createCategory(QStringLiteral("Work"), QStringLiteral("#10b981"), std::nullopt));
    resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Fix the gate"), std::nullopt, home.id())));
    const Todo report = resultOf(
        signedIn.service.createTodo(newTask(QStringLiteral("Quarterly report"), std::nullopt, work.id())));
    const Todo loose = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Quartz watch battery"))));
    signedIn.reloadUntil(3);
    signedIn.activate();
    signedIn.controller()->chooseGroup(home.id());
    QTRY_COMPARE(signedIn.controller()->activeGroupId(), QVariant(home.id()));
    QTRY_COMPARE(app.root->todoProvider()->todos().size(), 1);

    // Search names the tasks of every group, and of none, while Home is chosen.
    app.press(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "searchSheet"));
    app.typeKeys(QStringLiteral("quar"));
    QTRY_COMPARE(textOf(app.find(QStringLiteral("searchSummary"))), QStringLiteral("2 tasks"));
    QVERIFY(app.find(QStringLiteral("searchResult_%1").arg(report.id())));
    QVERIFY(app.find(QStringLiteral("searchResult_%1").arg(loose.id())));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "searchSheet"));

    // The palette too; taking a task of another group leaves the chosen group for all tasks.
    runFromPalette(app, QStringLiteral("quarterly"));
    QTRY_COMPARE(signedIn.controller()->selectedTodo().value<Todo>().id(), report.id());
    QTRY_COMPARE(signedIn.controller()->activeGroupId(), QVariant());
}

void TestFindAnything::shortcutSheetShowsEveryKey() {
    SignedInApp signedIn(*m_server, QStringLiteral("kai"), QSize(1100, 1400));
    AppUnderTest& app = signedIn.app;
    signedIn.reloadUntil(0);
    signedIn.activate();

    app.press(Qt::Key_Slash, Qt::ControlModifier);
    QTRY_VERIFY(isOpen(app, "shortcutSheet"));
    for (const QString& entry :
         {QStringLiteral("New task: Ctrl+N"), QStringLiteral("Command palette: Ctrl+K"),
          QStringLiteral("Search tasks: Ctrl+F"), QStringLiteral("Quick add: Q"),
          QStringLiteral("Edit the selected task: E")})
        QVERIFY2(app.findByAccessibleName(entry), qPrintable(entry));
    app.screenshot(QStringLiteral("shortcut-sheet"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "shortcutSheet"));

    // ? opens it too, but in a text field it is a character.
    QTest::keyClick(app.window, '?');
    QTRY_VERIFY(isOpen(app, "shortcutSheet"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!isOpen(app, "shortcutSheet"));
    app.press(Qt::Key_Q);
    QQuickItem* quickAdd = app.findByAccessibleName(QStringLiteral("Quick add"));
    QTRY_VERIFY(quickAdd->hasActiveFocus());
    QTest::keyClick(app.window, '?');
    QTest::qWait(200);
    QVERIFY(!isOpen(app, "shortcutSheet"));
    QCOMPARE(quickAdd->property("text").toString(), QStringLiteral("?"));
}

QTEST_MAIN(TestFindAnything)
#include "tst_find_anything.moc"
