// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/category.h"
#include "models/records/todo.h"
#include "models/text/visible_text.h"
#include "platform/document_files.h"
#include "screens/editor/todo_editor_rules.h"
#include "widgets/tasks/task_detail_facts.h"

#include <QJsonObject>
#include <QTest>

namespace {

Todo todoFrom(QJsonObject json) {
    // A missing or non-numeric id becomes 7; a given one is written back unchanged.
    json.insert(QStringLiteral("id"), json.value(QStringLiteral("id")).toInt(7));
    if (!json.contains(QStringLiteral("title")))
        json.insert(QStringLiteral("title"), QStringLiteral("Pay rent"));
    return Todo::fromJson(json);
}

// Builds a group with the given access. With a parent name it becomes a subgroup.
Category groupFrom(int id, const QString& name, const QString& access,
                   std::optional<QString> parentName = {}) {
    QJsonObject json{
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("access"), access}};
    if (parentName) {
        // The parent's id is fixed at 1, so a list that uses parentName should hold the parent
        // under that id, as "Home" does in the group menu test.
        json.insert(QStringLiteral("parent"), 1);
        json.insert(QStringLiteral("parent_name"), *parentName);
    }
    return Category::fromJson(json);
}

// A moment in local time, to the minute.
QDateTime at(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

// The editor's, the detail's and the file list's rules without a window.
class TestTaskScreensRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, and the test then runs once per row.
    void dueTimeTextIsReadPartByPart_data();
    void dueTimeTextIsReadPartByPart();
    void nextQuarterHour_data();
    void nextQuarterHour();
    void suggestedReminder_data();
    void suggestedReminder();
    void remindersNeverCoincide();
    void estimateChips_data();
    void estimateChips();
    void pickerRangeAndClamping();
    void reminderMomentMarksThePast();
    void groupMenuOffersEditableGroupsAndTheChosenOne();
    void copiesAreOfferedUnderASafeName_data();
    void copiesAreOfferedUnderASafeName();
    void detailFacts_data();
    void detailFacts();
};

// Hour and minute are read separately, so a part that is no number becomes 0 without spoiling the
// other.
void TestTaskScreensRules::dueTimeTextIsReadPartByPart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("hour only") << "7" << QTime(7, 0);
    // Seconds are dropped.
    QTest::newRow("with seconds") << "09:30:00" << QTime(9, 30);
    // A single digit counts as that many minutes: "5" is 5, not 50.
    QTest::newRow("one-digit minute") << "09:5" << QTime(9, 5);
    QTest::newRow("hour not a number") << "x:15" << QTime(0, 15);
    QTest::newRow("minute not a number") << "14:zz" << QTime(14, 0);
    // Each part is held at its own limit: 25 becomes 23 and 75 becomes 59, with no carry into the
    // hour.
    QTest::newRow("out of range is held") << "25:75" << QTime(23, 59);
}

void TestTaskScreensRules::dueTimeTextIsReadPartByPart() {
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    QCOMPARE(readDueTime(text), expected);
    // The way back pads both parts with zeros. It does not depend on the row.
    QCOMPARE(dueTimeText(QTime(9, 5)), QStringLiteral("09:05"));
}

// Rounds up to the next quarter, and a time exactly on a quarter stays where it is.
void TestTaskScreensRules::nextQuarterHour_data() {
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("start");
    QTest::newRow("an odd minute") << QTime(7, 13) << QTime(7, 15);
    QTest::newRow("on the quarter") << QTime(7, 15) << QTime(7, 15);
    // Twenty seconds past the quarter are enough to move on, so the rule looks at more than the
    // minute.
    QTest::newRow("seconds past it") << QTime(7, 15, 20) << QTime(7, 30);
    QTest::newRow("to the hour") << QTime(7, 46) << QTime(8, 0);
    // A QTime carries no day, so rounding 23:50 up wraps to 00:00 and the result alone does not
    // tell that this is the next day.
    QTest::newRow("past the last of the day") << QTime(23, 50) << QTime(0, 0);
    QTest::newRow("midnight") << QTime(0, 0) << QTime(0, 0);
}

void TestTaskScreensRules::nextQuarterHour() {
    QFETCH(QTime, now);
    QFETCH(QTime, start);
    // The leading :: is needed because the slot has the same name as the function under test and
    // would hide it.
    QCOMPARE(::nextQuarterHour(now), start);
}

