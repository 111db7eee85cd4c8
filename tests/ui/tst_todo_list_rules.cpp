// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/text/visible_text.h"
#include "screens/tasks/todo_list_rules.h"
#include "widgets/groups/group_sheet_texts.h"
#include "widgets/sharing/invitation_texts.h"
#include "widgets/tasks/todo_tile_facts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Wednesday 2025-03-05, 10:00 local time.
const QDate today(2025, 3, 5);
// The rules take the time as an argument, so a fixed moment gives the same answers on any day. At
// 10:00 a 09:00 deadline has passed and an 18:30 one has not.
const QDateTime now(today, QTime(10, 0));

Todo dueOn(int id, QDate day, bool completed = false) {
    return Todo::fromJson(QJsonObject{{"id", id},
                                      {"title", QStringLiteral("Task %1").arg(id)},
                                      {"due_date", day.toString(Qt::ISODate)},
                                      {"completed", completed}});
}

// `todayCount` deadlines today and `laterCount` more later in the same Monday week (Thursday).
QList<Todo> deadlines(int todayCount, int laterCount) {
    QList<Todo> todos;
    // Ids continue from the list size across both loops: deadlines(3, 4) gives 1 to 3 for today
    // and 4 to 7 for Thursday. Rows that append extra tasks use ids from 50 up to stay clear of
    // these.
    for (int i = 0; i < todayCount; ++i)
        todos.append(dueOn(int(todos.size()) + 1, today));
    for (int i = 0; i < laterCount; ++i)
        todos.append(dueOn(int(todos.size()) + 1, today.addDays(1)));
    return todos;
}

// Starts as a group called Home with id 1, and fields then adds to or replaces those values, since
// insert overwrites an existing key. An empty object therefore gives a group with no access or
// owner entry, which the sentences treat as the user's own.
Category group(const QJsonObject& fields) {
    QJsonObject json{{"id", 1}, {"name", "Home"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        json.insert(it.key(), it.value());
    return Category::fromJson(json);
}

} // namespace

// The data-only decisions of the task list: view, body panel, sentences, counts and row facts.
class TestTodoListRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a _data slot before the test of the same name and then runs that test once per
    // row. Each QFETCH must match a column in both name and type, so rename or retype them
    // together.
    void automaticViewCountsDeadlines_data();
    void automaticViewCountsDeadlines();
    void chosenViewsResolveAsThemselves();
    void layoutSwitchesAtNineHundred();
    void bodyShowsTheFirstCaseThatApplies_data();
    void bodyShowsTheFirstCaseThatApplies();
    void syncNoteSaysHowFreshTheListIs_data();
    void syncNoteSaysHowFreshTheListIs();
    void retriesComeLessOftenUpToAMinute_data();
    void retriesComeLessOftenUpToAMinute();
    void sentencesNameTheOwner_data();
    void sentencesNameTheOwner();
    void countsIgnoreTheFilter();
    void tileFacts_data();
    void tileFacts();
    void groupColourText_data();
    void groupColourText();
    void filesShowAsAPaperclip_data();
    void filesShowAsAPaperclip();
    void invitationSentenceRuns();
};

// The rows pin two limits and their order: four open deadlines today give the day view, otherwise
// seven in the current week give the week view, otherwise the list. With 4 today and 10 later both
// limits are met, and day wins.
void TestTodoListRules::automaticViewCountsDeadlines_data() {
    QTest::addColumn<QList<Todo>>("visible");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QString>("view");

    QTest::newRow("4 today, nothing else") << deadlines(4, 0) << 1 << "day";
    QTest::newRow("4 today beat a full week") << deadlines(4, 10) << 1 << "day";
    // Today's deadlines count towards the week as well: 3 + 4 = 7 reaches the limit, while 3 + 3 =
    // 6 in the next row falls one short.
    QTest::newRow("3 today, 7 in the week") << deadlines(3, 4) << 1 << "week";
    QTest::newRow("3 today, 6 in the week") << deadlines(3, 3) << 1 << "list";
    QTest::newRow("nothing") << QList<Todo>() << 1 << "list";

    // Three open tasks and one completed today. Counting the completed one would make four and
    // turn the answer into day.
    QList<Todo> withDone = deadlines(3, 0);
    withDone.append(dueOn(50, today, true));
    QTest::newRow("completed tasks do not count") << withDone << 1 << "list";

    // Six dated tasks and one without a date. Counting the undated one would make seven and turn
    // the answer into week.
    QList<Todo> undated = deadlines(3, 3);
    undated.append(Todo::fromJson(QJsonObject{{"id", 60}, {"title", "Undated"}}));
    QTest::newRow("undated tasks do not count") << undated << 1 << "list";

    // Weeks starting on Thursday begin tomorrow, so only today's three fall in this week.
    QTest::newRow("the user's first weekday bounds the week") << deadlines(3, 4) << 4 << "list";
    // Three today and four on Sunday, March 2. Counted together they would be seven, so a week
    // that reached back too far would show up as the week view.
    QList<Todo> lastWeek = deadlines(3, 0);
    for (int i = 0; i < 4; ++i)
        lastWeek.append(dueOn(70 + i, today.addDays(-3))); // Sunday before, outside a Monday week
    QTest::newRow("last week's deadlines do not count") << lastWeek << 1 << "list";
}

