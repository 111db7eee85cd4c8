// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include "models/text/date_format.h"

#include <QTest>

namespace {

// Reads the value text inside one named fact row. Without such a row the search starts from the
// whole window, so a row that should be absent is checked with app.find(), not through this
// helper.
QString fact(const AppUnderTest& app, const QString& name) {
    return textOf(
        AppUnderTest::findIn(app.find(name) ? app.find(name) : app.window->contentItem(), "factValue"));
}

} // namespace

// The task detail in the wide layout's docked panel and in the compact layout's sheet, against a
// real server.
class TestTaskDetail : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the tests, which then run in the order they are
    // declared.
    void initTestCase();
    void dockedPanelShowsTheFacts();
    void buttonsFollowTheAccess();
    void markDoneKeepsThePanelOpen();
    void deleteFromThePanelClearsTheSelection();
    void sheetOpensEditsAndDeletes();

private:
    // One server is shared by the tests in this class, so each signs in under a user name of its
    // own. That keeps one test's tasks out of the counts another passes to reloadUntil().
    std::unique_ptr<TestServer> m_server;
};

void TestTaskDetail::initTestCase() {
    // The QML types have to be registered before a test creates its first window.
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    // A failed check in initTestCase() makes Qt Test skip the tests, so a server that did not
    // start is reported once, with its own error text.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Opens three tasks in turn in the same panel: a late one with a group, a timed one with
// everything else filled in, and a bare one. Facts of the previous task must therefore disappear
// as well as new ones appear.
void TestTaskDetail::dockedPanelShowsTheFacts() {
    SignedInApp signedIn(*m_server, QStringLiteral("hana"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    const Category home = resultOf(
        signedIn.service.createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    // Taken from the real clock, so the task is late on whatever day the test runs. The expected
    // text is built from the same date for that reason.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    NewTodo late = newTask(QStringLiteral("Return the books"), yesterday, home.id());
    late.notes = QStringLiteral("Two of them are overdue.");
    late.priority = 3;
    const Todo lateTask = resultOf(signedIn.service.createTodo(late));
    NewTodo timed = newTask(QStringLiteral("Team call"), QDate(2030, 6, 5));
    // The deadline of 14:00 and the 45 minutes below give the planned slot checked later: 14:00
    // less 45 minutes is 13:15.
    timed.dueTime = QStringLiteral("14:00");
    timed.estimatedMinutes = 45;
    timed.autoComplete = true;
    timed.reminderTimes = {QDateTime(QDate(2030, 6, 5), QTime(13, 0)),
                           QDateTime(QDate(2030, 6, 5), QTime(13, 45))};
    const Todo timedTask = resultOf(signedIn.service.createTodo(timed));
    const Todo bare = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Someday"))));
    signedIn.reloadUntil(3);

    signedIn.click(tileName(lateTask.id()));
    // The title is polled because the panel follows the click through the event loop. Once it has
    // changed, the other facts are compared without waiting.
    QTRY_COMPARE(textOf(app.find("detailTitle")), QStringLiteral("Return the books"));
    QCOMPARE(app.find("detailPriority")->property("label").toString(), QStringLiteral("High"));
    QCOMPARE(fact(app, "factGroup"), QStringLiteral("Home"));
    QCOMPARE(fact(app, "factDue"), formatDate(yesterday, u"EEE d MMM y") + QStringLiteral("  ·  late"));
    // The late colour is the same hex value as the group's colour above. Looking inside factDue
    // makes sure it is the due text that carries it.
    QCOMPARE(AppUnderTest::findIn(app.find("factDue"), "factValue")->property("color").value<QColor>(),
             QColor("#f43f5e"));
    // With neither a time nor an estimate the slot is assumed. Its date moves with the clock, so
    // just the ending is compared.
    QVERIFY(fact(app, "factWhen").endsWith(QStringLiteral("  (assumed)")));
    QVERIFY(!app.find("factEstimate"));
    QCOMPARE(textOf(app.find("detailNotes")), QStringLiteral("Two of them are overdue."));
    QCOMPARE(textOf(app.find("attachmentsEmpty")), QStringLiteral("Nothing attached yet."));

    signedIn.click(tileName(timedTask.id()));
    QTRY_COMPARE(textOf(app.find("detailTitle")), QStringLiteral("Team call"));
    QCOMPARE(fact(app, "factDue"), QStringLiteral("Wed 5 Jun 2030 at 14:00"));
    QCOMPARE(fact(app, "factEstimate"), QStringLiteral("45m"));
    // No "(assumed)" here, since both the deadline and the length were given.
    QCOMPARE(fact(app, "factWhen"), QStringLiteral("Wed 5 Jun, 13:15 to 14:00"));
    QCOMPARE(fact(app, "factFinishes"), QStringLiteral("by itself when the deadline passes"));
    QVERIFY(!app.find("factGroup"));
    QVERIFY(!app.find("detailNotes"));
    // Reminder items are numbered from zero, so index 1 is the second and last of the two.
    QVERIFY(app.find("detailReminder_1"));
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("detailReminder_0"), "reminderMoment")),
             QStringLiteral("Wed 5 Jun, 13:00"));
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("detailReminder_0"), "reminderLabel")),
             QStringLiteral("1st reminder"));
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("detailReminder_1"), "reminderLabel")),
             QStringLiteral("Final reminder"));

    signedIn.click(tileName(bare.id()));
    QTRY_COMPARE(textOf(app.find("detailTitle")), QStringLiteral("Someday"));
    // A task with a title alone must leave no rows or reminders behind from the timed task shown
    // before it.
    QVERIFY(!app.find("factDue"));
    QVERIFY(!app.find("factWhen"));
    QVERIFY(!app.find("detailReminder_0"));

    // Escape closes the docked panel.
    signedIn.activate();
    // The tests that use the keyboard call activate() before their first key press.
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!app.find("detailPanel"));
}