// Order of choice: the saved task's own due moment, then the form's date and time together, then
// tomorrow at 09:00. The first two are moved an hour earlier. Invalid dates and times in a row
// stand for fields left empty.
void TestTaskScreensRules::suggestedReminder_data() {
    QTest::addColumn<QJsonObject>("given"); // empty: a new task
    QTest::addColumn<QDate>("formDate");
    QTest::addColumn<QTime>("formTime");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime now = at(2026, 3, 10, 16, 20);
    Q_UNUSED(now)
    QTest::newRow("new task, nothing set: tomorrow 09:00")
        << QJsonObject() << QDate() << QTime() << at(2026, 3, 11, 9);
    // Without a time there is no moment to count back from, so the form's date is ignored and the
    // day after "now" is used.
    QTest::newRow("new task, date only: tomorrow 09:00")
        << QJsonObject() << QDate(2026, 4, 2) << QTime() << at(2026, 3, 11, 9);
    QTest::newRow("new task, date and time: an hour before")
        << QJsonObject() << QDate(2026, 4, 2) << QTime(8, 30) << at(2026, 4, 2, 7, 30);
    // The saved 20 May 14:00 gives 13:00 that day; the form's 21 May 18:00 plays no part.
    QTest::newRow("saved task at 14:00, form moved to 18:00: the saved moment wins")
        << QJsonObject{{"due_date", "2026-05-20"}, {"due_time", "14:00:00"}} << QDate(2026, 5, 21)
        << QTime(18, 0) << at(2026, 5, 20, 13);
    // The saved date alone makes no due moment, so the form's 10:00 is used and gives 09:00.
    QTest::newRow("saved task without time, form has both: the form's")
        << QJsonObject{{"due_date", "2026-05-20"}} << QDate(2026, 5, 20) << QTime(10, 0)
        << at(2026, 5, 20, 9);
    // The title is there to make the JSON non-empty, which is how the test tells a saved task from
    // a new one.
    QTest::newRow("saved task without date, form empty: tomorrow")
        << QJsonObject{{"title", "Someday"}} << QDate() << QTime() << at(2026, 3, 11, 9);
}

void TestTaskScreensRules::suggestedReminder() {
    QFETCH(QJsonObject, given);
    QFETCH(QDate, formDate);
    QFETCH(QTime, formTime);
    QFETCH(QDateTime, expected);
    const std::optional<Todo> todo = given.isEmpty() ? std::nullopt : std::optional<Todo>(todoFrom(given));
    const std::optional<QDate> date = formDate.isValid() ? std::optional<QDate>(formDate) : std::nullopt;
    const std::optional<QTime> time = formTime.isValid() ? std::optional<QTime>(formTime) : std::nullopt;
    // "Now" is passed in, so the result does not depend on the clock: tomorrow is 11 March 2026
    // here.
    QCOMPARE(::suggestedReminder(todo, date, time, at(2026, 3, 10, 16, 20)), expected);
}

// Both functions return a new list, sorted and without duplicates, and leave the one they are
// given alone. The three moves below therefore all start from {nine, ten}.
void TestTaskScreensRules::remindersNeverCoincide() {
    const QDateTime nine = at(2026, 1, 5, 9);
    const QDateTime ten = at(2026, 1, 5, 10);
    const QDateTime eight = at(2026, 1, 5, 8);

    QList<QDateTime> list = withReminderAdded({}, ten);
    list = withReminderAdded(list, nine);
    QCOMPARE(list, (QList<QDateTime>{nine, ten})); // kept in time order
    QCOMPARE(withReminderAdded(list, ten), list);  // a duplicate is dropped

    // Index 1 is ten. Moved to nine it meets the entry already there, and the two become one.
    QCOMPARE(withReminderMoved(list, 1, nine), QList<QDateTime>{nine});           // onto the other: one left
    QCOMPARE(withReminderMoved(list, 1, eight), (QList<QDateTime>{eight, nine})); // re-sorted
    // An index past the end returns the list as it was.
    QCOMPARE(withReminderMoved(list, 5, eight), list);                            // no such entry
}

// A chip works as a switch on the text field: tapping the selected one clears the field, tapping
// another replaces its content.
void TestTaskScreensRules::estimateChips_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("afterTap");
    QTest::newRow("empty field") << ""
                                 << "1h" << false << "1h";
    QTest::newRow("same label") << "1h"
                                << "1h" << true << "";
    // Blanks around the text do not count when it is compared with the label.
    QTest::newRow("spaces around") << " 1h "
                                   << "1h" << true << "";
    QTest::newRow("other label") << "30m"
                                 << "1h" << false << "1h";
    // The comparison is by text, not by duration: 60m is as long as 1h but does not select that
    // chip.
    QTest::newRow("same length, other words") << "60m"
                                              << "1h" << false << "1h";
}

void TestTaskScreensRules::estimateChips() {
    QFETCH(QString, field);
    QFETCH(QString, chip);
    QFETCH(bool, selected);
    QFETCH(QString, afterTap);
    QCOMPARE(estimateChipSelected(field, chip), selected);
    QCOMPARE(estimateAfterChipTap(field, chip), afterTap);
    QCOMPARE(estimateChipLabels(), (QStringList{"15m", "30m", "1h", "2h", "4h"}));
}

