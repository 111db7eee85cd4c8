// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_store_fixture.h"
#include "doubles/in_memory_clipboard.h"
#include "providers/share_store.h"
#include "screens/sharing/share_controller.h"
#include "services/net/trash_service.h"
#include "tst_todo_list_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Tests undo, redo and the trash from two sides: what the user sees, and what a test server holds
// when asked through the test's own service objects. The window tests fill an account first, then
// start the app on that account's storage, press controls and poll both sides, because a change
// may show on screen before the server has it. The sharing test opens no window: it drives a
// ShareController and the store's history directly, and compares snapshots of the server's sharing
// taken before the change, after it, and after undo and redo. One server serves the whole run, so
// the tests sign in under different account names to keep their data apart.
enum class SharingChange { Invite, Access, Revoke, Publish, Unpublish, ShowCompleted };

// What the sharing of one target looks like, ids and addresses left out: a share made again or a
// link switched on again is a new one.
QString sharingSnapshot(ApiClient& api, ShareTarget target) {
    // Asks the service afresh instead of reading a controller or store, so two snapshots compare
    // what the server holds and not what the screen believes.
    const SharingInfo info = resultOf(ShareService(&api).fetch(target));
    QStringList lines;
    for (const Share& share : info.shares())
        lines.append(share.email() + QLatin1Char(' ') + share.access());
    // A share that is made again may come back at another place in the list; sorting keeps that
    // from looking like a difference.
    lines.sort();
    // Added after the sort, so the link line stays last. Without a link there is no such line,
    // which is how publishing and switching off show up in the comparison.
    if (info.link())
        lines.append(QStringLiteral("link completed=%1").arg(info.link()->showCompleted()));
    return lines.join(u'\n');
}

} // namespace

// Lets the enum travel through QVariant as a column of test data. The macro has to stand outside
// the unnamed namespace and before the first use in a data table.
Q_DECLARE_METATYPE(SharingChange)

// Undo from the toast and the keyboard, group changes from the group sheet, and "Recently deleted",
// driven through the names a screen reader announces.
class TestUndoAndTrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tickIsUndoneFromTheToastAndTheKeyboard();
    void deletedGroupComesBackWholeFromRecentlyDeleted();
    void editedGroupIsUndoneWithCtrlZ();
    void emptyingTheTrashAsksFirst();
    void recentlyDeletedIsInTheCompactMenu();
    void sharingChangesAreUndone_data();
    void sharingChangesAreUndone();

private:
    // Opens the group sheet of the row `name` in the side panel.
    static void openGroupSheet(AppUnderTest& app, const QString& name);
    // Waits for an item with this accessible name and presses it. Returns null when the name never
    // turns up; an item without a press action is still returned, after a warning, so QVERIFY on
    // the result checks that the control was found.
    static QQuickItem* pressByName(AppUnderTest& app, const QString& name);

    // Shared by all tests and started in initTestCase, so that a failed start can be reported as a
    // test failure with the server's own error text.
    std::unique_ptr<TestServer> m_server;
};

void TestUndoAndTrash::initTestCase() {
    // The QML types have to be registered before the first AppUnderTest is built. It is done here
    // because Qt Test runs this slot once, ahead of the tests.
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    // A failure in initTestCase makes Qt Test skip the tests, so none of them runs against a
    // server that did not start.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestUndoAndTrash::openGroupSheet(AppUnderTest& app, const QString& name) {
    // A timeout here marks the test as failed but returns from this helper alone; the caller still
    // goes on to its next line.
    QTRY_VERIFY(app.find(QStringLiteral("groupRow_") + name));
    app.click(app.find(QStringLiteral("groupRow_") + name), Qt::RightButton);
    // Waits for the sheet itself, so that callers can press its buttons right after this returns.
    QTRY_VERIFY(app.find(QStringLiteral("groupSheetName")));
}

QQuickItem* TestUndoAndTrash::pressByName(AppUnderTest& app, const QString& name) {
    QQuickItem* item = nullptr;
    // QTRY_VERIFY2 leaves the enclosing function with a plain return, which a function returning a
    // pointer cannot contain. The lambda takes that return, and `item` keeps the result of the
    // last search, null after a timeout.
    [&] { QTRY_VERIFY2((item = app.findByAccessibleName(name)), qPrintable(name)); }();
    if (item && !AppUnderTest::pressByScreenReader(item))
        qWarning("%s offers no press action", qPrintable(name));
    return item;
}

