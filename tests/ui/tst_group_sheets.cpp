// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_todo_list_fixture.h"

#include <QTest>

namespace {

// The names of the group rows on screen, top to bottom.
void collectRows(QQuickItem* item, QList<QQuickItem*>& rows) {
    // An invisible item ends the walk for everything below it too, so rows inside a hidden panel
    // or a closed drawer are not collected.
    if (!item->isVisible())
        return;
    if (item->objectName().startsWith(QLatin1String("groupRow_")))
        rows.append(item);
    // A matching row does not stop the walk: its children are searched as well, so rows nested
    // inside other rows are still found.
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        collectRows(child, rows);
}

// Collects the visible rows under the tree, then sorts them by their place on screen, because the
// order of child items need not be the order the user sees.
QStringList groupRowNames(QQuickItem* tree) {
    QList<QQuickItem*> rows;
    collectRows(tree, rows);
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
        // Rows can have different parents, so their own y values are not comparable. Mapping each
        // top left corner to the scene puts them in one coordinate system.
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList names;
    // The prefix "groupRow_" is 9 characters long, so "groupRow_Alpha" becomes "Alpha".
    for (QQuickItem* row : rows)
        names.append(row->objectName().mid(9));
    return names;
}

} // namespace

// The group tree in the side panel and the drawer, the group sheet and the "New group" dialog.
class TestGroupSheets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void treeOrderTotalsAndFoldingThatSurvivesARestart();
    void sharedGroupsAndTheSheetsSharingLine();
    void newGroupDialogWithoutAndWithParent();

private:
    // One server serves the whole class. Each test signs in with user names of its own, so the
    // groups made in one test do not turn up in the lists of another.
    std::unique_ptr<TestServer> m_server;
};

void TestGroupSheets::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    // A failure here makes Qt Test skip the test functions, which could not work without the
    // server.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestGroupSheets::treeOrderTotalsAndFoldingThatSurvivesARestart() {
    SignedInClient account(*m_server, QStringLiteral("nora"));
    TodoService service(&account.api);
    // The groups are made out of name order, beta first, so a tree that kept the order of creation
    // would fail the comparison below.
    const Category beta =
        resultOf(service.createCategory(QStringLiteral("beta"), QStringLiteral("#14b8a6"), {}));
    const Category alpha =
        resultOf(service.createCategory(QStringLiteral("Alpha"), QStringLiteral("#10b981"), {}));
    resultOf(service.createCategory(QStringLiteral("alpha 2"), QStringLiteral("#f59e0b"), {}));
    const Category child =
        resultOf(service.createCategory(QStringLiteral("Child"), QStringLiteral("#0ea5e9"), alpha.id()));
    // One NewTodo is reused with a new title and group, which leaves one task in Child and one
    // directly in Alpha. Alpha's total is therefore 1 + 1 = 2.
    NewTodo todo;
    todo.title = QStringLiteral("In the child");
    todo.categoryId = child.id();
    resultOf(service.createTodo(todo));
    todo.title = QStringLiteral("In alpha");
    todo.categoryId = alpha.id();
    resultOf(service.createTodo(todo));
    Q_UNUSED(beta);

    // Declared outside the block so that the value outlives the first app.
    QVariant foldedSetting;
    {
        AppUnderTest app(m_server->apiUrl(), &account.storage);
        QTRY_VERIFY(app.find("groupRow_Child"));
        QQuickItem* tree = app.find("panelGroupTree");
        // Child comes straight after its parent and not where its name would sort among the top
        // level groups.
        QCOMPARE(groupRowNames(tree), (QStringList{"Alpha", "Child", "alpha 2", "beta"}));
        QCOMPARE(textOf(childNamed(app.find("groupRow_Alpha"), "groupTotal")), QStringLiteral("2"));
        // A group without tasks hides its total instead of showing a zero.
        QVERIFY(!childNamed(app.find("groupRow_beta"), "groupTotal")->isVisible());

        app.click(childNamed(app.find("groupRow_Alpha"), "groupToggle"));
        QTRY_VERIFY(!app.find("groupRow_Child"));
        QCOMPARE(textOf(childNamed(app.find("groupRow_Alpha"), "groupTotal")), QStringLiteral("2"));
        // The setting may be written a little after the click, so the test waits for it. The value
        // is dereferenced only once it is known to be there.
        QTRY_VERIFY(app.preferences.value(QStringLiteral("collapsed_groups")).has_value());
        foldedSetting = *app.preferences.value(QStringLiteral("collapsed_groups"));
    }

    // A new start reads the folded groups back from the same settings.
    AppUnderTest again(m_server->apiUrl(), &account.storage);
    again.preferences.setValue(QStringLiteral("collapsed_groups"), foldedSetting);
    // Waiting for Alpha first matters: before the groups have loaded Child is missing as well, and
    // the next check would pass without proving any folding.
    QTRY_VERIFY(again.find("groupRow_Alpha"));
    QTRY_VERIFY(!again.find("groupRow_Child"));
}