void TestTodoListRules::automaticViewCountsDeadlines() {
    QFETCH(QList<Todo>, visible);
    QFETCH(int, weekStartsOn);
    QFETCH(QString, view);
    QCOMPARE(resolveView(ViewChoice::Auto, visible, now, weekStartsOn), view);
}

void TestTodoListRules::chosenViewsResolveAsThemselves() {
    // Five today would make Auto answer day, yet List stays list. The empty lists below would make
    // Auto answer list, yet Week and Day also keep their own view.
    const QList<Todo> busyDay = deadlines(5, 5);
    QCOMPARE(resolveView(ViewChoice::List, busyDay, now, 1), QStringLiteral("list"));
    QCOMPARE(resolveView(ViewChoice::Week, {}, now, 1), QStringLiteral("week"));
    QCOMPARE(resolveView(ViewChoice::Day, {}, now, 1), QStringLiteral("day"));
}

void TestTodoListRules::layoutSwitchesAtNineHundred() {
    QVERIFY(!isWideLayout(899));
    // Widths can be fractional. Rounding 899.5 would give 900 and switch too early, so the limit
    // has to be compared with the unrounded width; 900 itself is already wide.
    QVERIFY(!isWideLayout(899.5));
    QVERIFY(isWideLayout(900));
    QVERIFY(isWideLayout(1400));
}

// Each row sets flags that could fit more than one panel, or the plain case, and so fixes which
// panel wins. A visible task beats the rest, then a failed load, then loading, then invitations,
// and the all-clear message is what remains.
void TestTodoListRules::bodyShowsTheFirstCaseThatApplies_data() {
    QTest::addColumn<bool>("loading");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasTodos");
    QTest::addColumn<bool>("hasVisible");
    QTest::addColumn<bool>("hasInvitations");
    QTest::addColumn<int>("expected");

    const QString failed = QStringLiteral("Could not reach the server. Check your connection.");
    // An invitation is already there, but the first load still shows the loading panel.
    QTest::newRow("first load") << true << QString() << false << false << true << int(BodyCase::Loading);
    QTest::newRow("reload keeps the list")
        << true << QString() << true << true << false << int(BodyCase::List);
    QTest::newRow("failed first load")
        << false << failed << false << false << true << int(BodyCase::LoadFailed);
    // Loading and error are both set during a new attempt. The failure panel stays up, so it does
    // not flicker back to the loading panel at each retry.
    QTest::newRow("failed first load, tried again")
        << true << failed << false << false << false << int(BodyCase::LoadFailed);
    QTest::newRow("failed poll keeps the list")
        << false << failed << true << true << false << int(BodyCase::List);
    // Tasks are loaded but none is visible, as when a filter hides them. Invitations then take the
    // space.
    QTest::newRow("invitations, nothing visible")
        << false << QString() << true << false << true << int(BodyCase::Invitations);
    QTest::newRow("nothing visible") << false << QString() << true << false << false
                                     << int(BodyCase::AllClear);
    // Differs from the row above only in hasTodos, which makes no difference once nothing is
    // visible and no error or load is pending.
    QTest::newRow("no tasks at all") << false << QString() << false << false << false
                                     << int(BodyCase::AllClear);
    QTest::newRow("tasks with invitations")
        << false << QString() << true << true << true << int(BodyCase::List);
}