// The range runs from 1 January of the year before to 1 January five years ahead: for June 2026
// that is 2025 to 2031.
void TestTaskScreensRules::pickerRangeAndClamping() {
    const PickerRange range = pickerRange(QDate(2026, 6, 10));
    QCOMPARE(range.first, QDate(2025, 1, 1));
    QCOMPARE(range.last, QDate(2031, 1, 1));
    QCOMPARE(clampedToRange(QDate(2020, 5, 1), range), range.first); // an old due date still opens
    QCOMPARE(clampedToRange(QDate(2040, 5, 1), range), range.last);
    QCOMPARE(clampedToRange(QDate(2027, 2, 3), range), QDate(2027, 2, 3));
    // An invalid date also ends up at the start, so the picker always gets a date inside its
    // range.
    QCOMPARE(clampedToRange(QDate(), range), range.first);
}

void TestTaskScreensRules::reminderMomentMarksThePast() {
    const QDateTime now = at(2026, 6, 4, 12);
    // Same day but two and a half hours before "now", so the mark depends on the time and not just
    // on the date.
    QCOMPARE(reminderMomentText(at(2026, 6, 4, 9, 30), now),
             QStringLiteral("Thu, Jun 4 · 09:30  (already passed)"));
    QCOMPARE(reminderMomentText(at(2026, 6, 5, 18, 5), now), QStringLiteral("Fri, Jun 5 · 18:05"));
    // The flag picks between the two hints: true gives the invitation to add reminders, false the
    // note about the final one.
    QCOMPARE(reminderHint(true), QStringLiteral("Add reminders to be nudged before it is due."));
    QCOMPARE(reminderHint(false),
             QStringLiteral("Add as many as you need. The last one is the final reminder."));
}

void TestTaskScreensRules::groupMenuOffersEditableGroupsAndTheChosenOne() {
    // Two groups the user may edit, as owner and with write access, and two that are read-only.
    const QList<Category> groups{groupFrom(1, "Home", "owner"), groupFrom(2, "Garden", "read"),
                                 groupFrom(3, "Kitchen", "write", QStringLiteral("Home")),
                                 groupFrom(4, "Club", "read")};
    auto ids = [](const QList<Category>& list) {
        QList<int> result;
        for (const Category& group : list)
            result.append(group.id());
        return result;
    };
    // Without a chosen group the read-only ones, 2 and 4, are left out.
    QCOMPARE(ids(groupChoices(groups, std::nullopt)), (QList<int>{1, 3}));
    // The chosen group 4 is offered although it is read-only, so a task already in it can show its
    // group. Group 2, read-only too, stays out.
    QCOMPARE(ids(groupChoices(groups, 4)), (QList<int>{1, 3, 4})); // the store's order is kept
    // Garden has been filtered out, so position 1 is Kitchen, labelled with its parent's name in
    // front.
    QCOMPARE(groupChoices(groups, std::nullopt).at(1).pathLabel(), QStringLiteral("Home / Kitchen"));
}

// The offered name is the last path part without hidden characters and without leading dots and
// blanks. If nothing remains, it is "attachment".
void TestTaskScreensRules::copiesAreOfferedUnderASafeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("offered");
    QTest::newRow("plain") << "report.pdf"
                           << "report.pdf";
    QTest::newRow("folders") << "2026/q1/report.pdf"
                             << "report.pdf";
    // Taking the last part leaves ".bashrc", and the leading dot is then removed as well.
    QTest::newRow("climbing out to a dot file") << "../../.bashrc"
                                                << "bashrc";
    QTest::newRow("dot file") << ".profile"
                              << "profile";
    QTest::newRow("dots and blanks") << " .. .profile"
                                     << "profile";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    // Backslashes separate folders just as slashes do.
    QTest::newRow("backslashes") << "..\\..\\evil.txt"
                                 << "evil.txt";
    QTest::newRow("only a parent") << ".."
                                   << "attachment";
    // Nothing follows the slash, and the folder's name is not used in its place.
    QTest::newRow("ends in a slash") << "notes/"
                                     << "attachment";
    QTest::newRow("empty") << ""
                           << "attachment";
    // U+202E makes the text after it display backwards, so "fdp.exe" would look like "exe.pdf".
    // Dropping it shows the real ending.
    QTest::newRow("right-to-left override")
        << QString::fromUtf8("Invoice \u202Efdp.exe") << "Invoice fdp.exe";
    // Past the slash comes U+2066 and then ".b". The hidden character has to go before leading
    // dots are stripped, or the dot would not be in front and would stay.
    QTest::newRow("hidden slash") << QString::fromUtf8("a\u200B/\u2066.b") << "b";
}

