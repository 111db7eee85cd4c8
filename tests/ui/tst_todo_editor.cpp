// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include "models/planning/schedule_duration.h"

#include <QSignalSpy>
#include <QTest>

namespace {

constexpr QSize tallWindow(1100, 2800); // the whole form fits, so every field can be clicked

// Looks the item up again on each call, so the text compared belongs to whatever carries that name
// now, not to an item kept from before a dialog or form changed.
QString textIn(const AppUnderTest& app, const QString& name) {
    return textOf(app.find(name));
}

// Empties the field the way a user does, with key presses on the focused item, so the form's own
// handling of edits runs. On a null field QVERIFY marks the test as failed but returns only from
// this helper; the caller's next lines still run.
void clearField(const AppUnderTest& app, QQuickItem* field) {
    QVERIFY(field);
    field->forceActiveFocus();
    // Select all has to come first: Backspace alone would take off just one character.
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.press(Qt::Key_Backspace);
}

// Sets the open time dialog to `time` and presses OK.
// With a due date and time "Add a reminder" offers the usual moments first; "Custom…" goes on to
// the pickers.
void addCustomReminder(SignedInApp& signedIn) {
    // The choices appear some time after the click on "Add a reminder", hence the wait. Without a
    // due date and time that click leads straight to the date picker, so callers in that state
    // must not use this helper.
    QTRY_VERIFY(signedIn.app.find("reminderCustom"));
    signedIn.click("reminderCustom");
}

// Enters a time in the open dialog, confirms it and waits until the dialog is gone. The controls
// are set directly through their properties; only OK is a real click.
void pickTime(const AppUnderTest& app, QTime time) {
    QTRY_VERIFY(app.find("timeHours"));
    // The dialog shows hours 1 to 12, so 0 and 12 both become 12 and the meridiem switch tells
    // them apart. 18:00 gives 18 % 12 = 6 with the switch on; 9:05 gives 9 with it off.
    app.find("timeHours")->setProperty("value", time.hour() % 12 == 0 ? 12 : time.hour() % 12);
    app.find("timeMinutes")->setProperty("value", time.minute());
    app.find("timeMeridiem")->setProperty("checked", time.hour() >= 12);
    app.click(app.find("timeOk"));
    // A caller may open the next time dialog at once; without this wait its lookups could still
    // find the controls of the one that is closing.
    QTRY_VERIFY(!app.find("timeHours"));
}

// The open time dialog's hour on the 24-hour clock; -1 while none is open.
int dialogHour(const AppUnderTest& app) {
    // The -1 lets QTRY_COMPARE poll this function while the dialog is still on its way: it is no
    // valid hour, so the comparison just tries again.
    if (!app.find("timeHours"))
        return -1;
    // Reverses the conversion in pickTime. 12 % 12 is 0, so 12 AM reads as 0 and 12 PM as 0 + 12 =
    // 12; 2 PM reads as 14.
    const int shown = app.find("timeHours")->property("value").toInt() % 12;
    return shown + (app.find("timeMeridiem")->property("checked").toBool() ? 12 : 0);
}

} // namespace

// The task editor against a real server: what a save sends, the checks that stop it, the reminders
// and the view-only form.
class TestTodoEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newTaskWithEveryFieldReachesTheServer();
    void clearingGroupDateTimeAndEstimate();
    void estimateChipsAndChecks();
    void aRefusedSaveWaitsOnItsRow();
    void anEditSendsOnlyWhatTheUserChanged();
    void suggestedRemindersAndNoTwoAtOneMoment();
    void viewOnlyTaskIsOnlyShown();
    void tabGoesThroughTheFieldsInOrder();
    void theDatePickerOffersTodayTomorrowNextWeekAndNoDate();
    void remindersAtTheUsualMomentsBeforeTheDueTime();

private:
    // One server serves all the tests here. Each test signs in under its own account name, which
    // is why checks such as "exactly one task" hold; a new test needs a name no other test uses.
    std::unique_ptr<TestServer> m_server;
};

