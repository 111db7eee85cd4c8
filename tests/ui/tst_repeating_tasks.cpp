// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include "models/planning/schedule_deadlines.h"
#include "models/records/repeat_rule.h"
#include "models/text/date_format.h"
#include "screens/editor/todo_editor_repeat.h"
#include "screens/editor/todo_editor_rules.h"
#include "widgets/planner/week_grid_state.h"

#include <QTest>

namespace {

// Monday of the week that holds the day, for weeks running Monday to Sunday. A Wednesday (3) goes
// back 2 days, a Sunday (7) goes back 6, and a Monday stays.
QDate mondayOf(QDate day) {
    return day.addDays(1 - day.dayOfWeek());
}

// Taken from the length of the month, so February gives the 28th or the 29th as the year has it.
QDate lastDayOfMonth(QDate day) {
    return QDate(day.year(), day.month(), day.daysInMonth());
}

// Opens a menu of the form by its spoken name and picks the entry that reads `entry`.
void chooseIn(SignedInApp& signedIn, const QString& menuName, const QString& entry) {
    AppUnderTest& app = signedIn.app;
    // Items need their final place before a click can hit them. That is why this wait comes before
    // the menu is clicked and again once the entry has appeared.
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    QQuickItem* menu = app.findByAccessibleName(menuName);
    QVERIFY2(menu, qPrintable(menuName));
    app.click(menu);
    QTRY_VERIFY(app.findByAccessibleName(entry));
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(app.findByAccessibleName(entry));
}

// Looks inside the tile of this one task, so the repeat text of another row cannot be read by
// mistake.
QString tileRepeatText(const AppUnderTest& app, int todoId) {
    return textOf(childNamed(app.find(tileName(todoId)), QStringLiteral("tileRepeat")));
}

} // namespace

// Lets these types travel through QVariant, which addColumn and QFETCH use for table values. The
// macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(CustomRepeat)
Q_DECLARE_METATYPE(NewTodo)

// Repeating tasks in the app against a real server: the rule as text and in words, the editor's
// choices, ticking from the list, and the later occurrences in the planner.
class TestRepeatingTasks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ruleTextAndWords_data();
    void ruleTextAndWords();
    void rulesTheAppCannotRead_data();
    void rulesTheAppCannotRead();
    void editorChoicesRoundTrip_data();
    void editorChoicesRoundTrip();
    void anEditSendsTheRuleWhenItMatters_data();
    void anEditSendsTheRuleWhenItMatters();
    void aTickNamesItsOccurrence();
    void lastDayOfTheMonthTickedFromTheList();
    void everyTwoWeeksOnMondayFromCompletion();
    void plannerShowsWhatComes();

private:
    // Outlives the signed-in app of each test. The table tests do not touch it.
    std::unique_ptr<TestServer> m_server;
};

void TestRepeatingTasks::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestRepeatingTasks::ruleTextAndWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");

    QTest::newRow("daily") << "FREQ=DAILY"
                           << "Every day";
    QTest::newRow("every 3 days") << "FREQ=DAILY;INTERVAL=3"
                                  << "Every 3 days";
    QTest::newRow("weekdays") << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"
                              << "Every weekday";
    QTest::newRow("2 weeks, two days") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH"
                                       << "Every 2 weeks on Mon, Thu";
    QTest::newRow("last day of the month") << "FREQ=MONTHLY;BYMONTHDAY=-1"
                                           << "Every month on the last day";
    QTest::newRow("day 15, 5 times") << "FREQ=MONTHLY;BYMONTHDAY=15;COUNT=5"
                                     << "Every month on day 15, 5 times";
    QTest::newRow("second Monday") << "FREQ=MONTHLY;BYDAY=2MO"
                                   << "Every month on the 2nd Monday";
    QTest::newRow("last Friday") << "FREQ=MONTHLY;BYDAY=-1FR"
                                 << "Every month on the last Friday";
    QTest::newRow("yearly on a date") << "FREQ=YEARLY;BYMONTHDAY=14;BYMONTH=3"
                                      << "Every year on March 14";
    QTest::newRow("until") << "FREQ=WEEKLY;BYDAY=SU;UNTIL=20310515"
                           << "Every week on Sun, until May 15, 2031";
    QTest::newRow("once") << "FREQ=YEARLY;COUNT=1"
                          << "Every year, once";
    QTest::newRow("day 30 or the last day") << "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"
                                            << "Every month on day 30";
    QTest::newRow("day 31, as other apps write it") << "FREQ=MONTHLY;BYMONTHDAY=31"
                                                    << "Every month on day 31, skipping shorter months";
    QTest::newRow("a week that starts on Sunday") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;WKST=SU"
                                                  << "Every 2 weeks on Mon, Sun";
}