void TestTodoListRules::bodyShowsTheFirstCaseThatApplies() {
    QFETCH(bool, loading);
    QFETCH(QString, error);
    QFETCH(bool, hasTodos);
    QFETCH(bool, hasVisible);
    QFETCH(bool, hasInvitations);
    QFETCH(int, expected);
    // The braces fill the argument by position. Most of the values are bools, so swapping two of
    // them would still compile and only change the result.
    QCOMPARE(int(bodyCaseFor({loading, error, hasTodos, hasVisible, hasInvitations})), expected);
}

// The sentences are built here, while the table is filled, and the test itself only compares two
// strings. That lets one table cover functions with different arguments.
void TestTodoListRules::sentencesNameTheOwner_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    const Category mine = group({});
    const Category viewOnly = group({{"access", "read"}, {"owner_name", "Dana"}});
    // Read access without an owner's name, used below to reach the wording each sentence falls
    // back on.
    const Category viewOnlyNoOwner = group({{"access", "read"}});
    const Category editable = group({{"access", "write"}, {"owner_name", "Dana"}});

    QTest::newRow("all clear, no group")
        << allClearMessage(std::nullopt) << "Nothing here. Tap + to add a task.";
    QTest::newRow("all clear, own group") << allClearMessage(mine) << "Nothing here. Tap + to add a task.";
    QTest::newRow("all clear, editable shared group")
        << allClearMessage(editable) << "Nothing here. Tap + to add a task.";
    // The characters U+2068 and U+2069 around a name are Unicode direction isolates. They keep a
    // name written right to left from reordering the words and punctuation around it.
    QTest::newRow("all clear, view-only group")
        << allClearMessage(viewOnly) << "\u2068Dana\u2069 has nothing open in this group.";
    QTest::newRow("all clear, view-only group without owner")
        << allClearMessage(viewOnlyNoOwner) << "The owner has nothing open in this group.";
    QTest::newRow("notice with owner")
        << readOnlyNotice(QStringLiteral("Dana")) << "\u2068Dana\u2069 shared this with you as view-only.";
    QTest::newRow("notice without owner") << readOnlyNotice(std::nullopt) << "Shared with you as view-only.";
    // With no group or an own group the subtitle is the date; a group with an access entry
    // replaces it with who shared it and what the user may do.
    QTest::newRow("header, no group") << wideHeaderSubtitle(std::nullopt, now) << "Wednesday, Mar 5";
    QTest::newRow("header, own group") << wideHeaderSubtitle(mine, now) << "Wednesday, Mar 5";
    QTest::newRow("header, view only")
        << wideHeaderSubtitle(viewOnly, now) << "Shared by \u2068Dana\u2069 · view only";
    QTest::newRow("header, editable")
        << wideHeaderSubtitle(editable, now) << "Shared by \u2068Dana\u2069 · you can edit";
    QTest::newRow("header, no owner")
        << wideHeaderSubtitle(viewOnlyNoOwner, now) << "Shared by someone · view only";
    QTest::newRow("sheet, only you") << groupSharingLine(mine) << "Only you";
    // One person is singular and three are plural, so the count chooses the word as well as the
    // number.
    QTest::newRow("sheet, one person")
        << groupSharingLine(group({{"is_shared", true}, {"share_count", 1}})) << "Shared with 1 person";
    QTest::newRow("sheet, three people")
        << groupSharingLine(group({{"is_shared", true}, {"share_count", 3}})) << "Shared with 3 persons";
    // The group comes from someone else, so the line names the owner and the access instead of a
    // number of people, in the same words as the header.
    QTest::newRow("sheet, shared with me")
        << groupSharingLine(editable) << "Shared by \u2068Dana\u2069 · you can edit";
    QTest::newRow("sheet access, edit") << groupAccessTitle(editable) << "You can add and tick off tasks";
    QTest::newRow("sheet access, view") << groupAccessTitle(viewOnly) << "You can only look at this list";
    QTest::newRow("sheet hint") << groupAccessHint(viewOnly) << "Ask \u2068Dana\u2069 to change your access.";
    QTest::newRow("sheet hint, no owner")
        << groupAccessHint(viewOnlyNoOwner) << "Ask the owner to change your access.";
    QTest::newRow("banner, edit")
        << sharedBannerText(editable)
        << "\u2068Dana\u2069 shared this group with you. You can add and tick off tasks.";
    QTest::newRow("banner, view, no owner")
        << sharedBannerText(viewOnlyNoOwner) << "Someone shared this group with you to view.";
}