void TestTaskScreensRules::copiesAreOfferedUnderASafeName() {
    QFETCH(QString, name);
    QFETCH(QString, offered);
    QCOMPARE(copyNameFor(name), offered);
}

// The rows leave out access unless it matters, and such a task can be edited and shared.
void TestTaskScreensRules::detailFacts_data() {
    QTest::addColumn<QJsonObject>("todo");
    QTest::addColumn<QString>("due");
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("estimate");
    QTest::addColumn<bool>("finishes");
    QTest::addColumn<QString>("buttons"); // e = edit and tick and delete, s = share, t = the tick's label

    // "now" is Wed 5 Jun 2024, 10:00.
    QTest::newRow("due today without a time: not yet late")
        << QJsonObject{{"due_date", "2024-06-05"}} << "Wed 5 Jun 2024" << false
        << "Wed 5 Jun, 16:30 to 17:00  (assumed)"
        << "" << false << "es Mark done";
    QTest::newRow("due yesterday without a time: late")
        << QJsonObject{{"due_date", "2024-06-04"}} << "Tue 4 Jun 2024  ·  late" << true
        << "Tue 4 Jun, 16:30 to 17:00  (assumed)"
        << "" << false << "es Mark done";
    // Half an hour is assumed when there is no estimate: 14:00 less 30 minutes is 13:30.
    QTest::newRow("time without estimate: assumed length")
        << QJsonObject{{"due_date", "2024-06-06"}, {"due_time", "14:00:00"}} << "Thu 6 Jun 2024 at 14:00"
        << false << "Thu 6 Jun, 13:30 to 14:00  (assumed)"
        << "" << false << "es Mark done";
    // 90 minutes before 14:00 is 12:30, shown as "1h 30m". The time is also accepted without
    // seconds.
    QTest::newRow("time and estimate: nothing assumed")
        << QJsonObject{{"due_date", "2024-06-06"}, {"due_time", "14:00"}, {"estimated_minutes", 90}}
        << "Thu 6 Jun 2024 at 14:00" << false << "Thu 6 Jun, 12:30 to 14:00"
        << "1h 30m" << false << "es Mark done";
    // An estimate alone gives no slot, since there is no deadline to count back from.
    QTest::newRow("no date: neither due nor when")
        << QJsonObject{{"estimated_minutes", 30}} << "" << false << ""
        << "30m" << false << "es Mark done";
    QTest::newRow("finishes by itself") << QJsonObject{{"auto_complete", true}} << "" << false << ""
                                        << "" << true << "es Mark done";
    // Being completed outweighs both the past date and auto_complete.
    QTest::newRow("completed: reopen, never finishes, never late")
        << QJsonObject{{"completed", true}, {"auto_complete", true}, {"due_date", "2024-06-01"}}
        << "Sat 1 Jun 2024" << false << "Sat 1 Jun, 16:30 to 17:00  (assumed)"
        << "" << false << "es Reopen";
    // The label is still worked out for a read-only task, so the expected text starts with the
    // blank after the empty button letters.
    QTest::newRow("view only: no buttons")
        << QJsonObject{{"access", "read"}, {"owner_name", "Sam"}} << "" << false << ""
        << "" << false << " Mark done";
    QTest::newRow("write access: no share")
        << QJsonObject{{"access", "write"}, {"owner_name", "Sam"}} << "" << false << ""
        << "" << false << "e Mark done";
}

void TestTaskScreensRules::detailFacts() {
    QFETCH(QJsonObject, todo);
    QFETCH(QString, due);
    QFETCH(bool, late);
    QFETCH(QString, when);
    QFETCH(QString, estimate);
    QFETCH(bool, finishes);
    QFETCH(QString, buttons);

    const Todo task = todoFrom(todo);
    // A fixed "now" keeps "late" independent of the day the test runs.
    const DetailFacts facts = DetailFacts::of(task, at(2024, 6, 5, 10));
    QCOMPARE(facts.due, due);
    QCOMPARE(facts.dueLate, late);
    QCOMPARE(facts.when, when);
    QCOMPARE(facts.estimate, estimate);
    QCOMPARE(facts.finishesByItself, finishes);
    // Packs the button flags and the label into one string, so a row can state them in a single
    // column. Starting with a QString makes the + signs join text.
    const QString shown =
        QString(facts.canEdit ? "e" : "") + (facts.canShare ? "s" : "") + " " + facts.toggleLabel;
    QCOMPARE(shown, buttons);
    QCOMPARE(facts.viewOnly, !task.canEdit());
    QCOMPARE(facts.done, task.completed());
    // The name is wrapped with isolated(), so the expected text has to be built the same way;
    // without an owner's name the line is empty.
    QCOMPARE(facts.addedBy, task.ownerName() ? "Added by " + isolated(*task.ownerName()) : QString());
}

// These rules need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTaskScreensRules)
#include "tst_task_screens_rules.moc"