// Every rule reads back to the same text and says itself in words.
void TestRepeatingTasks::ruleTextAndWords() {
    QFETCH(QString, text);
    QFETCH(QString, words);
    // An optional: empty when the text is not a rule the app knows, so it has to be checked before
    // it is used.
    const auto rule = RepeatRule::fromText(text);
    QVERIFY(rule);
    QCOMPARE(rule->toText(), text);
    QCOMPARE(rule->description(), words);
}

void TestRepeatingTasks::rulesTheAppCannotRead_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("hourly") << "FREQ=HOURLY";
    QTest::newRow("no FREQ") << "BYDAY=MO";
    QTest::newRow("a part outside the set") << "FREQ=YEARLY;BYWEEKNO=20";
    QTest::newRow("day 32") << "FREQ=MONTHLY;BYMONTHDAY=32";
    QTest::newRow("COUNT and UNTIL") << "FREQ=DAILY;COUNT=2;UNTIL=20310101";
    QTest::newRow("twice FREQ") << "FREQ=DAILY;FREQ=WEEKLY";
    QTest::newRow("empty value") << "FREQ=";
}

// A rule outside the set is no rule for the app; the row then shows its text as it came.
void TestRepeatingTasks::rulesTheAppCannotRead() {
    QFETCH(QString, text);
    QVERIFY(!RepeatRule::fromText(text));
    // The task itself must still load from JSON with a rule that cannot be read, and keep the
    // rule's text for the label.
    const Todo todo = Todo::fromJson(QJsonObject{{"id", 1}, {"title", "x"}, {"recurrence", text}});
    QCOMPARE(todo.repeatLabel(), text);
}

void TestRepeatingTasks::editorChoicesRoundTrip_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<CustomRepeat>("custom");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");

    // For a task due on a Wednesday, the 31st.
    const CustomRepeat none;
    QTest::newRow("None") << int(RepeatChoice::None) << none << QString() << "None";
    QTest::newRow("Every day") << int(RepeatChoice::Daily) << none << "FREQ=DAILY"
                               << "Every day";
    QTest::newRow("Every weekday") << int(RepeatChoice::Weekdays) << none
                                   << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"
                                   << "Every weekday";
    QTest::newRow("Every week on Wednesday") << int(RepeatChoice::Weekly) << none << "FREQ=WEEKLY;BYDAY=WE"
                                             << "Every week on Wednesday";
    // "Day 31" is a promise for every month: that day, or the month's last day when it has fewer,
    // in the form every calendar client reads alike.
    QTest::newRow("Every month on day 31")
        << int(RepeatChoice::MonthlyOnDay) << none << "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"
        << "Every month on day 31";
    QTest::newRow("Every month on the last day")
        << int(RepeatChoice::MonthlyLastDay) << none << "FREQ=MONTHLY;BYMONTHDAY=-1"
        << "Every month on the last day";
    QTest::newRow("Every year") << int(RepeatChoice::Yearly) << none << "FREQ=YEARLY"
                                << "Every year";

    CustomRepeat everyTwoWeeks;
    everyTwoWeeks.interval = 2;
    everyTwoWeeks.weekdays = {1, 4};
    QTest::newRow("every 2 weeks on Mon, Thu")
        << int(RepeatChoice::Custom) << everyTwoWeeks << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH"
        << "Custom";
    CustomRepeat tenDaysFiveTimes;
    tenDaysFiveTimes.interval = 10;
    tenDaysFiveTimes.unit = RepeatRule::Frequency::Daily;
    tenDaysFiveTimes.end = CustomRepeat::End::AfterCount;
    tenDaysFiveTimes.count = 5;
    QTest::newRow("every 10 days, 5 times")
        << int(RepeatChoice::Custom) << tenDaysFiveTimes << "FREQ=DAILY;INTERVAL=10;COUNT=5"
        << "Custom";
    CustomRepeat quarterlyUntil;
    quarterlyUntil.interval = 3;
    quarterlyUntil.unit = RepeatRule::Frequency::Monthly;
    quarterlyUntil.end = CustomRepeat::End::OnDate;
    quarterlyUntil.until = QDate(2032, 6, 30);
    QTest::newRow("every 3 months until a date")
        << int(RepeatChoice::Custom) << quarterlyUntil
        << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28,29,30,31;BYSETPOS=-1;"
           "UNTIL=20320630"
        << "Custom";
    CustomRepeat everyTwoYears;
    everyTwoYears.interval = 2;
    everyTwoYears.unit = RepeatRule::Frequency::Yearly;
    QTest::newRow("every 2 years") << int(RepeatChoice::Custom) << everyTwoYears << "FREQ=YEARLY;INTERVAL=2"
                                   << "Custom";
}