void TestTodoListRules::sentencesNameTheOwner() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// One open task today, one completed today, one open yesterday and one open tomorrow. The
// completed one drops out of both open and dueToday, and yesterday's overdue task is open but not
// due today, which leaves 4, 3, 1 and 1.
void TestTodoListRules::countsIgnoreTheFilter() {
    QList<Todo> todos{dueOn(1, today), dueOn(2, today, true), dueOn(3, today.addDays(-1)),
                      dueOn(4, today.addDays(1))};
    const TaskCounts counts = countTasks(todos, today);
    QCOMPARE(counts.total, 4);
    QCOMPARE(counts.open, 3);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.dueToday, 1);
}

// Rows leave out the fields they do not test, so they also pin the defaults: a task without a
// priority gets amber.
void TestTodoListRules::tileFacts_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("dueText");
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QColor>("priorityColor");

    // fromRgba reads the value as alpha, red, green, blue, so the leading FF makes the colour
    // opaque.
    const QColor red = QColor::fromRgba(0xFFF43F5E);
    const QColor amber = QColor::fromRgba(0xFFF59E0B);
    const QColor green = QColor::fromRgba(0xFF10B981);
    const QJsonObject plain{{"id", 1}, {"title", "Plain"}, {"priority", 1}};
    QTest::newRow("only the priority chip") << plain << "" << false << ""
                                            << "" << false << green;
    // The due time arrives with seconds here and without them in the next row; both are shown as
    // hours and minutes. 18:30 is still ahead of the fixed 10:00, so the task is not late.
    QTest::newRow("due later today") << QJsonObject{{"id", 2},
                                                    {"title", "x"},
                                                    {"due_date", "2025-03-05"},
                                                    {"due_time", "18:30:00"},
                                                    {"priority", 3}}
                                     << "Mar 5 · 18:30" << false << ""
                                     << "" << false << red;
    QTest::newRow("due this morning is late")
        << QJsonObject{{"id", 3}, {"title", "x"}, {"due_date", "2025-03-05"}, {"due_time", "09:00"}}
        << "Mar 5 · 09:00 · late" << true << ""
        << "" << false << amber;
    // Without a time the task is late because its whole day has passed. The 90 estimated minutes
    // become 1h 30m.
    QTest::newRow("yesterday without time is late")
        << QJsonObject{{"id", 4}, {"title", "x"}, {"due_date", "2025-03-04"}, {"estimated_minutes", 90}}
        << "Mar 4 · late" << true << "1h 30m"
        << "" << false << amber;
    // The same past date as the row above, but completed: the date stays and the late mark goes.
    QTest::newRow("done yesterday is not late")
        << QJsonObject{{"id", 5}, {"title", "x"}, {"due_date", "2025-03-04"}, {"completed", true}} << "Mar 4"
        << false << ""
        << "" << false << amber;
    // The owner's name appears bare, without the isolates that the sentences add. Priority 7 gives
    // the same green as priority 1.
    QTest::newRow("someone else's, view only")
        << QJsonObject{{"id", 6}, {"title", "x"}, {"access", "read"}, {"owner_name", "Dana"}, {"priority", 7}}
        << "" << false << ""
        << "Dana" << true << green;
    // The owner text doubles as a sharing mark: on the user's own task it reads "Shared" instead
    // of a name.
    QTest::newRow("own, shared") << QJsonObject{{"id", 7}, {"title", "x"}, {"is_shared", true}} << "" << false
                                 << ""
                                 << "Shared" << false << amber;
}

void TestTodoListRules::tileFacts() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, dueText);
    QFETCH(bool, late);
    QFETCH(QString, duration);
    QFETCH(QString, owner);
    QFETCH(bool, readOnly);
    QFETCH(QColor, priorityColor);

    const TileFacts facts = TileFacts::of(Todo::fromJson(json), now);
    QCOMPARE(facts.dueText, dueText);
    QCOMPARE(facts.late, late);
    QCOMPARE(facts.durationText, duration);
    QCOMPARE(facts.ownerText, owner);
    QCOMPARE(facts.readOnly, readOnly);
    QCOMPARE(facts.priorityColor, priorityColor);
    // Only the presence of a label is checked, so its wording can change freely. The two checks
    // below hold for all rows because none of them sets a group or notes.
    QVERIFY(!facts.priorityLabel.isEmpty());
    QVERIFY(facts.groupName.isEmpty());
    QVERIFY(!facts.hasNotes);
}

