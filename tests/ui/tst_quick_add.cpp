// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include "models/text/date_format.h"
#include "screens/quick_add/quick_add_controller.h"

#include <QTest>

namespace {

// Qt counts weekdays from Monday as 1 to Sunday as 7, so Friday is 5. Adding 7 before the
// remainder keeps it from going negative on a weekend: from Wednesday (5 - 3 + 7) % 7 is 2 days,
// from Saturday 6. On a Friday it is 0, so today counts as the coming Friday.
QDate comingFriday() {
    const QDate today = QDate::currentDate();
    return today.addDays((5 - today.dayOfWeek() + 7) % 7);
}

// Null when the bar is not on screen or holds no such controller.
QuickAddController* quickAdd(const AppUnderTest& app) {
    QQuickItem* bar = app.find(QStringLiteral("quickAdd"));
    return bar ? bar->findChild<QuickAddController*>() : nullptr;
}

// Each call fetches again, so inside QTRY_COMPARE it polls the server until a task arrives. It
// goes through the fixture's own service and not the app's list, so what it returns has really
// been stored.
QList<Todo> serverTasks(SignedInApp& signedIn) {
    return resultOf(signedIn.service.fetchTodos());
}

} // namespace

// Quick add against a real server: a line typed into the field becomes the task it names, chips
// give their words back to the title, and Shift+Enter hands the line to the full editor.
class TestQuickAdd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls the _data slot first, then runs the test of the same name once for each row.
    void lineBecomesTheTask_data();
    void lineBecomesTheTask();
    void chipsGiveTheirWordsBack();
    void shiftEnterOpensTheEditorFilledIn();
    void everyMakesARepeatingTask();
    void aMissingTitleKeepsTheLineAndNoNetworkKeepsTheTask();

private:
    // Shared by the tests, which therefore each sign in under a name of their own: the checks
    // count an account's tasks from zero. The last test kills its server and so starts a separate
    // one.
    std::unique_ptr<TestServer> m_server;
};

// Runs once before the other slots. If the server did not start, the failure here keeps Qt Test
// from running any of them.
void TestQuickAdd::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// The rows run against the same server, so each has its own account; with a shared one the second
// row would find the first row's tasks and its count of 1 would fail.
void TestQuickAdd::lineBecomesTheTask_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << "wendy" << QSize(1100, 720);
    QTest::newRow("compact") << "colin" << QSize(420, 760);
}