// Each of the editor's choices gives its rule text, and that text opens the editor on the same
// choice again.
void TestRepeatingTasks::editorChoicesRoundTrip() {
    QFETCH(int, choice);
    QFETCH(CustomRepeat, custom);
    QFETCH(QString, text);
    QFETCH(QString, label);
    // Rules and labels are worked out from this date: its weekday gives BYDAY=WE and "Wednesday",
    // its day gives 31.
    const QDate due(2031, 12, 31);
    const RepeatForm form{RepeatChoice(choice), custom};

    const auto rule = ruleFor(form, due);
    QCOMPARE(rule ? rule->toText() : QString(), text);
    // No rule is passed on as no rule, which has to reopen as "None". A text goes through the
    // parser first, as it would when it comes from the server.
    const auto reopened = formFor(rule ? RepeatRule::fromText(text) : std::nullopt, due);
    QVERIFY(reopened);
    // A preset must come back as that preset and not as "Custom": BYDAY=WE on a Wednesday is the
    // weekly choice again.
    QCOMPARE(int(reopened->choice), choice);
    // Compares the rule made from the reopened form, so the custom fields are checked by what they
    // produce.
    QCOMPARE(ruleFor(*reopened, due) ? ruleFor(*reopened, due)->toText() : QString(), text);
    QCOMPARE(repeatChoiceLabels(due).at(choice), label);
}

void TestRepeatingTasks::anEditSendsTheRuleWhenItMatters_data() {
    QTest::addColumn<NewTodo>("now");
    QTest::addColumn<QByteArray>("body");

    // The task before the edit. The test function builds the same one again, so a change here has
    // to be made there too, or the bodies will hold extra fields.
    NewTodo before;
    before.title = QStringLiteral("Pay rent");
    before.dueDate = QDate(2031, 1, 31);
    before.recurrence = QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1");
    before.timeZone = QStringLiteral("Europe/Berlin");

    // Only the title differs, so neither the rule nor its mode or zone may appear in the body.
    NewTodo retitled = before;
    retitled.title = QStringLiteral("Pay the rent");
    QTest::newRow("the rule stays out of other changes")
        << retitled << QByteArray(R"({"title":"Pay the rent"})");
    // A changed rule takes its mode and time zone along, although those two did not change.
    NewTodo newRule = before;
    newRule.recurrence = QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=31");
    QTest::newRow("a new rule goes with its mode and zone")
        << newRule
        << QByteArray(
               R"({"recurrence":"FREQ=MONTHLY;BYMONTHDAY=31","recurrence_from":"due","time_zone":"Europe/Berlin"})");
    // Clearing the rule is sent as an explicit null. Leaving the field out would mean "not
    // changed", as in the first row.
    NewTodo stopped = before;
    stopped.recurrence.reset();
    QTest::newRow("no longer repeating") << stopped << QByteArray(R"({"recurrence":null})");
    // The rule's text is the same as before, yet it is sent because the date of a repeating task
    // moved.
    NewTodo moved = before;
    moved.dueDate = QDate(2031, 2, 28);
    QTest::newRow("a new date starts the series there")
        << moved
        << QByteArray(R"({"due_date":"2031-02-28","recurrence":"FREQ=MONTHLY;BYMONTHDAY=-1",)"
                      R"("recurrence_from":"due","time_zone":"Europe/Berlin"})");
    // Only the mode differs, but the rule and the zone go with it. The date did not change and
    // stays out.
    NewTodo fromCompletion = before;
    fromCompletion.recurrenceFrom = QStringLiteral("completion");
    QTest::newRow("the mode alone") << fromCompletion
                                    << QByteArray(
                                           R"({"recurrence":"FREQ=MONTHLY;BYMONTHDAY=-1",)"
                                           R"("recurrence_from":"completion","time_zone":"Europe/Berlin"})");
}