void TestUndoAndTrash::tickIsUndoneFromTheToastAndTheKeyboard() {
    SignedInClient account(*m_server, QStringLiteral("ulla"));
    TodoService service(&account.api);
    // Made before the app starts, so the task is already on the server when the app first loads
    // its list.
    const Todo rent = resultOf(service.createTodo(newTask(QStringLiteral("Pay rent"))));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    app.window->resize(1100, 720);
    QVERIFY(pressByName(app, QStringLiteral("Mark done: Pay rent")));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Ticked 'Pay rent'"));
    app.screenshot(QStringLiteral("undo-toast"));
    // The toast can be up before the tick has reached the server, so the server is polled and not
    // asked just once.
    QTRY_VERIFY(serverCopy(service, rent.id()).completed());

    QVERIFY(pressByName(app, QStringLiteral("Undo")));
    QTRY_VERIFY(!serverCopy(service, rent.id()).completed());
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Undone: Tick 'Pay rent'"));
    // The name offers the action that is possible now, so finding "Mark done" again shows that the
    // list has the task as open, beyond what toast and server say.
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Mark done: Pay rent")));

    // Toast and keyboard work on the same history: this redoes the step that the toast's button
    // undid. From here the server's copy goes done, open, done, with Ctrl+Shift+Z and Ctrl+Y both
    // acting as redo.
    app.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(serverCopy(service, rent.id()).completed());
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Redone: Tick 'Pay rent'"));
    app.press(Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(!serverCopy(service, rent.id()).completed());
    // One undo or redo at a time: the next key counts once this one has reloaded the list.
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Undone: Tick 'Pay rent'"));
    app.press(Qt::Key_Y, Qt::ControlModifier);
    QTRY_VERIFY(serverCopy(service, rent.id()).completed());
}

void TestUndoAndTrash::deletedGroupComesBackWholeFromRecentlyDeleted() {
    SignedInClient account(*m_server, QStringLiteral("vera"));
    TodoService service(&account.api);
    const Category family =
        resultOf(service.createCategory(QStringLiteral("Family"), QStringLiteral("#f59e0b"), {}));
    // The third argument is the parent, so Chores is a sub-group of Family. It holds no task
    // itself; it is there to show that the whole tree is deleted and restored.
    resultOf(service.createCategory(QStringLiteral("Chores"), QStringLiteral("#10b981"), family.id()));
    resultOf(service.createTodo(newTask(QStringLiteral("Cook dinner"), std::nullopt, family.id())));
    resultOf(service.createTodo(newTask(QStringLiteral("Call grandma"), std::nullopt, family.id())));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    app.window->resize(1100, 720);
    openGroupSheet(app, QStringLiteral("Family"));
    QVERIFY(pressByName(app, QStringLiteral("Delete group")));
    // The name is wrapped in U+2068 and U+2069, the Unicode marks that isolate its writing
    // direction from the sentence around it. They are invisible but part of the text, so the
    // comparison needs them.
    QTRY_COMPARE(
        textOf(app.find("confirmMessage")),
        QStringLiteral("\u2068Family\u2069, its sub-groups and their tasks go to Recently deleted, where "
                       "you can restore them for 30 days."));
    QVERIFY(pressByName(app, QStringLiteral("Delete")));
    QTRY_VERIFY(!app.find("groupRow_Family"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Deleted group 'Family'"));
    // The delete is made in the local copy at once and reaches the server behind it.
    QTRY_COMPARE(resultOf(service.fetchTodos()).size(), 0);

    QVERIFY(pressByName(app, QStringLiteral("Recently deleted")));
    // The accessible name joins kind, name, number of tasks and age in one string. The 2 counts
    // the tasks that went along with the group.
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Group Family, With 2 tasks, Deleted just now")));
    app.screenshot(QStringLiteral("recently-deleted"));
    QVERIFY(pressByName(app, QStringLiteral("Restore Family")));
    QTRY_VERIFY(app.find("groupRow_Family"));
    // Nothing restored Chores by itself; it has to come back with the group above it.
    QTRY_VERIFY(app.find("groupRow_Chores"));
    QTRY_COMPARE(resultOf(service.fetchTodos()).size(), 2);
    QTRY_COMPARE(app.find("recentlyDeletedList")->property("count").toInt(), 0);
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Nothing deleted lately.")));
}

void TestUndoAndTrash::editedGroupIsUndoneWithCtrlZ() {
    SignedInClient account(*m_server, QStringLiteral("wilma"));
    TodoService service(&account.api);
    resultOf(service.createCategory(QStringLiteral("Errands"), QStringLiteral("#14b8a6"), {}));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    app.window->resize(1100, 720);
    openGroupSheet(app, QStringLiteral("Errands"));
    app.screenshot(QStringLiteral("group-sheet"));
    QVERIFY(pressByName(app, QStringLiteral("Edit group")));
    QTRY_VERIFY(app.find("newGroupName"));
    app.screenshot(QStringLiteral("edit-group"));
    QCOMPARE(app.find("newGroupName")->property("text").toString(), QStringLiteral("Errands"));
    // Emptied first, so that the field holds just "Shopping" when Save is pressed and not a mix of
    // the old and new names.
    app.find("newGroupName")->setProperty("text", QString());
    app.type(app.find("newGroupName"), QStringLiteral("Shopping"));
    QVERIFY(pressByName(app, QStringLiteral("Save")));
    QTRY_VERIFY(app.find("groupRow_Shopping"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Renamed group 'Shopping'"));

    app.press(Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(app.find("groupRow_Errands"));
    // Shown at once; the service has it once the round that takes it out is done.
    app.waitUntilSent();
    // Asked once without polling, since the wait above covers the delay. first() relies on Errands
    // being the one group this test makes.
    QCOMPARE(resultOf(service.fetchCategories()).first().name(), QStringLiteral("Errands"));
}

void TestUndoAndTrash::emptyingTheTrashAsksFirst() {
    SignedInClient account(*m_server, QStringLiteral("xena"));
    TodoService service(&account.api);
    const Todo old = resultOf(service.createTodo(newTask(QStringLiteral("Old receipt"))));
    // Deleted through the service before the app starts, so the trash has its entry without any
    // delete made in the app.
    resultOf(service.deleteTodo(old.id()));

    AppUnderTest app(m_server->apiUrl(), &account.storage);
    app.window->resize(1100, 720);
    QVERIFY(pressByName(app, QStringLiteral("Recently deleted")));
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Task Old receipt, Deleted just now")));

    // The name with the ellipsis belongs to the button that asks; "Empty trash" without it,
    // further down, is the answer that confirms. Mixing them up would press the wrong control.
    QVERIFY(pressByName(app, QStringLiteral("Empty trash…")));
    QVERIFY(pressByName(app, QStringLiteral("Cancel")));
    QTRY_VERIFY(!app.find("confirmMessage"));
    // After Cancel the entry must still be on the server. The second round below confirms and
    // expects 0 there and in the list.
    QCOMPARE(resultOf(TrashService(&account.api).fetchTrash()).size(), 1);

    QVERIFY(pressByName(app, QStringLiteral("Empty trash…")));
    QVERIFY(pressByName(app, QStringLiteral("Empty trash")));
    QTRY_COMPARE(resultOf(TrashService(&account.api).fetchTrash()).size(), 0);
    QTRY_COMPARE(app.find("recentlyDeletedList")->property("count").toInt(), 0);
}

void TestUndoAndTrash::recentlyDeletedIsInTheCompactMenu() {
    SignedInClient account(*m_server, QStringLiteral("yara"));
    AppUnderTest app(m_server->apiUrl(), &account.storage);
    // In a window this narrow the entry is reached through the Account menu, while the tests at
    // 1100 pixels press it directly.
    app.window->resize(600, 800);
    QVERIFY(pressByName(app, QStringLiteral("Account")));
    QVERIFY(pressByName(app, QStringLiteral("Recently deleted")));
    QTRY_VERIFY(app.find("recentlyDeletedList"));
}

void TestUndoAndTrash::sharingChangesAreUndone_data() {
    QTest::addColumn<SharingChange>("change");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("invite") << SharingChange::Invite
                            << QStringLiteral("Undo: Share 'Garden' with new@example.com");
    QTest::newRow("access") << SharingChange::Access
                            << QStringLiteral("Undo: Change access of kept@example.com");
    QTest::newRow("revoke") << SharingChange::Revoke
                            << QStringLiteral("Undo: Stop sharing 'Garden' with kept@example.com");
    QTest::newRow("publish") << SharingChange::Publish << QStringLiteral("Undo: Publish 'Garden'");
    QTest::newRow("unpublish") << SharingChange::Unpublish
                               << QStringLiteral("Undo: Switch off the link of 'Garden'");
    // The row switches the setting off, hence "Hide" in the text. It needs a link that shows
    // finished tasks to begin with, or the change would make no difference.
    QTest::newRow("show completed") << SharingChange::ShowCompleted
                                    << QStringLiteral("Undo: Hide finished tasks on the link");
}

void TestUndoAndTrash::sharingChangesAreUndone() {
    QFETCH(SharingChange, change);
    QFETCH(QString, undoText);
    // The test runs once per data row against the same server. The static counter outlives a
    // single run and gives the rows accounts of their own: sharer1, sharer2 and so on.
    static int accounts = 0;
    StoreFixture owner(*m_server, QStringLiteral("sharer%1").arg(++accounts));
    const Category garden =
        resultOf(owner.server.createCategory(QStringLiteral("Garden"), QStringLiteral("#10b981"), {}));
    const ShareTarget target = ShareTarget::group(garden.id());
    // The access and revoke rows act on this share. In the other rows it is a bystander that has
    // to come through the change, the undo and the redo untouched.
    const Share kept =
        resultOf(ShareService(&owner.client.api)
                     .invite(QStringLiteral("kept@example.com"), QStringLiteral("read"), target));
    // These two rows change an existing link, so one is published first. The publish row must
    // start without one.
    if (change == SharingChange::Unpublish || change == SharingChange::ShowCompleted)
        resultOf(ShareService(&owner.client.api).publish(target));

    InMemoryClipboard clipboard;
    ShareStore shares(&owner.client.api, &owner.store);
    ShareController controller(&shares, &owner.store, &clipboard);
    controller.setTitle(QStringLiteral("Garden"));
    controller.setCategoryId(garden.id());
    controller.load();
    QTRY_VERIFY(!controller.loading());
    // Both spies start after loading has ended, so their counts cover the change below and nothing
    // from the setup.
    QSignalSpy finished(&controller, &ShareController::changeFinished);
    QSignalSpy undoable(&controller, &ShareController::undoableToastRequested);

    const QString before = sharingSnapshot(owner.client.api, target);
    switch (change) {
    case SharingChange::Invite:
        QVERIFY(controller.invite(QStringLiteral("new@example.com"), QStringLiteral("write")));
        break;
    case SharingChange::Access:
        controller.setAccess(kept.id(), QStringLiteral("write"));
        break;
    case SharingChange::Revoke:
        controller.revoke(kept.id());
        break;
    case SharingChange::Publish:
        controller.publish();
        break;
    case SharingChange::Unpublish:
        controller.unpublish();
        break;
    case SharingChange::ShowCompleted:
        controller.setShowCompleted(false);
        break;
    }
    // The calls above return before the change is complete. A snapshot taken without this wait
    // could still show the old sharing.
    QTRY_COMPARE(finished.count(), 1);
    const QString after = sharingSnapshot(owner.client.api, target);
    // Guards the comparisons below: if the change had done nothing, undo and redo would match
    // their snapshots without doing anything either.
    QVERIFY(after != before);
    QCOMPARE(owner.store.history()->undoText(), undoText);
    // The screen's own report of the change offers the undo, where it has one.
    QCOMPARE(undoable.count(),
             change == SharingChange::Access || change == SharingChange::ShowCompleted ? 0 : 1);

    // Undo, redo and undo again, because a restored share is a new one with a new id. For
    // "revoke", the first undo makes the share again, the redo has to end that new share and not
    // the one in `kept`, and the last undo has to bring it back once more.
    QVERIFY(resultOf(owner.store.history()->undoNow()));
    QCOMPARE(sharingSnapshot(owner.client.api, target), before);
    QVERIFY(resultOf(owner.store.history()->redoNow()));
    QCOMPARE(sharingSnapshot(owner.client.api, target), after);
    QVERIFY(resultOf(owner.store.history()->undoNow()));
    QCOMPARE(sharingSnapshot(owner.client.api, target), before);
    // The screen shows what the service has once more.
    QTRY_VERIFY(!controller.loading());
}

// Starts a GUI application, which the windows and QML items of these tests need.
QTEST_MAIN(TestUndoAndTrash)
#include "tst_undo_and_trash.moc"