// A missing, empty or unreadable colour falls back to one teal. The leading hash is optional, as
// two different forms of hex text are accepted.
void TestTodoListRules::groupColourText_data() {
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("missing") << QVariant() << QColor::fromRgba(0xFF14B8A6);
    QTest::newRow("hash and hex") << QVariant("#f43f5e") << QColor::fromRgba(0xFFF43F5E);
    QTest::newRow("no hash") << QVariant("0ea5e9") << QColor::fromRgba(0xFF0EA5E9);
    QTest::newRow("not a number") << QVariant("#teal") << QColor::fromRgba(0xFF14B8A6);
    QTest::newRow("empty") << QVariant("") << QColor::fromRgba(0xFF14B8A6);
}

void TestTodoListRules::groupColourText() {
    QFETCH(QVariant, text);
    QFETCH(QColor, colour);
    // An invalid QVariant stands for a field that is not there and becomes nullopt, while the
    // empty string stays a value. The two are separate rows because they reach the function
    // differently.
    const std::optional<QString> value = text.isValid() ? std::optional(text.toString()) : std::nullopt;
    QCOMPARE(groupColorFromText(value), colour);

    QJsonObject json{{"id", 1}, {"title", "x"}, {"category_name", "Home"}, {"notes", "milk"}};
    // The key is left out rather than set to null, so the first row tests a task whose JSON has no
    // colour at all. The tile must then show the same colour as the direct call above.
    if (value)
        json.insert("category_color", *value);
    const TileFacts facts = TileFacts::of(Todo::fromJson(json), now);
    QCOMPARE(facts.groupName, QStringLiteral("Home"));
    QCOMPARE(facts.groupColor, colour);
    QVERIFY(facts.hasNotes);
}

// A task with files shows a paperclip with their number, and a screen reader hears it.
void TestTodoListRules::filesShowAsAPaperclip_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("spoken");
    // No files add nothing to the spoken text, one file is singular and three are plural.
    QTest::newRow("none") << 0 << "Lease, open";
    QTest::newRow("one") << 1 << "Lease, open, 1 file";
    QTest::newRow("three") << 3 << "Lease, open, 3 files";
}

void TestTodoListRules::filesShowAsAPaperclip() {
    QFETCH(int, files);
    QFETCH(QString, spoken);
    // With zero files the task still carries an attachments entry, as an empty array.
    QJsonArray attachments;
    for (int i = 1; i <= files; ++i)
        attachments.append(QJsonObject{{"id", i}, {"name", QStringLiteral("scan %1.pdf").arg(i)}});
    const TileFacts facts = TileFacts::of(
        Todo::fromJson(QJsonObject{{"id", 1}, {"title", "Lease"}, {"attachments", attachments}}), now);
    QCOMPARE(facts.fileCount, files);
    QCOMPARE(facts.spokenSummary, spoken);
}

void TestTodoListRules::invitationSentenceRuns() {
    const Invitation full = Invitation::fromJson(QJsonObject{{"id", 1},
                                                             {"target_kind", "list"},
                                                             {"target_name", "Groceries"},
                                                             {"access", "write"},
                                                             {"from_name", "Dana"},
                                                             {"from_email", "dana@example.com"}});
    const InvitationSentence sentence = invitationSentence(full);
    // The four parts are joined with nothing between them, so they carry their own spaces: middle
    // has one at each end and ending starts with one. The kind "list" from the JSON is worded as
    // "group".
    QCOMPARE(sentence.sender + sentence.middle + sentence.target + sentence.ending,
             QStringLiteral("%1 shared the group %2 with you. You can add and tick off tasks.")
                 .arg(isolated("Dana"), isolated("Groceries")));
    QCOMPARE(acceptedToast(full), QStringLiteral("\u2068Groceries\u2069 is now in your groups."));

    // No kind, access or sender is given. The sentence then speaks of a group, promises viewing
    // only, and leaves the sender part empty.
    const Invitation bare = Invitation::fromJson(QJsonObject{{"id", 2}, {"target_name", "Report"}});
    const InvitationSentence plain = invitationSentence(bare);
    // QCOMPARE treats a null QString and an empty one as equal, so either passes here.
    QCOMPARE(plain.sender, QString());
    QCOMPARE(plain.middle, QStringLiteral(" shared the group "));
    QCOMPARE(plain.ending, QStringLiteral(" with you. You can view."));
}