// An edit sends only what the user changed, so the rule goes out when it, its mode or the date of a
// repeating task changed: the series then starts again at the date.
void TestRepeatingTasks::anEditSendsTheRuleWhenItMatters() {
    QFETCH(NewTodo, now);
    QFETCH(QByteArray, body);
    NewTodo before;
    before.title = QStringLiteral("Pay rent");
    before.dueDate = QDate(2031, 1, 31);
    before.recurrence = QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1");
    before.timeZone = QStringLiteral("Europe/Berlin");
    // editedFields finds the differences and updateTodoBody writes them. The result is compared as
    // exact bytes, so the order of the keys and the spacing count too.
    QCOMPARE(todo_requests::updateTodoBody(editedFields(before, now)).toJson(), body);
}

// A tick of a repeating task from the list names the occurrence it completes.
void TestRepeatingTasks::aTickNamesItsOccurrence() {
    // Only these two fields are set, and the body must hold nothing else.
    TodoChanges tick;
    tick.completed = true;
    tick.occurrence = QDate(2031, 1, 6);
    QCOMPARE(todo_requests::updateTodoBody(tick).toJson(),
             QByteArray(R"({"completed":true,"occurrence":"2031-01-06"})"));
}

// The user opens a task due on the last day of this month, makes it repeat on the last day of every
// month, and ticks it twice from the list: each tick moves it to the next month's last day.
void TestRepeatingTasks::lastDayOfTheMonthTickedFromTheList() {
    SignedInApp signedIn(*m_server, QStringLiteral("rita"), QSize(1100, 2400));
    AppUnderTest& app = signedIn.app;
    const QDate due = lastDayOfMonth(QDate::currentDate());
    // Made straight through the service, without a rule, so that the repeat is added by way of the
    // editor.
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Pay rent"), due)));
    signedIn.reloadUntil(1);
    signedIn.activate();

    // The way to the editor goes through the detail panel: its edit button can only be clicked
    // once the tile has opened it, so each step waits for the one before.
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(app.find("detailPanel"));
    signedIn.click("detailEdit");
    QTRY_VERIFY(signedIn.editor());
    chooseIn(signedIn, QStringLiteral("Repeat: None"), QStringLiteral("Every month on the last day"));
    QTRY_VERIFY(app.findByAccessibleName(QStringLiteral("Repeat: Every month on the last day")));
    app.press(Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!signedIn.editor());
    // The editor closes before the change is known to have arrived, and reading the server's copy
    // too early could give the task without its rule.
    app.waitUntilSent();

    const Todo saved = serverCopy(signedIn.service, todo.id());
    QCOMPARE(saved.recurrence(), std::optional<QString>(QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1")));
    QCOMPARE(saved.recurrenceFrom(), QStringLiteral("due"));
    QTRY_COMPARE(tileRepeatText(app, todo.id()), QStringLiteral("Every month on the last day"));
    QVERIFY(
        app.findByAccessibleName(QStringLiteral("Pay rent, open, due %1, repeats every month on the last day")
                                     .arg(formatDate(due, u"MMM d"))));

    QDate expected = due;
    for (int tick = 0; tick < 2; ++tick) {
        // One day past the last of a month is the first of the next, whose last day is then taken:
        // from January 31 to February 1 to February 28, then to March 1 and March 31. The day must
        // not stay at 28 after a short month.
        expected = lastDayOfMonth(expected.addDays(1));
        signedIn.click(tileName(todo.id()));
        // Looked up anew in each round, since the list updates after a tick and an earlier pointer
        // might be stale.
        QQuickItem* checkbox = childNamed(app.find(tileName(todo.id())), QStringLiteral("tileCheckbox"));
        QVERIFY(checkbox);
        app.click(checkbox);
        // The new due date is the sign that the server has handled the tick. The copy read after
        // it is then complete enough for plain checks.
        QTRY_COMPARE(serverCopy(signedIn.service, todo.id()).dueDate(), expected);
        const Todo ticked = serverCopy(signedIn.service, todo.id());
        // Ticking a repeating task moves it on instead of closing it. What was done is kept as
        // completions, one after the first tick and two after the second.
        QVERIFY(!ticked.completed());
        QCOMPARE(ticked.completions().size(), tick + 1);
        // The list shows the open task on its new date.
        QTRY_COMPARE(app.root->todoProvider()->todos().size(), 1);
        QTRY_COMPARE(app.root->todoProvider()->todos().first().dueDate(), expected);
        QVERIFY(!app.root->todoProvider()->todos().first().completed());
    }
    // The detail beside the list says the rule and what was done.
    const auto fact = [&](const char* name) {
        return textOf(AppUnderTest::findIn(app.find(name), "factValue"));
    };
    // The history gives the day of the tick, which is today, and not the due date. Only the start
    // is compared, so text may follow the date.
    QTRY_VERIFY(
        fact("factHistory").startsWith(QStringLiteral("Done ") + formatDate(QDate::currentDate(), u"MMM d")));
    QCOMPARE(fact("factRepeat"), QStringLiteral("Every month on the last day"));
    app.screenshot(QStringLiteral("repeat-list"));
}

// A new task from the editor: every 2 weeks on Monday, counted from completion. Ticked today, the
// next one falls on the Monday two weeks on from this week's.
void TestRepeatingTasks::everyTwoWeeksOnMondayFromCompletion() {
    SignedInApp signedIn(*m_server, QStringLiteral("sven"), QSize(1100, 2400));
    AppUnderTest& app = signedIn.app;
    signedIn.reloadUntil(0);
    signedIn.activate();
    app.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(signedIn.editor());
    // Typing before the title has the focus would send the letters elsewhere.
    QTRY_VERIFY(app.find("editorTitle")->hasActiveFocus());
    app.typeKeys(QStringLiteral("Weekly report"));
    signedIn.click("editorDate");
    // An offset of 0 picks today, which the saved due date confirms further down.
    pickDateByKeys(app, 0);

    chooseIn(signedIn, QStringLiteral("Repeat: None"), QStringLiteral("Custom"));
    // The custom fields may exist while still hidden, so being found is not enough before the
    // focus is set.
    QTRY_VERIFY(app.find("repeatInterval") && app.find("repeatInterval")->isVisible());
    app.find("repeatInterval")->forceActiveFocus();
    // Steps the interval from 1 to 2, which also turns the unit's label into the plural "weeks".
    app.press(Qt::Key_Up);
    QTRY_COMPARE(signedIn.editor()->repeat()->interval(), 2);
    QCOMPARE(signedIn.editor()->repeat()->unitLabels().at(1), QStringLiteral("weeks"));
    // Today's weekday is chosen at first; the user picks Monday instead.
    const QDate today = QDate::currentDate();
    // Monday is added before today's weekday is taken out, so at least one day stays chosen: on a
    // Wednesday it goes from Wed to Mon and Wed, then to Mon. On a Monday the second click is left
    // out, since it would hit the same button again.
    signedIn.click("repeatDay_Mon");
    if (today.dayOfWeek() != 1)
        signedIn.click(QStringLiteral("repeatDay_") + formatDate(today, u"EEE"));
    QTRY_COMPARE(signedIn.editor()->repeat()->summary(), QStringLiteral("Every 2 weeks on Mon"));
    app.screenshot(QStringLiteral("repeat-custom"));
    app.click(app.findByAccessibleName(QStringLiteral("Completion date")));
    // Waits until the form has taken the mode, as saving sooner could send the task with the
    // default one.
    QTRY_VERIFY(signedIn.editor()->repeat()->fromCompletion());
    app.press(Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(!signedIn.editor());
    // Shown at once under a temporary id; the row carries the server's once it has the task.
    app.waitUntilSent();

    signedIn.reloadUntil(1);
    // The id is taken from the server's copy, because the tile and its checkbox are looked up by
    // it below.
    const Todo saved = resultOf(signedIn.service.fetchTodos()).first();
    QCOMPARE(saved.recurrence(), std::optional<QString>(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO")));
    QVERIFY(saved.repeatsFromCompletion());
    QCOMPARE(saved.dueDate(), today);

    app.click(childNamed(app.find(tileName(saved.id())), QStringLiteral("tileCheckbox")));
    // Counted from this week's Monday, not from today: ticked on a Wednesday the next one is 12
    // days away, on a Sunday 8, and on a Monday 14.
    QTRY_COMPARE(serverCopy(signedIn.service, saved.id()).dueDate(), mondayOf(today).addDays(14));
    QTRY_COMPARE(tileRepeatText(app, saved.id()), QStringLiteral("Every 2 weeks on Mon"));
}

// A daily task due on the first day of the week: the week shows it there, and its later
// occurrences on the other working days as lighter blocks that cannot be dragged.
void TestRepeatingTasks::plannerShowsWhatComes() {
    SignedInApp signedIn(*m_server, QStringLiteral("tove"), QSize(600, 900));
    AppUnderTest& app = signedIn.app;
    // The expected dates are built from the app's own idea of where the week starts, so the task
    // falls in the week the planner opens on.
    const QDate monday = weekStartFor(QDateTime::currentDateTime(), 1).date();
    NewTodo values = newTask(QStringLiteral("Stretch"), monday);
    // A time and a length give the task a block in the grid, and the zone tells in which one the
    // rule's 10:00 is meant.
    values.dueTime = QStringLiteral("10:00");
    values.estimatedMinutes = 30;
    values.recurrence = QStringLiteral("FREQ=DAILY");
    values.timeZone = userTimeZoneName();
    const Todo todo = resultOf(signedIn.service.createTodo(values));
    // The reply to the creation already carries the dates to come, so the planner gets them
    // together with the task.
    QCOMPARE(todo.laterOccurrences().size(), 91);
    signedIn.reloadUntil(1);

    QTRY_VERIFY(app.find(QStringLiteral("viewPill_Week")));
    app.click(app.find(QStringLiteral("viewPill_Week")));
    QTRY_VERIFY(app.find(QStringLiteral("block_%1").arg(todo.id())));
    // Monday to Friday: a new account's week hides the weekend.
    for (int day = 1; day < 5; ++day) {
        const QString name = QStringLiteral("laterBlock_%1_%2").arg(todo.id()).arg(day);
        QTRY_VERIFY2(app.find(name), qPrintable(name));
        QQuickItem* later = app.find(name);
        // The lighter look and the lock belong together: a later date follows from the rule and
        // cannot be moved by itself. The open block is checked to be editable after the loop.
        QVERIFY(!later->property("editable").toBool());
        QCOMPARE(later->opacity(), 0.45);
        QVERIFY(later->property("title").toString() == QStringLiteral("Stretch"));
    }
    QVERIFY(app.find(QStringLiteral("block_%1").arg(todo.id()))->property("editable").toBool());
    // Only the open occurrence counts as a deadline, although the week shows five blocks of the
    // task.
    QCOMPARE(textOf(app.find(QStringLiteral("weekDeadlines"))), QStringLiteral("1 deadline"));

    // Opening a later one opens the task itself, due on its open occurrence.
    QQuickItem* grid = app.find(QStringLiteral("weekGrid"));
    // The grid's state object holds the block model, which tells more than the items on screen:
    // whether a block is projected and which task it stands for.
    WeekGridState* state = grid->findChild<WeekGridState*>(QStringLiteral("weekGridState"));
    const PlanItemModel* blocks = state->blocks();
    bool sawLater = false;
    for (int row = 0; row < blocks->count(); ++row) {
        if (!blocks->at(row).projected)
            continue;
        sawLater = true;
        // A projected block carries the task itself and not a copy set to the later day, so its
        // due date is still Monday.
        QCOMPARE(blocks->at(row).todo.value<Todo>().dueDate(), monday);
        QVERIFY(!blocks->at(row).canEdit);
    }
    // Without this the loop would also pass when the model held no later blocks at all.
    QVERIFY(sawLater);
    app.screenshot(QStringLiteral("repeat-week"));
}

// The table tests alone could do without a window, but the app tests need the full application
// that this macro starts.
QTEST_MAIN(TestRepeatingTasks)
#include "tst_repeating_tasks.moc"