// QtTest calls this once before the other slots and runs none of them if it fails, so a server
// that does not start is reported here with its own error text.
void TestTodoEditor::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Fills the form by keys, clicks and pickers, saves it, and then compares what the service returns
// rather than what the form holds.
void TestTodoEditor::newTaskWithEveryFieldReachesTheServer() {
    SignedInApp signedIn(*m_server, QStringLiteral("ada"), tallWindow);
    AppUnderTest& app = signedIn.app;
    // Kitchen is created with the literal parent 1, so Home must exist first and must have
    // received id 1. The label "Home / Kitchen" checked further down depends on that.
    resultOf(
        signedIn.service.createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    const Category kitchen =
        resultOf(signedIn.service.createCategory(QStringLiteral("Kitchen"), QStringLiteral("#10b981"), 1));
    QTRY_VERIFY(app.find("wideAllClear"));
    // The groups were created after the app started, so the reload makes sure the form can offer
    // them.
    signedIn.reloadUntil(0);

    // Ctrl+N opens the editor from the list, with the keyboard in the title field.
    app.window->requestActivate();
    // An item has active focus only in an active window, so the check on the title field below
    // could not pass without this.
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    app.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();
    QCOMPARE(textIn(app, "editorHeading"), QStringLiteral("New task"));
    QCOMPARE(textIn(app, "editorSave"), QStringLiteral("Add task"));
    QVERIFY(!app.find("editorFiles")); // a new task has no files yet
    QTRY_VERIFY(app.find("editorTitle")->hasActiveFocus());

    // The keys go to the window, not to a named field, so the text lands in the title only if that
    // really has the keyboard. The spaces around it are there to show that saving trims them.
    for (const char character : QByteArray("  Bake bread "))
        QTest::keyClick(app.window, character);
    app.type(app.find("editorNotes"), QStringLiteral(" Rye, 1kg  "));
    signedIn.click("priority_High");
    form->chooseGroupAt(2); // after "No group" and "Home"
    QCOMPARE(app.find("editorGroup")->property("displayText").toString(), QStringLiteral("Home / Kitchen"));

    // With no date set the picker starts on today, so the three steps passed to pickDateByKeys
    // below land on this day.
    const QDate due = QDate::currentDate().addDays(3);
    signedIn.click("editorDate");
    pickDateByKeys(app, 3);
    signedIn.click("editorTime");
    pickTime(app, QTime(9, 5));
    QCOMPARE(app.find("editorTime")->property("label").toString(), QStringLiteral("9:05 AM"));
    QVERIFY(app.find("editorDueNote"));
    QCOMPARE(textIn(app, "editorReminderHint"),
             QStringLiteral("Add reminders to be nudged before it is due."));

    signedIn.click("editorAutoComplete");
    signedIn.click("estimateChip_2h");
    QCOMPARE(form->estimate(), QStringLiteral("2h"));

    // Two reminders: the suggestion (an hour before), then a day before that.
    signedIn.click("editorAddReminder");
    addCustomReminder(signedIn);
    // Zero steps accept the suggested day, the due date. The time suggested with it is one hour
    // before 9:05, so the dialog must show 8:05.
    pickDateByKeys(app, 0);
    QTRY_COMPARE(dialogHour(app), 8);
    QCOMPARE(app.find("timeMinutes")->property("value").toInt(), 5);
    signedIn.click("timeOk");
    QTRY_VERIFY(app.find("reminderRow_0"));
    QVERIFY(!app.find("editorDueNote")); // only while there are no reminders
    signedIn.click("editorAddReminder");
    addCustomReminder(signedIn);
    // The picker opens on the suggested day again, and one step back gives the day before the due
    // date. OK on the untouched time dialog keeps 8:05.
    pickDateByKeys(app, -1);
    signedIn.click("timeOk");
    QTRY_VERIFY(app.find("reminderRow_1"));

    app.press(Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!signedIn.editor());
    // The editor closes before the server has necessarily heard of the task, so the test waits for
    // the sending before it fetches anything.
    app.waitUntilSent();

    const QList<Todo> todos = resultOf(signedIn.service.fetchTodos());
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(todos.size(), 1);
    const Todo saved = todos.first();
    QCOMPARE(saved.title(), QStringLiteral("Bake bread"));
    QCOMPARE(saved.notes(), QStringLiteral("Rye, 1kg"));
    // The "High" choice is stored as 3.
    QCOMPARE(saved.priority(), 3);
    QCOMPARE(saved.category(), std::optional<int>(kitchen.id()));
    QCOMPARE(saved.dueDate(), due);
    // The form showed "9:05 AM"; the stored label is on the 24-hour clock, with a leading zero.
    QCOMPARE(saved.dueTimeLabel(), std::optional<QString>(QStringLiteral("09:05")));
    QCOMPARE(saved.estimatedMinutes(), std::optional<int>(120));
    QVERIFY(saved.autoComplete());
    QCOMPARE(saved.reminders().size(), 2);
    // Reminders come back earliest first. The one added second is a day earlier, so it stands at
    // index 0.
    QCOMPARE(saved.reminders().at(0).remindAt(), QDateTime(due.addDays(-1), QTime(8, 5)));
    QCOMPARE(saved.reminders().at(1).remindAt(), QDateTime(due, QTime(8, 5)));
}

// Starts from a task that has a group, a date, a time and an estimate, then removes each in the
// form. An edit leaves out untouched fields, so a cleared one must reach the server as cleared and
// not be mistaken for unchanged.
void TestTodoEditor::clearingGroupDateTimeAndEstimate() {
    SignedInApp signedIn(*m_server, QStringLiteral("ben"), tallWindow);
    AppUnderTest& app = signedIn.app;
    const Category home = resultOf(
        signedIn.service.createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    // These values come back in the form's own wording: 14:30 as "2:30 PM" and 90 minutes as "1h
    // 30m".
    NewTodo values = newTask(QStringLiteral("Paint the fence"), QDate(2026, 9, 1), home.id());
    values.dueTime = QStringLiteral("14:30");
    values.estimatedMinutes = 90;
    const Todo todo = resultOf(signedIn.service.createTodo(values));
    signedIn.reloadUntil(1);
    // Tasks and groups are held in separate stores. The form needs the group to show its name, so
    // this waits for the group store as well.
    QTRY_COMPARE(app.root->groupStore()->categories().size(), 1);
    signedIn.activate();

    // The row opens in the docked panel, and "Edit" there opens the editor on it.
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(app.find("detailPanel"));
    signedIn.click("detailEdit");
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();
    QCOMPARE(textIn(app, "editorHeading"), QStringLiteral("Edit task"));
    QCOMPARE(textIn(app, "editorSave"), QStringLiteral("Save changes"));
    QCOMPARE(app.find("editorGroup")->property("displayText").toString(), QStringLiteral("Home"));
    QCOMPARE(app.find("editorDate")->property("label").toString(), QStringLiteral("Tue, Sep 1"));
    QCOMPARE(app.find("editorTime")->property("label").toString(), QStringLiteral("2:30 PM"));
    QCOMPARE(textIn(app, "editorEstimate"), QStringLiteral("1h 30m"));
    QVERIFY(app.find("editorFiles"));

    signedIn.click("editorGroup");
    // The entries exist only once the list has opened. Entry 0 is "No group", ahead of the
    // account's own groups.
    QTRY_VERIFY(app.find("groupEntry_0"));
    signedIn.click("groupEntry_0");
    QTRY_COMPARE(app.find("editorGroup")->property("displayText").toString(), QStringLiteral("No group"));
    // One click clears date and time together. Both buttons fall back to their plain labels, and
    // the clear button goes away because nothing is left to clear.
    signedIn.click("editorClearDue");
    QCOMPARE(app.find("editorDate")->property("label").toString(), QStringLiteral("Date"));
    QCOMPARE(app.find("editorTime")->property("label").toString(), QStringLiteral("Time"));
    QVERIFY(!app.find("editorClearDue"));
    clearField(app, app.find("editorEstimate"));
    QCOMPARE(form->estimate(), QString());

    signedIn.click("editorSave");
    QTRY_VERIFY(!signedIn.editor());
    app.waitUntilSent();
    const Todo saved = serverCopy(signedIn.service, todo.id());
    // The title was not touched in the form, so it has to come through the save unchanged.
    QCOMPARE(saved.title(), QStringLiteral("Paint the fence"));
    QCOMPARE(saved.category(), std::nullopt);
    QVERIFY(!saved.hasDueDate());
    QCOMPARE(saved.dueTime(), std::nullopt);
    QCOMPARE(saved.estimatedMinutes(), std::nullopt);
}

// The chips and the text field are two views of one estimate, so the first half changes one and
// reads the other. The second half tries saves that must be stopped in the form.
void TestTodoEditor::estimateChipsAndChecks() {
    SignedInApp signedIn(*m_server, QStringLiteral("cleo"), tallWindow);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find("wideAllClear"));
    signedIn.activate();
    signedIn.click("newTaskButton");
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();

    signedIn.click("estimateChip_1h");
    QCOMPARE(textIn(app, "editorEstimate"), QStringLiteral("1h"));
    QVERIFY(app.find("estimateChip_1h")->property("selected").toBool());
    // A second click on the selected chip takes the estimate away again instead of setting it
    // anew.
    signedIn.click("estimateChip_1h");
    QCOMPARE(textIn(app, "editorEstimate"), QString());
    QVERIFY(!app.find("estimateChip_1h")->property("selected").toBool());
    // Typing selects the matching chip too, and the spaces around "1h" do not get in the way.
    app.type(app.find("editorEstimate"), QStringLiteral(" 1h "));
    QVERIFY(app.find("estimateChip_1h")->property("selected").toBool());
    QVERIFY(!app.find("estimateChip_30m")->property("selected").toBool());

    // An empty title stops the save first.
    signedIn.click("editorSave");
    QCOMPARE(textIn(app, "errorBannerText"), QStringLiteral("Give your task a title."));
    // With a title in place, the estimate is the only thing left that can stop the saves below.
    app.type(app.find("editorTitle"), QStringLiteral("Stretch"));

    // One value from each side of the allowed range: zero minutes is too little, and eight days is
    // more than the seven in a week.
    const struct {
        const char* typed;
        const char* sentence;
    } refused[] = {{"0", "A task takes more than no time at all."},
                   {"8d", "That is longer than a week. Split it into smaller tasks."}};
    for (const auto& estimate : refused) {
        // Each round must start from an empty field; otherwise "8d" would be typed after the "0"
        // of the round before.
        clearField(app, app.find("editorEstimate"));
        app.type(app.find("editorEstimate"), QString::fromLatin1(estimate.typed));
        signedIn.click("editorSave");
        QCOMPARE(textIn(app, "errorBannerText"), QString::fromUtf8(estimate.sentence));
        QVERIFY(!form->saving());
    }
    QVERIFY(resultOf(signedIn.service.fetchTodos()).isEmpty()); // nothing was sent

    // An empty estimate saves a task without one.
    clearField(app, app.find("editorEstimate"));
    signedIn.click("editorSave");
    QTRY_VERIFY(!signedIn.editor());
    signedIn.app.waitUntilSent();
    const QList<Todo> todos = resultOf(signedIn.service.fetchTodos());
    QCOMPARE(todos.size(), 1);
    QCOMPARE(todos.first().estimatedMinutes(), std::nullopt);
}

// The edit is kept and shown at once; when the service refuses it, the row says why, with Retry
// and Discard, and Discard puts back what the service has.
void TestTodoEditor::aRefusedSaveWaitsOnItsRow() {
    SignedInApp signedIn(*m_server, QStringLiteral("dora"), tallWindow);
    AppUnderTest& app = signedIn.app;
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Call the bank"))));
    signedIn.reloadUntil(1);
    signedIn.activate();
    // The form gets its own copy of the task, so it can stay open and be edited after the task is
    // deleted below.
    signedIn.screens()->showTodoEditor(QVariant::fromValue(todo));
    QTRY_VERIFY(signedIn.editor());

    // Gone from the service while the form is open: the service's own sentence is shown.
    resultOf(signedIn.service.deleteTodo(todo.id()));
    QString sentence;
    // An empty change sent straight to the service fetches the exact sentence it refuses with, so
    // the test does not have to spell it out. If nothing is thrown, the sentence stays empty and
    // the check after it fails.
    try {
        resultOf(signedIn.service.updateTodo(todo.id(), TodoChanges{}));
    } catch (const ApiException& refused) {
        sentence = refused.message();
    }
    QVERIFY(!sentence.isEmpty());

    clearField(app, app.find("editorTitle"));
    app.type(app.find("editorTitle"), QStringLiteral("Call the bank today"));
    signedIn.click("estimateChip_30m");
    signedIn.click("editorSave");
    QTRY_VERIFY(!signedIn.editor());
    // A lambda, because QTRY_COMPARE evaluates it again on each try and so finds the row and its
    // message as they are at that moment.
    const auto rowNote = [&] { return textOf(childNamed(app.find(tileName(todo.id())), "unsavedMessage")); };
    QTRY_COMPARE(rowNote(), QStringLiteral("Couldn't save: ") + sentence);
    QCOMPARE(app.root->todoProvider()->loadedTodo(todo.id())->title(), QStringLiteral("Call the bank today"));
    // The new title and the new estimate were saved together, so they count as one waiting change,
    // not two.
    QCOMPARE(app.root->todoProvider()->waitingChanges(), 1);

    // The task is gone from the service, so Discard takes it off the list too.
    app.click(childNamed(app.find(tileName(todo.id())), "unsavedDiscard"));
    QTRY_VERIFY(!app.find(tileName(todo.id())));
    QCOMPARE(app.root->todoProvider()->waitingChanges(), 0);
}

// Covers which moment the form suggests, first without a due date and then with one, and how
// reminders at equal moments merge into one.
void TestTodoEditor::suggestedRemindersAndNoTwoAtOneMoment() {
    SignedInApp signedIn(*m_server, QStringLiteral("eli"), tallWindow);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find("wideAllClear"));
    signedIn.activate();

    // A new task without a date: tomorrow at 09:00, and the same moment twice is one reminder.
    signedIn.screens()->showTodoEditor();
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();
    // Without a due date the hint does not speak of "before it is due"; the dated task at the end
    // of this test gets that other sentence.
    QCOMPARE(textIn(app, "editorReminderHint"),
             QStringLiteral("Add as many as you need. The last one is the final reminder."));
    const QDateTime tomorrowNine(QDate::currentDate().addDays(1), QTime(9, 0));
    // Both rounds accept the same suggestion, so the list compared after the loop must hold one
    // moment, not two.
    for (int attempt = 0; attempt < 2; ++attempt) {
        signedIn.click("editorAddReminder");
        pickDateByKeys(app, 0);
        QTRY_COMPARE(dialogHour(app), 9);
        QCOMPARE(app.find("timeMinutes")->property("value").toInt(), 0);
        signedIn.click("timeOk");
    }
    QTRY_COMPARE(form->reminderMoments(), QList<QDateTime>{tomorrowNine});
    // A lone reminder is also the last one, so it is called the final one. Once a later one
    // exists, the first row reads "1st reminder" instead.
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("reminderRow_0"), "reminderLabel")),
             QStringLiteral("Final reminder"));
    // Leaves without saving, so the reminder just added plays no part in the second half.
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!signedIn.editor());

    // A saved task due at 14:00: 13:00 that day, even after the form's time moved to 18:00.
    const QDate due = QDate::currentDate().addDays(10);
    NewTodo values = newTask(QStringLiteral("Dentist"), due);
    values.dueTime = QStringLiteral("14:00");
    const Todo todo = resultOf(signedIn.service.createTodo(values));
    signedIn.reloadUntil(1);
    signedIn.screens()->showTodoEditor(QVariant::fromValue(todo));
    QTRY_VERIFY(signedIn.editor());
    // The first form is closed, so the pointer has to be fetched again for the new one.
    form = signedIn.editor();
    signedIn.click("editorTime");
    QTRY_VERIFY(app.find("timeHours"));
    QTRY_COMPARE(dialogHour(app), 14);
    pickTime(app, QTime(18, 0));
    QCOMPARE(form->dueTime(), std::optional<QTime>(QTime(18, 0)));

    signedIn.click("editorAddReminder");
    addCustomReminder(signedIn);
    pickDateByKeys(app, 0);
    // Counted from the task's stored 14:00, which gives 13. Counting from the form's 18:00 would
    // give 17.
    QTRY_COMPARE(dialogHour(app), 13);
    signedIn.click("timeOk");
    QTRY_COMPARE(form->reminderMoments(), QList<QDateTime>{QDateTime(due, QTime(13, 0))});

    // A second one at 10:00, then the 13:00 one moved onto 10:00: one entry is left.
    signedIn.click("editorAddReminder");
    addCustomReminder(signedIn);
    pickDateByKeys(app, 0);
    pickTime(app, QTime(10, 0));
    // Rows are ordered by moment, not by when they were added: 10:00 becomes row 0 and pushes
    // 13:00 to row 1, the row clicked next.
    QTRY_COMPARE(form->reminderMoments().size(), 2);
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("reminderRow_0"), "reminderLabel")),
             QStringLiteral("1st reminder"));
    // New rows get their final places when the window is polished. A click sent earlier could use
    // an old position and hit something else.
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(AppUnderTest::findIn(app.find("reminderRow_1"), "reminderLabel"));
    pickDateByKeys(app, 0);
    QTRY_COMPARE(dialogHour(app), 13);
    pickTime(app, QTime(10, 0));
    // The moved reminder now equals the other one, so the two collapse and the count drops from 2
    // to 1.
    QTRY_COMPARE(form->reminderMoments(), QList<QDateTime>{QDateTime(due, QTime(10, 0))});

    // Removing the last one brings the notes back.
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(AppUnderTest::findIn(app.find("reminderRow_0"), "reminderRemove"));
    QTRY_VERIFY(!app.find("reminderRow_0"));
    QCOMPARE(textIn(app, "editorReminderHint"),
             QStringLiteral("Add reminders to be nudged before it is due."));
}