void TestQuickAdd::lineBecomesTheTask() {
    QFETCH(QString, account);
    QFETCH(QSize, size);
    SignedInApp signedIn(*m_server, account, size);
    AppUnderTest& app = signedIn.app;
    Category work;
    // Fills in work, whose id the stored task is compared with further down.
    signedIn.addGroup(QStringLiteral("Work"), &work);
    signedIn.activate();

    // Q gives the field the keyboard, as the field's name tells a screen reader.
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Quick add"));
    QVERIFY(field);
    QVERIFY(!field->hasActiveFocus());
    app.press(Qt::Key_Q);
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), QString()); // the Q opened the field, it is not text

    app.typeKeys(QStringLiteral("Submit report friday 9am #Work !3 ~2h"));
    // The chip says a near date in words, so the expected text depends on the day the test runs:
    // "Today" on a Friday, "Tomorrow" on a Thursday, a formatted date on other days.
    const QString friday = comingFriday() == QDate::currentDate() ? QStringLiteral("Today")
                           : comingFriday() == QDate::currentDate().addDays(1)
                               ? QStringLiteral("Tomorrow")
                               : formatDate(comingFriday(), u"EEE, MMM d");
    for (const QString& chip :
         {QStringLiteral("Date: ") + friday, QStringLiteral("Time: 9:00 AM"), QStringLiteral("Group: Work"),
          QStringLiteral("Priority: High priority"), QStringLiteral("Estimate: 2h")})
        QTRY_VERIFY2(app.findByAccessibleName(chip), qPrintable(chip));
    app.screenshot(QStringLiteral("quick-add-") + QString::fromLatin1(QTest::currentDataTag()));

    app.press(Qt::Key_Return);
    // Enter returns before the task is stored, hence the retry; it also makes sure the list has an
    // entry before first() is taken.
    QTRY_COMPARE(serverTasks(signedIn).size(), 1);
    const Todo made = serverTasks(signedIn).first();
    QCOMPARE(made.title(), QStringLiteral("Submit report"));
    QCOMPARE(made.dueDate(), comingFriday());
    QCOMPARE(made.dueTimeLabel(), std::optional<QString>(QStringLiteral("09:00")));
    QCOMPARE(made.category(), std::optional<int>(work.id()));
    QCOMPARE(made.priority(), 3);
    QCOMPARE(made.estimatedMinutes(), std::optional<int>(120));

    // The field empties and keeps the keyboard for the next task; plain words make a plain task.
    QTRY_COMPARE(field->property("text").toString(), QString());
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!app.find(QStringLiteral("quickAddChips")));
    app.typeKeys(QStringLiteral("Buy 2 apples"));
    // The 2 in "Buy 2 apples" has no sigil and must stay in the title, without turning into a
    // priority, a time or an estimate.
    app.press(Qt::Key_Return);
    QTRY_COMPARE(serverTasks(signedIn).size(), 2);
    // The first task is skipped by id, so the order in which the server returns the two does not
    // matter.
    for (const Todo& todo : serverTasks(signedIn)) {
        if (todo.id() == made.id())
            continue;
        QCOMPARE(todo.title(), QStringLiteral("Buy 2 apples"));
        // Priority 2 is what a line without a "!" gets.
        QCOMPARE(todo.priority(), 2);
        QVERIFY(!todo.hasDueDate());
        QCOMPARE(todo.category(), std::nullopt);
        QCOMPARE(todo.estimatedMinutes(), std::nullopt);
    }
    // The store reloads, so the list shows both.
    QTRY_COMPARE(app.root->todoProvider()->todos().size(), 2);

    // Escape leaves the field, and only that: a task open beside the list stays open.
    const bool wide = signedIn.controller()->isWide(size.width());
    // Only the wide layout has a task open beside the list. Selecting one gives Escape something
    // it could wrongly close.
    if (wide)
        signedIn.controller()->selectTask(made.id());
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!field->hasActiveFocus());
    if (wide)
        QVERIFY(signedIn.controller()->selectedTodo().isValid());
    // Q inside a text field is a letter.
    app.press(Qt::Key_Q);
    // The focus has to arrive before the second press, or that Q would be taken as the shortcut
    // again. Two presses then leave a single letter.
    QTRY_VERIFY(field->hasActiveFocus());
    app.press(Qt::Key_Q);
    QCOMPARE(field->property("text").toString(), QStringLiteral("q"));
}

// Takes one line through both ways of giving words back, then an ordinary edit, and checks that
// words once given back stay in the title of the task that is made. "5th" belongs to the title
// from the start, though it could pass for a day of the month.
void TestQuickAdd::chipsGiveTheirWordsBack() {
    SignedInApp signedIn(*m_server, QStringLiteral("rhea"));
    AppUnderTest& app = signedIn.app;
    signedIn.reloadUntil(0);
    signedIn.activate();
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Quick add"));
    QVERIFY(field);
    field->forceActiveFocus();

    const QString line = QStringLiteral("Read The 5th Wave tomorrow 3pm !2");
    app.typeKeys(line);
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Date: Tomorrow")));
    QVERIFY(app.findByAccessibleName(QStringLiteral("Priority: Medium priority")));

    // A click on a chip gives its words back; the line itself does not change.
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(app.findByAccessibleName(QStringLiteral("Date: Tomorrow")));
    QTRY_VERIFY(!app.findByAccessibleName(QStringLiteral("Date: Tomorrow")));
    QVERIFY(field->hasActiveFocus());

    // Backspace with the caret at the start of a chip's words gives that one back instead.
    field->setProperty("cursorPosition", line.indexOf(QStringLiteral("3pm")));
    // The caret stands at position 27, just before "3pm". An ordinary Backspace would delete the
    // space after "tomorrow", so the unchanged text below shows that the key was used for the
    // chip.
    app.press(Qt::Key_Backspace);
    QTRY_VERIFY(!app.findByAccessibleName(QStringLiteral("Time: 3:00 PM")));
    QCOMPARE(field->property("text").toString(), line);
    // Both given-back words are in the title again, while "!2" is still a chip and stays out of
    // it.
    QCOMPARE(quickAdd(app)->title(), QStringLiteral("Read The 5th Wave tomorrow 3pm"));
    // Anywhere else Backspace deletes as usual.
    field->setProperty("cursorPosition", line.size());
    // This removes the 2 and leaves a bare "!", which names no priority, so that chip goes. Typing
    // 3 next makes it "!3", the priority the task ends up with.
    app.press(Qt::Key_Backspace);
    QCOMPARE(field->property("text").toString(), line.chopped(1));
    QVERIFY(!app.findByAccessibleName(QStringLiteral("Priority: Medium priority")));
    app.typeKeys(QStringLiteral("3"));

    app.press(Qt::Key_Return);
    QTRY_COMPARE(serverTasks(signedIn).size(), 1);
    const Todo made = serverTasks(signedIn).first();
    QCOMPARE(made.title(), QStringLiteral("Read The 5th Wave tomorrow 3pm"));
    // Neither the date nor the time came back while the end of the line was edited.
    QVERIFY(!made.hasDueDate());
    QCOMPARE(made.dueTimeLabel(), std::nullopt);
    QCOMPARE(made.priority(), 3);
}