// The rows fix how the note is put together: being offline comes first, then the time of the last
// load, then the waiting changes, joined by dots. An error text appears only when neither being
// offline nor waiting changes say more.
void TestTodoListRules::syncNoteSaysHowFreshTheListIs_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QDateTime>("lastLoaded");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasTodos");
    QTest::addColumn<int>("waiting");
    QTest::addColumn<bool>("copyInMemory");
    QTest::addColumn<QString>("note");
    const QDateTime afternoon(today, QTime(14, 5));
    const QString unreachable = QStringLiteral("Could not reach the server. Check your connection.");
    QTest::newRow("fresh") << false << afternoon << QString() << true << 0 << false << QString();
    // The error is set as well, but "Offline" replaces its text, so the same trouble is not told
    // twice.
    QTest::newRow("offline after a load") << true << afternoon << unreachable << true << 0 << false
                                          << QStringLiteral("Offline · updated 14:05");
    // An invalid QDateTime means nothing was ever loaded, and the "updated" part is left out.
    QTest::newRow("offline before any load")
        << true << QDateTime() << unreachable << false << 0 << false << QStringLiteral("Offline");
    QTest::newRow("server fault over old tasks") << false << afternoon << QStringLiteral("Server error.")
                                                 << true << 0 << false << QStringLiteral("Server error.");
    QTest::newRow("server fault, nothing shown: the body says it")
        << false << QDateTime() << QStringLiteral("Server error.") << false << 0 << false << QString();
    QTest::newRow("one change waiting")
        << false << afternoon << QString() << true << 1 << false << QStringLiteral("1 change waiting");
    QTest::newRow("changes waiting offline") << true << afternoon << unreachable << true << 3 << false
                                             << QStringLiteral("Offline · updated 14:05 · 3 changes waiting");
    QTest::newRow("waiting changes say more than a server fault")
        << false << afternoon << QStringLiteral("Server error.") << true << 2 << false
        << QStringLiteral("2 changes waiting");
    // The warning about quitting needs both a copy in memory and at least one waiting change; the
    // next row has the copy but no change and stays silent.
    QTest::newRow("waiting in a copy kept in memory")
        << true << afternoon << unreachable << true << 2 << true
        << QStringLiteral("Offline · updated 14:05 · 2 changes waiting, kept only until brenu quits");
    QTest::newRow("nothing waiting in memory: nothing to lose")
        << false << afternoon << QString() << true << 0 << true << QString();
}

void TestTodoListRules::syncNoteSaysHowFreshTheListIs() {
    QFETCH(bool, offline);
    QFETCH(QDateTime, lastLoaded);
    QFETCH(QString, error);
    QFETCH(bool, hasTodos);
    QFETCH(int, waiting);
    QFETCH(bool, copyInMemory);
    QFETCH(QString, note);
    // Filled by position like the body case above, so the order must follow the members of the
    // argument's type.
    QCOMPARE(syncNote({offline, lastLoaded, error, hasTodos, waiting, copyInMemory}), note);
}

void TestTodoListRules::retriesComeLessOftenUpToAMinute_data() {
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("none") << 0 << 0;
    // The delay starts at two seconds and doubles with each failure: 2000, 4000, and 32000 at the
    // fifth.
    QTest::newRow("first") << 1 << 2000;
    QTest::newRow("second") << 2 << 4000;
    QTest::newRow("fifth") << 5 << 32000;
    // Doubling again would give 64000, so the limit of 60000 applies from the sixth failure on.
    QTest::newRow("sixth") << 6 << 60000;
    // Doubling a hundred times would overflow an int, so this row also checks that the limit holds
    // for large counts.
    QTest::newRow("hundredth") << 100 << 60000;
}

void TestTodoListRules::retriesComeLessOftenUpToAMinute() {
    QFETCH(int, failures);
    QFETCH(int, delayMs);
    QCOMPARE(retryDelayMs(failures), delayMs);
}

// Runs with a QCoreApplication only, since these rules work on data and open no window. A test
// that needs windows or fonts does not belong in this class.
QTEST_GUILESS_MAIN(TestTodoListRules)
#include "tst_todo_list_rules.moc"