// Opens a task shared as "read" and then tries to type, click and save as an owner would. None of
// it may change the form or the server.
void TestTodoEditor::viewOnlyTaskIsOnlyShown() {
    SignedInApp signedIn(*m_server, QStringLiteral("finn"), tallWindow);
    AppUnderTest& app = signedIn.app;
    SignedInClient owner(*m_server, QStringLiteral("gwen"));
    // The service works through the owner's connection, so owner is declared before it and
    // outlives it.
    TodoService theirs(&owner.api);
    const Todo shared = resultOf(theirs.createTodo(newTask(QStringLiteral("Their plan"), QDate(2026, 8, 1))));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("finn@example.com"), QStringLiteral("read"),
                  ShareTarget::task(shared.id()));
    signedIn.reloadUntil(1);
    signedIn.activate();

    // A double click on the row opens the editor on it.
    QQuickItem* row = app.find(tileName(shared.id()));
    QVERIFY(row);
    // The mouse event needs a point in the window, while the row's size is in its own coordinates,
    // so its centre is mapped first.
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseDClick(app.window, Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();

    QCOMPARE(textIn(app, "editorHeading"), QStringLiteral("Task details"));
    // The two escapes are the Unicode isolate marks around the name. They keep a name written
    // right to left from reordering the rest of the sentence.
    QCOMPARE(textIn(app, "editorViewOnlyText"),
             QStringLiteral("\u2068gwen\u2069 shared this with you as view-only."));
    QVERIFY(!app.find("editorSave"));
    QVERIFY(!app.find("editorShare"));
    // Dimming and disabling are both applied to the item that holds the fields, so the fields need
    // no check of their own here.
    QCOMPARE(app.find("editorFields")->opacity(), 0.7);
    QVERIFY(!app.find("editorFields")->isEnabled());
    QVERIFY(app.find("editorFiles"));
    QCOMPARE(textIn(app, "attachmentsEmpty"), QStringLiteral("No files."));
    QVERIFY(!app.find("attachButton"));

    app.type(app.find("editorTitle"), QStringLiteral("mine now"));
    signedIn.click("priority_High");
    app.press(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(textIn(app, "editorTitle"), QStringLiteral("Their plan"));
    // A click on "High" that got through would have made this 3.
    QCOMPARE(form->priority(), 2);
    QVERIFY(!form->saving());
    // Read through the owner's account, so the check does not rely on what the viewer's app
    // believes.
    QCOMPARE(serverCopy(theirs, shared.id()).title(), QStringLiteral("Their plan"));
}

void TestTodoEditor::tabGoesThroughTheFieldsInOrder() {
    SignedInApp signedIn(*m_server, QStringLiteral("hugo"), tallWindow);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find("wideAllClear"));
    signedIn.activate();
    app.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(signedIn.editor());
    QTRY_VERIFY(app.find("editorTitle")->hasActiveFocus());

    // The notes take Return for new lines but give Tab back, so Tab reaches every field once.
    QStringList reached;
    // More presses than there are names in the expected list, because Tab also stops at items that
    // are not listed, such as the chips between 15m and 4h.
    for (int i = 0; i < 24; ++i) {
        app.press(Qt::Key_Tab);
        QQuickItem* item = app.window->activeFocusItem();
        // Focus often sits on an unnamed inner part of a control, so this climbs to the nearest
        // parent with a name. It ends with null if there is none.
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        // Several stops in a row inside one named item are recorded once.
        if (item && (reached.isEmpty() || reached.last() != item->objectName()))
            reached.append(item->objectName());
    }
    const QStringList expected{"editorNotes",    "priority_Low",     "priority_Medium", "priority_High",
                               "editorGroup",    "editorDate",       "editorTime",      "editorAutoComplete",
                               "editorEstimate", "estimateChip_15m", "estimateChip_4h", "editorAddReminder",
                               "editorSave"};
    // Each search starts just after the previous match, so the names must appear in this order
    // while others may stand between them. A name reached too early counts as missing, and the
    // message prints the whole path.
    qsizetype from = 0;
    for (const QString& name : expected) {
        const qsizetype at = reached.indexOf(name, from);
        QVERIFY2(at >= 0, qPrintable(name + " not reached in order: " + reached.join(", ")));
        from = at + 1;
    }
}