// Covers three kinds of access in one list: a task shared to read, one shared to write, and one
// the user owns. A second client on the same server plays the owner of the shared two.
void TestTaskDetail::buttonsFollowTheAccess() {
    SignedInApp signedIn(*m_server, QStringLiteral("ivan"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    SignedInClient owner(*m_server, QStringLiteral("june"));
    TodoService theirs(&owner.api);
    // Created through june's service, so the signed-in user sees these two tasks through the
    // shares below.
    const Todo readable = resultOf(theirs.createTodo(newTask(QStringLiteral("Look only"))));
    const Todo writable = resultOf(theirs.createTodo(newTask(QStringLiteral("Help out"))));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("ivan@example.com"), QStringLiteral("read"),
                  ShareTarget::task(readable.id()));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("ivan@example.com"),
                  QStringLiteral("write"), ShareTarget::task(writable.id()));
    const Todo mine = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("My own"))));
    // Three tasks: the two shared ones and the user's own.
    signedIn.reloadUntil(3);

    // Edit stands for the edit, toggle and delete buttons together. Write access brings those
    // three but not sharing, which stays with the owner.
    const struct {
        int id;
        bool viewOnly, edit, share;
    } cases[] = {{readable.id(), true, false, false},
                 {writable.id(), false, true, false},
                 {mine.id(), false, true, true}};
    for (const auto& expected : cases) {
        signedIn.click(tileName(expected.id));
        // The panel stays open from one case to the next, so its presence proves nothing. Waiting
        // for the controller to hold the expected id keeps the checks below from reading the
        // previous task's buttons.
        QTRY_COMPARE(
            app.find("detailPanel")->findChild<TaskDetailController*>()->current().value<Todo>().id(),
            expected.id);
        QCOMPARE(app.find("detailViewOnly") != nullptr, expected.viewOnly);
        QCOMPARE(app.find("detailEdit") != nullptr, expected.edit);
        QCOMPARE(app.find("detailToggle") != nullptr, expected.edit);
        QCOMPARE(app.find("detailDelete") != nullptr, expected.edit);
        QCOMPARE(app.find("detailShare") != nullptr, expected.share);
        // The user's own task has no "Added by" line, and "<missing>" is what textOf() is expected
        // to give then. For the shared ones the name sits between U+2068 and U+2069, which keep
        // its writing direction apart from the words around it.
        QCOMPARE(textOf(app.find("detailAddedBy")), expected.id == mine.id()
                                                        ? QStringLiteral("<missing>")
                                                        : QStringLiteral("Added by \u2068june\u2069"));
    }
    // The view-only task's files are read-only too.
    signedIn.click(tileName(readable.id()));
    QTRY_VERIFY(app.find("detailViewOnly"));
    // An editable task says "Nothing attached yet." in the same place; the wording changes along
    // with the missing attach button.
    QCOMPARE(textOf(app.find("attachmentsEmpty")), QStringLiteral("No files."));
    QVERIFY(!app.find("attachButton"));

    // "Share" leads to the share screen of the task.
    signedIn.click(tileName(mine.id()));
    QTRY_VERIFY(app.find("detailShare"));
    signedIn.click("detailShare");
    QTRY_VERIFY(app.find("shareScreen"));
    QCOMPARE(textOf(app.find("shareTitle")), QStringLiteral("My own"));
    // The share screen is told its target by id: the task's is set and the group's stays null.
    QCOMPARE(app.find("shareScreen")->property("todoId").toInt(), mine.id());
    QVERIFY(app.find("shareScreen")->property("categoryId").isNull());
}