void TestGroupSheets::sharedGroupsAndTheSheetsSharingLine() {
    SignedInClient owner(*m_server, QStringLiteral("olga"));
    SignedInClient reader(*m_server, QStringLiteral("pia"));
    TodoService ownerTasks(&owner.api);
    const Category club =
        resultOf(ownerTasks.createCategory(QStringLiteral("Club"), QStringLiteral("#a855f7"), {}));
    resultOf(ownerTasks.createCategory(QStringLiteral("Solo"), QStringLiteral("#14b8a6"), {}));
    ShareService ownerShares(&owner.api);
    const Share toPia = resultOf(ownerShares.invite(QStringLiteral("pia@example.com"), QStringLiteral("read"),
                                                    ShareTarget::group(club.id())));
    // The reader's app starts only after the invitation is accepted, so it finds Club as a group
    // row.
    resultOf(ShareService(&reader.api).acceptInvitation(toPia.id()));

    {
        AppUnderTest app(m_server->apiUrl(), &reader.storage);
        QTRY_VERIFY(app.find("groupRow_Club"));
        // A group shared by someone else does not count as one of the reader's own, so the "no
        // groups" line and the shared heading appear together.
        QVERIFY(app.find("noGroupsLine"));
        QCOMPARE(textOf(app.find("noGroupsLine")), QStringLiteral("No groups yet. Use + to make one."));
        QVERIFY(app.find("sharedHeading"));
        QCOMPARE(textOf(app.find("sharedHeading")), QStringLiteral("SHARED WITH ME"));

        // The point lies inside the row in the row's own coordinates. It is mapped to the scene
        // because mouseClick expects a position in the window.
        const QPoint centre = app.find("groupRow_Club")->mapToScene(QPointF(40, 18)).toPoint();
        QTest::mouseClick(app.window, Qt::RightButton, Qt::NoModifier, centre);
        // findChild searches the window's QObject children, so a sheet that is a popup and not an
        // item in the scene is found too.
        QTRY_VERIFY(app.find("groupSheet") || app.window->findChild<QObject*>(QStringLiteral("groupSheet")));
        // U+2068 and U+2069 isolate the name's text direction, so a right-to-left name cannot
        // reorder the words around it.
        QTRY_COMPARE(textOf(app.find("groupSheetSharing")),
                     QStringLiteral("Shared by \u2068olga\u2069 · view only"));
        QCOMPARE(textOf(app.find("groupSheetAccessTitle")), QStringLiteral("You can only look at this list"));
        QCOMPARE(textOf(app.find("groupSheetAccessHint")),
                 QStringLiteral("Ask \u2068olga\u2069 to change your access."));
        QVERIFY(!app.find("groupSheetShare"));
    }

    AppUnderTest ownerApp(m_server->apiUrl(), &owner.storage);
    QTRY_VERIFY(ownerApp.find("groupRow_Club"));
    QVERIFY(!ownerApp.find("sharedHeading"));
    const QPoint clubCentre = ownerApp.find("groupRow_Club")->mapToScene(QPointF(40, 18)).toPoint();
    QTest::mouseClick(ownerApp.window, Qt::RightButton, Qt::NoModifier, clubCentre);
    QTRY_COMPARE(textOf(ownerApp.find("groupSheetSharing")), QStringLiteral("Shared with 1 person"));
    QVERIFY(ownerApp.find("groupSheetShare"));
    // The sheet has to be gone before the next right click. Otherwise the sharing line found
    // afterwards could still be the one for Club.
    ownerApp.press(Qt::Key_Escape);
    QTRY_VERIFY(!ownerApp.find("groupSheetSharing"));

    const QPoint soloCentre = ownerApp.find("groupRow_Solo")->mapToScene(QPointF(40, 18)).toPoint();
    QTest::mouseClick(ownerApp.window, Qt::RightButton, Qt::NoModifier, soloCentre);
    QTRY_COMPARE(textOf(ownerApp.find("groupSheetSharing")), QStringLiteral("Only you"));
}

void TestGroupSheets::newGroupDialogWithoutAndWithParent() {
    SignedInClient account(*m_server, QStringLiteral("quinn"));
    TodoService service(&account.api);
    AppUnderTest app(m_server->apiUrl(), &account.storage);
    QTRY_VERIFY(app.find("noGroupsLine"));

    app.click(app.find("panelNewGroup"));
    QTRY_VERIFY(app.find("newGroupName"));
    QTRY_VERIFY(app.find("newGroupName")->hasActiveFocus());
    // With no group yet there is nothing to choose as a parent, so the dialog leaves that field
    // out.
    QVERIFY(!app.find("newGroupParent"));
    // The spaces around the name must be trimmed: the server is expected to hold "Garden".
    app.type(app.find("newGroupName"), QStringLiteral("  Garden  "));
    app.click(app.find("swatch_#f43f5e"));
    app.click(app.find("newGroupAdd"));
    QTRY_VERIFY(app.find("groupRow_Garden"));
    // A row on screen does not prove that the group was stored, so the server is asked only after
    // the app has sent its changes.
    app.waitUntilSent();
    const QList<Category> first = resultOf(service.fetchCategories());
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().name(), QStringLiteral("Garden"));
    QCOMPARE(first.first().color(), QStringLiteral("#f43f5e"));
    QVERIFY(!first.first().parent());

    // An empty name closes the dialog and makes nothing.
    app.click(app.find("panelNewGroup"));
    QTRY_VERIFY(app.find("newGroupAdd"));
    app.click(app.find("newGroupAdd"));
    QTRY_VERIFY(!app.find("newGroupAdd"));

    app.click(app.find("panelNewGroup"));
    QTRY_VERIFY(app.find("newGroupParent"));
    app.type(app.find("newGroupName"), QStringLiteral("Beds"));
    // Index 1 stands for Garden, the one group that exists so far, which the parent check at the
    // end confirms.
    app.find("newGroupParent")->setProperty("currentIndex", 1);
    app.click(app.find("newGroupAdd"));
    QTRY_VERIFY(app.find("groupRow_Beds"));
    app.waitUntilSent();
    const QList<Category> second = resultOf(service.fetchCategories());
    // Two groups, Garden and Beds, also show that the dialog closed with an empty name created
    // nothing.
    QCOMPARE(second.size(), 2);
    for (const Category& group : second) {
        if (group.name() == u"Beds")
            QCOMPARE(group.parent(), std::optional(first.first().id()));
    }
}

QTEST_MAIN(TestGroupSheets)
#include "tst_group_sheets.moc"