// Drives the controller directly, without the form on screen. The same task changes elsewhere
// between start() and save(), which shows whether a save overwrites fields the user never touched.
void TestTodoEditor::anEditSendsOnlyWhatTheUserChanged() {
    SignedInApp signedIn(*m_server, QStringLiteral("edith"));
    NewTodo draft;
    draft.title = QStringLiteral("Plan the trip");
    draft.notes = QStringLiteral("Trains or the car?");
    draft.priority = 2;
    const Todo task = resultOf(signedIn.service.createTodo(draft));

    // Uses the running app's own stores, so this save takes the same route to the server as one
    // made in the window.
    TodoEditorController form(signedIn.app.root->todoProvider(), signedIn.app.root->groupStore());
    form.start(task);
    // Meanwhile, on the phone, the same task gets other notes and a higher priority.
    TodoChanges fromThePhone;
    fromThePhone.notes = QStringLiteral("Trains: booked");
    fromThePhone.priority = 3;
    // Sent through the service and not through the form, which still holds the old notes and
    // priority 2 from start().
    resultOf(signedIn.service.updateTodo(task.id(), fromThePhone));

    form.setTitle(QStringLiteral("Plan the trip to Porto"));
    // The spy must exist before save() is called, or a signal emitted during that call would be
    // missed.
    QSignalSpy saved(&form, &TodoEditorController::saved);
    form.save();
    QTRY_COMPARE(saved.size(), 1);
    signedIn.app.waitUntilSent();

    const Todo after = resultOf(signedIn.service.fetchTodos()).first();
    QCOMPARE(after.title(), QStringLiteral("Plan the trip to Porto"));
    // Had the save sent the whole form, these would be back at "Trains or the car?" and 2. Only
    // the title came from the form.
    QCOMPARE(after.notes(), QStringLiteral("Trains: booked"));
    QCOMPARE(after.priority(), 3);
}