// Ticking a task off must leave it selected, with the panel switching to its done state in place.
void TestTaskDetail::markDoneKeepsThePanelOpen() {
    SignedInApp signedIn(*m_server, QStringLiteral("kira"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Water plants"))));
    signedIn.reloadUntil(1);
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(app.find("detailToggle"));
    QCOMPARE(textOf(app.find("detailToggle")), QStringLiteral("Mark done"));
    QVERIFY(!app.find("detailDone"));

    signedIn.click("detailToggle");
    QTRY_VERIFY(app.find("detailDone"));
    QVERIFY(app.find("detailPanel"));
    QCOMPARE(textOf(app.find("detailToggle")), QStringLiteral("Reopen"));
    QVERIFY(app.find("detailTitle")->property("font").value<QFont>().strikeOut());
    // The panel may show the change before the request has finished, so the server's copy is
    // fetched again until it agrees.
    QTRY_VERIFY(serverCopy(signedIn.service, todo.id()).completed());
}

void TestTaskDetail::deleteFromThePanelClearsTheSelection() {
    SignedInApp signedIn(*m_server, QStringLiteral("lena"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Old errand"))));
    // A second task that must survive: the final count of 1 shows that the deletion took one task
    // and not the whole list.
    resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Keep me"))));
    signedIn.reloadUntil(2);
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(app.find("detailDelete"));

    // "Keep it" changes nothing.
    signedIn.click("detailDelete");
    QTRY_VERIFY(app.find("deleteTaskText"));
    QCOMPARE(textOf(app.find("deleteTaskText")), QStringLiteral("Old errand"));
    signedIn.click("deleteKeep");
    QTRY_VERIFY(!app.find("deleteTaskText"));
    QVERIFY(app.find("detailPanel"));

    // The Delete key asks too; "Delete" removes the task and clears the selection.
    signedIn.activate();
    app.press(Qt::Key_Delete);
    QTRY_VERIFY(app.find("deleteConfirm"));
    signedIn.click("deleteConfirm");
    QTRY_VERIFY(!app.find("detailPanel"));
    // An invalid QVariant means that nothing is selected, so the controller holds no deleted task.
    QCOMPARE(signedIn.controller()->selectedTodo(), QVariant());
    QTRY_COMPARE(resultOf(signedIn.service.fetchTodos()).size(), 1);
}

// At 600 pixels wide the detail opens as a sheet, where the 1100 of the other tests gives the
// docked panel.
void TestTaskDetail::sheetOpensEditsAndDeletes() {
    SignedInApp signedIn(*m_server, QStringLiteral("momo"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Fix the bike"))));
    signedIn.reloadUntil(1);
    signedIn.activate();

    // A row opens the sheet; Escape closes it.
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(signedIn.openSheet("taskDetailSheet"));
    QCOMPARE(textOf(app.find("detailTitle")), QStringLiteral("Fix the bike"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!signedIn.openSheet("taskDetailSheet"));

    // E closes the sheet and opens the editor on the task.
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(signedIn.openSheet("taskDetailSheet"));
    app.press(Qt::Key_E);
    QTRY_VERIFY(signedIn.editor());
    // The sheet has to be gone before the next step, or the Escape below could reach it and not
    // the editor.
    QTRY_VERIFY(!signedIn.openSheet("taskDetailSheet"));
    QCOMPARE(textOf(app.find("editorHeading")), QStringLiteral("Edit task"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!signedIn.editor());

    // Ctrl+N in the compact layout opens a new task.
    app.press(Qt::Key_N, Qt::ControlModifier);
    // The same editor serves both uses, so its heading is what tells a new task from an edited
    // one.
    QTRY_VERIFY(signedIn.editor());
    QCOMPARE(textOf(app.find("editorHeading")), QStringLiteral("New task"));
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!signedIn.editor());

    // Delete asks; deleting from the sheet closes it at once, and the deletion reaches the service.
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(signedIn.openSheet("taskDetailSheet"));
    app.press(Qt::Key_Delete);
    QTRY_VERIFY(app.find("deleteConfirm"));
    signedIn.click("deleteConfirm");
    QTRY_VERIFY(!signedIn.openSheet("taskDetailSheet"));
    // The sheet closes without waiting for the request. The check below reads the server a single
    // time, so sending must be over first.
    app.waitUntilSent();
    QVERIFY(resultOf(signedIn.service.fetchTodos()).isEmpty());
}

// Creates the application object these windows need. The moc file is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTaskDetail)
#include "tst_task_detail.moc"