// The values read from the line go into the editor's form first; the server gets a task only when
// Ctrl+Enter saves it.
void TestQuickAdd::shiftEnterOpensTheEditorFilledIn() {
    SignedInApp signedIn(*m_server, QStringLiteral("sana"), QSize(1100, 2000));
    AppUnderTest& app = signedIn.app;
    Category home;
    signedIn.addGroup(QStringLiteral("Home"), &home);
    signedIn.activate();
    app.press(Qt::Key_Q);
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Quick add"));
    QTRY_VERIFY(field->hasActiveFocus());

    // Other spellings than in the first test: "#home" finds the group "Home" whatever the case,
    // "!low" is priority 1, "7:30" without am or pm is the morning, and "~1h30m" becomes 90
    // minutes.
    app.typeKeys(QStringLiteral("Bake bread tomorrow 7:30 #home !low ~1h30m"));
    app.press(Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(signedIn.editor());
    TodoEditorController* form = signedIn.editor();
    QCOMPARE(form->title(), QStringLiteral("Bake bread"));
    QCOMPARE(form->priority(), 1);
    QCOMPARE(form->category(), std::optional<int>(home.id()));
    QCOMPARE(form->dueDate(), std::optional<QDate>(QDate::currentDate().addDays(1)));
    QCOMPARE(form->dueTime(), std::optional<QTime>(QTime(7, 30)));
    QCOMPARE(form->estimate(), QStringLiteral("1h 30m"));
    QCOMPARE(serverTasks(signedIn).size(), 0); // nothing is made until the editor saves
    app.screenshot(QStringLiteral("quick-add-editor"));

    app.press(Qt::Key_Return, Qt::ControlModifier);
    // The editor is gone from here on, so form must not be used after this line.
    QTRY_VERIFY(!signedIn.editor());
    QTRY_COMPARE(serverTasks(signedIn).size(), 1);
    const Todo made = serverTasks(signedIn).first();
    QCOMPARE(made.title(), QStringLiteral("Bake bread"));
    QCOMPARE(made.estimatedMinutes(), std::optional<int>(90));
    QCOMPARE(made.dueTimeLabel(), std::optional<QString>(QStringLiteral("07:30")));
    // The line it began is done with.
    QTRY_COMPARE(field->property("text").toString(), QString());
}

// "every ..." makes the task repeat, from Enter and through the editor alike.
void TestQuickAdd::everyMakesARepeatingTask() {
    SignedInApp signedIn(*m_server, QStringLiteral("rory"), QSize(1100, 2000));
    AppUnderTest& app = signedIn.app;
    signedIn.reloadUntil(0);
    signedIn.activate();
    app.press(Qt::Key_Q);
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Quick add"));
    QTRY_VERIFY(field->hasActiveFocus());

    app.typeKeys(QStringLiteral("Water plants every day"));
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Repeat: Every day")));
    app.press(Qt::Key_Return);
    QTRY_COMPARE(serverTasks(signedIn).size(), 1);
    const Todo plants = serverTasks(signedIn).first();
    QCOMPARE(plants.title(), QStringLiteral("Water plants"));
    QCOMPARE(plants.recurrence(), std::optional<QString>(QStringLiteral("FREQ=DAILY")));
    // A daily repeat typed without a date starts today.
    QCOMPARE(plants.dueDate(), QDate::currentDate());
    // The field must be empty before the next line is typed, or the two would run together.
    QTRY_COMPARE(field->property("text").toString(), QString());

    app.typeKeys(QStringLiteral("Gym every monday"));
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Repeat: Every week on Mon")));
    app.press(Qt::Key_Return, Qt::ShiftModifier);
    QTRY_VERIFY(signedIn.editor());
    QCOMPARE(signedIn.editor()->repeat()->summary(), QStringLiteral("Every week on Mon"));
    QVERIFY(app.findByAccessibleName(QStringLiteral("Repeat: Every week on Monday")));
    app.press(Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!signedIn.editor());
    QTRY_COMPARE(serverTasks(signedIn).size(), 2);
    for (const Todo& made : serverTasks(signedIn)) {
        if (made.title() == u"Gym") {
            QCOMPARE(made.recurrence(), std::optional<QString>(QStringLiteral("FREQ=WEEKLY;BYDAY=MO")));
            // Only the weekday is checked, 1 being Monday, since the date itself depends on the
            // day the test runs.
            QCOMPARE(made.dueDate().dayOfWeek(), 1);
        }
    }
}

// Uses a server of its own because it is killed halfway, which would break the tests sharing the
// other one.
void TestQuickAdd::aMissingTitleKeepsTheLineAndNoNetworkKeepsTheTask() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SignedInApp signedIn(server, QStringLiteral("fay"));
    AppUnderTest& app = signedIn.app;
    signedIn.addGroup(QStringLiteral("Work"));
    signedIn.activate();
    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Quick add"));
    QVERIFY(field);
    field->forceActiveFocus();

    // Only sigils leave no title: nothing is sent.
    app.typeKeys(QStringLiteral("#Work !3"));
    // With "#Work" and "!3" taken out as group and priority, nothing is left for a title.
    app.press(Qt::Key_Return);
    QTRY_COMPARE(textOf(app.find(QStringLiteral("quickAddError"))),
                 QStringLiteral("Give your task a title."));
    QCOMPARE(serverTasks(signedIn).size(), 0);

    // The server gone: the task is made here at once, and reaches the server when it is back.
    app.press(Qt::Key_Home);
    // Typed at the start, this makes the line "Plan #Work !3". The refused line was kept, so only
    // the title had to be added, and typing clears the error.
    app.typeKeys(QStringLiteral("Plan "));
    QTRY_VERIFY(!app.find(QStringLiteral("quickAddError")));
    // Read before the kill, so that the server can come back at the address the app already uses.
    const quint16 port = server.port();
    server.kill();
    app.press(Qt::Key_Return);
    QTRY_COMPARE(field->property("text").toString(), QString());
    QVERIFY(!app.find(QStringLiteral("quickAddError")));
    // The one change waiting is the new task, which the list already shows with its priority.
    QCOMPARE(app.root->todoProvider()->waitingChanges(), 1);
    const QList<Todo> shown = app.root->todoProvider()->todos();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title(), QStringLiteral("Plan"));
    QCOMPARE(shown.first().priority(), 3);

    QVERIFY2(server.startOnPort(port), qPrintable(server.errorString()));
    app.root->todoProvider()->syncNow();
    // The sync has to finish first, because the checks below read the server once without
    // retrying.
    app.waitUntilSent();
    const QList<Todo> sent = serverTasks(signedIn);
    // Exactly one: the task made offline was not sent twice.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().title(), QStringLiteral("Plan"));
    // The group picked from the line while offline reached the server with the task.
    QCOMPARE(sent.first().categoryName(), std::optional<QString>(QStringLiteral("Work")));
}

// Supplies main() with an application object that can open windows, which these tests need. The
// moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestQuickAdd)
#include "tst_quick_add.moc"