// The date picker picks Today, Tomorrow and Next week at once; "No date" clears the due date and
// is offered for the due date only, not for a reminder's.
void TestTodoEditor::theDatePickerOffersTodayTomorrowNextWeekAndNoDate() {
    SignedInApp signedIn(*m_server, QStringLiteral("quickpicker"), tallWindow);
    AppUnderTest& app = signedIn.app;
    QTRY_VERIFY(app.find("wideAllClear"));
    app.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    app.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(signedIn.editor());
    // A fixed locale, because the expected labels are English whatever language the machine
    // running the test uses.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto dayLabel = [&english](int days) {
        return english.toString(QDate::currentDate().addDays(days), QStringLiteral("ddd, MMM d"));
    };

    // Today comes last on purpose of the checks: each pick gives a label that differs from the one
    // before it, starting from "Date", so no comparison can pass on an old label.
    for (const auto& [pick, days] : {std::pair{"datePickTomorrow", 1}, std::pair{"datePickNextweek", 7},
                                     std::pair{"datePickToday", 0}}) {
        signedIn.click("editorDate");
        QTRY_VERIFY(app.find(pick));
        signedIn.click(pick);
        QTRY_COMPARE(app.find("editorDate")->property("label").toString(), dayLabel(days));
        // The next round clicks the form again, which the dialog would still cover if it had not
        // closed.
        QTRY_VERIFY(!app.find("datePickerDialog"));
    }
    signedIn.click("editorDate");
    QTRY_VERIFY(app.find("datePickNoDate"));
    app.screenshot(QStringLiteral("date-picker"));
    signedIn.click("datePickNoDate");
    QTRY_COMPARE(app.find("editorDate")->property("label").toString(), QStringLiteral("Date"));

    signedIn.click("editorAddReminder");
    // Waiting for "Today" proves that the picker is open. Without it, the missing "No date" below
    // would prove nothing.
    QTRY_VERIFY(app.find("datePickToday"));
    QVERIFY(!app.find("datePickNoDate"));
}

// "At due time", "10 minutes before", "1 hour before", "1 day before": each a reminder at that
// moment before the form's due date and time, kept as the moment itself.
void TestTodoEditor::remindersAtTheUsualMomentsBeforeTheDueTime() {
    SignedInApp signedIn(*m_server, QStringLiteral("presets"), tallWindow);
    AppUnderTest& app = signedIn.app;
    const QDate due = QDate::currentDate().addDays(5);
    NewTodo values = newTask(QStringLiteral("Flight"), due);
    values.dueTime = QStringLiteral("08:30");
    const Todo todo = resultOf(signedIn.service.createTodo(values));
    signedIn.reloadUntil(1);
    signedIn.screens()->showTodoEditor(QVariant::fromValue(todo));
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();

    for (const char* preset : {"reminder1Day", "reminder1Hour", "reminder10Minutes", "reminderAtDue"}) {
        signedIn.click("editorAddReminder");
        QTRY_VERIFY(app.find(preset));
        QVERIFY(app.findByAccessibleName(QStringLiteral("Custom moment")));
        signedIn.click(QString::fromLatin1(preset));
        // The choices must be gone before the next round looks for them, or it could find the ones
        // that are closing.
        QTRY_VERIFY(!app.find("reminderPresets"));
    }
    // For a task due at 8:30 the four moments are 8:30 the day before, 7:30, 8:20 and 8:30 itself.
    const QDateTime dueAt(due, QTime(8, 30));
    QCOMPARE(form->reminderMoments(),
             (QList<QDateTime>{dueAt.addDays(-1), dueAt.addSecs(-3600), dueAt.addSecs(-600), dueAt}));

    signedIn.click("editorSave");
    QTRY_VERIFY(!signedIn.editor());
    app.waitUntilSent();
    QCOMPARE(serverCopy(signedIn.service, todo.id()).reminders().size(), 4);
}

// Supplies main(). The class with Q_OBJECT is defined in this source file, so the moc output has
// to be included after it; without that include the test does not link.
QTEST_MAIN(TestTodoEditor)
#include "tst_todo_editor.moc"
