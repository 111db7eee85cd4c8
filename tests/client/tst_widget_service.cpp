// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_widget_bridge.h"
#include "services/desktop/settings_service.h"
#include "services/desktop/widget_service.h"
#include "wait_for.h"

#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

// The widget feed as the widget reads it: every key of every slot, after update.
namespace {

struct FeedItem {
    QString title;
    QString sub;
    int id = -1;
    int priority = 0;
    bool overdue = false;
};

struct FeedPage {
    QString name;
    QList<FeedItem> items;
};

struct Feed {
    // Counts the open tasks, shown or not: eighteen tasks in three groups expect 18 here although
    // the "All" page holds four items.
    int openCount = 0;
    QList<FeedPage> pages;
};

// The rows fill this by position, so the member order is part of how they read: {1, "late",
// std::nullopt, 2, -3} means id 1, no group, priority 2, due three days ago. Reordering or
// inserting members changes the meaning of the existing rows.
struct TaskSpec {
    int id;
    QString title;
    std::optional<int> group = std::nullopt;
    int priority = 2;
    std::optional<int> dueInDays = std::nullopt;
    QString dueTime = QString();
    bool completed = false;
    QString access = QStringLiteral("owner");
    QString groupName = QString(); // "Group N" when empty
};

Todo makeTask(const TaskSpec& wanted) {
    QJsonObject json{{"id", wanted.id},
                     {"title", wanted.title},
                     {"priority", wanted.priority},
                     {"completed", wanted.completed},
                     {"access", wanted.access}};
    // The group's id and name go in together or not at all. The test is on the optional and not on
    // the number, so group 0 still counts as a group and is named "Group 0".
    if (wanted.group) {
        json.insert("category", *wanted.group);
        json.insert("category_name", wanted.groupName.isEmpty()
                                         ? QStringLiteral("Group %1").arg(*wanted.group)
                                         : wanted.groupName);
    }
    // Dates are offsets from the current day, which keeps words such as "Today" and "Overdue"
    // valid whenever the tests run. Without an offset the key is left out, and that makes the task
    // undated.
    if (wanted.dueInDays)
        json.insert("due_date", QDate::currentDate().addDays(*wanted.dueInDays).toString(Qt::ISODate));
    if (!wanted.dueTime.isEmpty())
        json.insert("due_time", wanted.dueTime);
    return Todo::fromJson(json);
}

QList<Todo> makeTasks(const QList<TaskSpec>& specs) {
    QList<Todo> tasks;
    for (const TaskSpec& wanted : specs)
        tasks.append(makeTask(wanted));
    return tasks;
}

// An open task with nothing but a title and a group, shown as the group's name.
FeedItem plain(int id, int group) {
    // The 2 is TaskSpec's default priority, so this matches a task specified with just id, title
    // and group. The overdue flag stays at its default, false.
    return {QStringLiteral("t%1").arg(id), QStringLiteral("Group %1").arg(group), id, 2};
}

// A day from today as the widget spells it, for example "Mar 5".
QString formatDay(int daysFromToday) {
    // The locale is fixed to US English, so the expected month name does not follow the language
    // of the machine running the test.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDate::currentDate().addDays(daysFromToday), QStringLiteral("MMM d"));
}

// A lookup that yields no value turns into the text "<absent>". That differs from the empty string
// expected in a blank slot, so text comparisons can tell a key that was blanked from one that was
// not there.
QVariant read(InMemoryWidgetBridge& bridge, const QString& key) {
    return bridge.values.value(key).value_or(QVariant(QStringLiteral("<absent>")));
}

} // namespace

Q_DECLARE_METATYPE(Feed)

class TestWidgetService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesEveryKeyOfTheFeed_data();
    void writesEveryKeyOfTheFeed();
    void shorterFeedOverwritesLonger();
    void subtitleNamesTheDay_data();
    void subtitleNamesTheDay();
    void refreshRedrawsLastTasksInNewOrder();
    void failuresAreLoggedAndAskForNoRedraw();
};

void TestWidgetService::initTestCase() {
    // Qt Test calls initTestCase before the data functions, so Feed is registered by the time it
    // serves as a column type.
    qRegisterMetaType<Feed>();
}

void TestWidgetService::writesEveryKeyOfTheFeed_data() {
    QTest::addColumn<QList<Todo>>("tasks");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<Feed>("expected");

    // Even without tasks the feed has one page, "All" with no items, so group_count is 1 and not
    // 0.
    QTest::newRow("no tasks") << QList<Todo>() << "urgency" << Feed{0, {{"All", {}}}};

    // Completed tasks are not counted and never shown.
    QTest::newRow("only completed") << makeTasks({{1, "done", 1, 2, {}, {}, true}}) << "urgency"
                                    << Feed{0, {{"All", {}}}};

    {
        QList<TaskSpec> specs;
        // The group cycles 1, 2, 3 with the id, so ids 1, 4, 7, 10, 13 and 16 land in group 1. A
        // page has four item slots, which leaves t13 and t16 off its page.
        for (int id = 1; id <= 18; ++id)
            specs.append({id, QStringLiteral("t%1").arg(id), (id - 1) % 3 + 1});
        const FeedPage all{"All", {plain(1, 1), plain(2, 2), plain(3, 3), plain(4, 1)}};
        const FeedPage one{"Group 1", {plain(1, 1), plain(4, 1), plain(7, 1), plain(10, 1)}};
        const FeedPage two{"Group 2", {plain(2, 2), plain(5, 2), plain(8, 2), plain(11, 2)}};
        const FeedPage three{"Group 3", {plain(3, 3), plain(6, 3), plain(9, 3), plain(12, 3)}};
        QTest::newRow("three groups of six")
            << makeTasks(specs) << "none" << Feed{18, {all, one, two, three}};
    }
    {
        // Twelve groups and some ungrouped tasks: "All" and the first seven groups fill the eight
        // pages, and "Ungrouped" finds no room.
        QList<TaskSpec> specs;
        specs.append({100, "loose", std::nullopt});
        for (int group = 1; group <= 12; ++group)
            specs.append({group, QStringLiteral("t%1").arg(group), group});
        specs.append({101, "loose too", std::nullopt});
        // The count is 14, twelve grouped tasks plus two loose ones, although groups 8 to 12 get
        // no page. "loose too" comes last in the list, so it misses the four slots of "All" as
        // well.
        Feed expected{14,
                      {{"All", {{"loose", "No due date", 100, 2}, plain(1, 1), plain(2, 2), plain(3, 3)}}}};
        for (int group = 1; group <= 7; ++group)
            expected.pages.append({QStringLiteral("Group %1").arg(group), {plain(group, group)}});
        QTest::newRow("more than eight pages") << makeTasks(specs) << "none" << expected;
    }
    {
        // Five tasks for four slots: "e" is counted but appears on neither page. Both pages carry
        // the same items, because "All" and "Ungrouped" draw on the same tasks here.
        const QList<Todo> tasks = makeTasks({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
        const QList<FeedItem> firstFour{{"a", "No due date", 1, 2},
                                        {"b", "No due date", 2, 2},
                                        {"c", "No due date", 3, 2},
                                        {"d", "No due date", 4, 2}};
        QTest::newRow("all ungrouped")
            << tasks << "none" << Feed{5, {{"All", firstFour}, {"Ungrouped", firstFour}}};
    }
    {
        // Shared for viewing only: shown, but without an id to tick.
        const QList<Todo> tasks = makeTasks({{1, "mine"},
                                             {2, "theirs", std::nullopt, 2, {}, {}, false, "read"},
                                             {3, "editable", std::nullopt, 2, {}, {}, false, "write"}});
        // The "read" task still counts towards the three open ones and gets id -1, the value a
        // blank slot has too. The "write" task keeps its id 3, as the owner's task does.
        const QList<FeedItem> items{{"mine", "No due date", 1, 2},
                                    {"theirs", "No due date", -1, 2},
                                    {"editable", "No due date", 3, 2}};
        QTest::newRow("read-only tasks")
            << tasks << "urgency" << Feed{3, {{"All", items}, {"Ungrouped", items}}};
    }

    {
        // Late by its date, not by the words under its title.
        const QList<Todo> tasks = makeTasks(
            {{1, "late", std::nullopt, 2, -3}, {2, "named late", 5, 2, {}, {}, false, "owner", "Overdue"}});
        // Both items carry the same subtitle and differ in the flag alone. The group named
        // "Overdue" gets its page ahead of "Ungrouped", although the ungrouped task is listed
        // first.
        const FeedItem late{"late", "Overdue", 1, 2, true};
        const FeedItem namedLate{"named late", "Overdue", 2, 2, false};
        QTest::newRow("overdue")
            << tasks << "none"
            << Feed{2, {{"All", {late, namedLate}}, {"Overdue", {namedLate}}, {"Ungrouped", {late}}}};
    }

    // A priority 3 task without a date, a priority 1 task due today at 09:00, a priority 2 task due
    // in two days at midnight (no time), a priority 2 task without a date, and a second priority 1
    // task due today at 09:00 (an exact tie of the first one).
    const QList<Todo> mixed = makeTasks({{1, "urgent", std::nullopt, 3},
                                         {2, "today", std::nullopt, 1, 0, "09:00"},
                                         {3, "later", std::nullopt, 2, 2},
                                         {4, "someday", std::nullopt, 2},
                                         {5, "today too", std::nullopt, 1, 0, "09:00"}});
    const QString later = formatDay(2);
    const FeedItem urgent{"urgent", "No due date", 1, 3};
    const FeedItem today{"today", "Today · 09:00", 2, 1};
    const FeedItem laterItem{"later", later, 3, 2};
    const FeedItem someday{"someday", "No due date", 4, 2};
    const FeedItem todayToo{"today too", "Today · 09:00", 5, 1};
    // Priority first; within priority 2 the dated task first; the tie keeps its order.
    QTest::newRow("urgency") << mixed << "urgency"
                             << Feed{5,
                                     {{"All", {urgent, laterItem, someday, today}},
                                      {"Ungrouped", {urgent, laterItem, someday, today}}}};
    // Due moment first; undated tasks last, by priority; the tie keeps its order.
    QTest::newRow("deadline") << mixed << "deadline"
                              << Feed{5,
                                      {{"All", {today, todayToo, laterItem, urgent}},
                                       {"Ungrouped", {today, todayToo, laterItem, urgent}}}};
    QTest::newRow("as listed") << mixed << "none"
                               << Feed{5,
                                       {{"All", {urgent, today, laterItem, someday}},
                                        {"Ungrouped", {urgent, today, laterItem, someday}}}};
    // A text that is no sort reads as urgency.
    QTest::newRow("unknown sort") << mixed << "Deadline"
                                  << Feed{5,
                                          {{"All", {urgent, laterItem, someday, today}},
                                           {"Ungrouped", {urgent, laterItem, someday, today}}}};
}

void TestWidgetService::writesEveryKeyOfTheFeed() {
    QFETCH(QList<Todo>, tasks);
    QFETCH(QString, sort);
    QFETCH(Feed, expected);

    InMemoryWidgetBridge bridge;
    // The sort is stored as raw text before the service exists, so it goes through the reading of
    // the setting. That is how a row can supply text that matches no sort, which a WidgetSort
    // value could not express.
    bridge.values.setValue(QStringLiteral("widget_sort"), sort);
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    test::waitFor(service.update(tasks));

    QVERIFY(!bridge.appGroupId.isEmpty());
    QCOMPARE(read(bridge, "open_count").toInt(), expected.openCount);
    QCOMPARE(read(bridge, "group_count").toInt(), expected.pages.size());
    // The loop covers all slots and not just the filled ones. Past the expected pages it compares
    // against a default FeedPage: empty name, count 0 and blank items.
    for (int i = 0; i < WidgetService::pageSlots; ++i) {
        const FeedPage page = i < expected.pages.size() ? expected.pages[i] : FeedPage{};
        QCOMPARE(read(bridge, QStringLiteral("group_%1_name").arg(i)).toString(), page.name);
        QCOMPARE(read(bridge, QStringLiteral("group_%1_count").arg(i)).toInt(), page.items.size());
        for (int j = 0; j < WidgetService::itemSlots; ++j) {
            // A slot past the page's last item must hold the FeedItem defaults: empty texts, id
            // -1, priority 0 and not overdue.
            const FeedItem item = j < page.items.size() ? page.items[j] : FeedItem{};
            const QString prefix = QStringLiteral("group_%1_item_%2_").arg(i).arg(j);
            QCOMPARE(read(bridge, prefix + "title").toString(), item.title);
            QCOMPARE(read(bridge, prefix + "sub").toString(), item.sub);
            QCOMPARE(read(bridge, prefix + "overdue").toInt(), item.overdue ? 1 : 0);
            QCOMPARE(read(bridge, prefix + "id").toInt(), item.id);
            QCOMPARE(read(bridge, prefix + "priority").toInt(), item.priority);
        }
    }
    // Comparing the whole list also checks the number of requests: one update asks for one redraw,
    // however many keys it writes.
    QCOMPARE(bridge.redrawRequests, QStringList{QStringLiteral("BrenuWidget")});
}

void TestWidgetService::shorterFeedOverwritesLonger() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    QList<TaskSpec> specs;
    // Ids 1 to 40 fall into ten groups of four, more than the pages can hold, so each slot of the
    // feed is filled before the shorter update.
    for (int id = 1; id <= 40; ++id)
        specs.append({id, QStringLiteral("t%1").arg(id), id % 10});
    test::waitFor(service.update(makeTasks(specs)));
    QCOMPARE(read(bridge, "group_count").toInt(), 8);
    // Page 7 holds group 7, whose tasks are t7, t17, t27 and t37, so its item 3 is t37. Group 0,
    // first met at t10, does not come ahead of it; if it did, page 7 would show group 6 and end in
    // t36.
    QCOMPARE(read(bridge, "group_7_item_3_title").toString(), QStringLiteral("t37"));

    test::waitFor(service.update(makeTasks({{7, "last one", 3}})));
    QCOMPARE(read(bridge, "open_count").toInt(), 1);
    QCOMPARE(read(bridge, "group_count").toInt(), 2);
    QCOMPARE(read(bridge, "group_0_item_0_title").toString(), QStringLiteral("last one"));
    // This slot held t2 after the first update. It has to be blanked explicitly, since stored
    // values outlive an update.
    QCOMPARE(read(bridge, "group_0_item_1_title").toString(), QString());
    QCOMPARE(read(bridge, "group_0_item_1_id").toInt(), -1);
    QCOMPARE(read(bridge, "group_1_name").toString(), QStringLiteral("Group 3"));
    // Pages 2 to 7 were full before and have no group now. Item 3 is checked because it is the
    // last slot of a page, the one a loop that stops early would leave behind.
    for (int i = 2; i < 8; ++i) {
        QCOMPARE(read(bridge, QStringLiteral("group_%1_name").arg(i)).toString(), QString());
        QCOMPARE(read(bridge, QStringLiteral("group_%1_count").arg(i)).toInt(), 0);
        QCOMPARE(read(bridge, QStringLiteral("group_%1_item_3_title").arg(i)).toString(), QString());
        QCOMPARE(read(bridge, QStringLiteral("group_%1_item_3_priority").arg(i)).toInt(), 0);
    }
}

void TestWidgetService::subtitleNamesTheDay_data() {
    QTest::addColumn<Todo>("task");
    QTest::addColumn<QString>("subtitle");

    QTest::addColumn<bool>("overdue");

    // The group's name stands in for a missing date. With a date set, the day takes its place, as
    // the rows for yesterday and for nine days ahead show.
    QTest::newRow("undated, no group") << makeTask({1, "x"}) << "No due date" << false;
    QTest::newRow("undated in a group") << makeTask({1, "x", 4}) << "Group 4" << false;
    QTest::newRow("yesterday") << makeTask({1, "x", 4, 2, -1}) << "Overdue" << true;
    QTest::newRow("last year at a time")
        << makeTask({1, "x", std::nullopt, 2, -400, "07:15"}) << "Overdue · 07:15" << true;
    // Lateness goes by the day, so this row expects false even when the test runs after 14:30.
    QTest::newRow("today at 14:30") << makeTask({1, "x", 4, 2, 0, "14:30"}) << "Today · 14:30" << false;
    // The time comes in with seconds and is shown without them: "08:00:00" becomes "08:00".
    QTest::newRow("tomorrow at 08:00")
        << makeTask({1, "x", std::nullopt, 2, 1, "08:00:00"}) << "Tomorrow · 08:00" << false;
    QTest::newRow("later, group not shown") << makeTask({1, "x", 4, 2, 9}) << formatDay(9) << false;
    // A group may be called "Overdue": its undated task is not late for that.
    QTest::newRow("undated in a group named Overdue")
        << makeTask({1, "x", 4, 2, {}, {}, false, "owner", "Overdue"}) << "Overdue" << false;
}

void TestWidgetService::subtitleNamesTheDay() {
    QFETCH(Todo, task);
    QFETCH(QString, subtitle);
    QFETCH(bool, overdue);
    // Both are called on the class with a task alone, so these rows need no bridge, settings or
    // waiting.
    QCOMPARE(WidgetService::_subtitle(task), subtitle);
    QCOMPARE(WidgetService::_isOverdue(task), overdue);
}

void TestWidgetService::refreshRedrawsLastTasksInNewOrder() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);

    // Before any update: the empty feed.
    test::waitFor(service.refresh());
    QCOMPARE(read(bridge, "group_count").toInt(), 1);
    QCOMPARE(read(bridge, "group_0_name").toString(), QStringLiteral("All"));

    // No sort is stored yet, and the feed comes out by urgency: "high" has priority 3 and no date,
    // "low" priority 1 and is due today. The two sorts therefore put them in opposite orders.
    test::waitFor(service.update(makeTasks({{1, "low", std::nullopt, 1, 0}, {2, "high", std::nullopt, 3}})));
    QCOMPARE(read(bridge, "group_0_item_0_title").toString(), QStringLiteral("high"));
    settings.setWidgetSort(WidgetSort::Deadline);
    // The refresh gets no tasks, so the new order can only come from those the service kept from
    // the last update.
    test::waitFor(service.refresh());
    QCOMPARE(read(bridge, "group_0_item_0_title").toString(), QStringLiteral("low"));
    // One redraw each for the first refresh, the update and the second refresh. Changing the
    // setting adds none by itself.
    QCOMPARE(bridge.redrawRequests.size(), 3);
}

void TestWidgetService::failuresAreLoggedAndAskForNoRedraw() {
    InMemoryWidgetBridge bridge;
    SettingsService settings(&bridge.values);
    WidgetService service(&bridge, &settings);
    const QList<Todo> tasks = makeTasks({{1, "a"}});

    bridge.values.failing = true;
    // Expected messages have to be announced before the call that logs them, and Qt Test fails the
    // test if one does not arrive. The failing store is met twice: on reading the sort and on
    // writing the feed.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Could not read setting widget_sort: "));
    QTest::ignoreMessage(QtDebugMsg, "Widget update skipped: store unavailable");
    test::waitFor(service.update(tasks));
    QVERIFY(bridge.redrawRequests.isEmpty());

    // The next good update writes everything again.
    bridge.values.failing = false;
    // Now the store works and the redraw fails, so the title is in place while the list of
    // requests stays empty.
    bridge.failingRedraw = true;
    QTest::ignoreMessage(QtDebugMsg, "Widget update skipped: no widget host");
    test::waitFor(service.update(tasks));
    QCOMPARE(read(bridge, "group_0_item_0_title").toString(), QStringLiteral("a"));
    QVERIFY(bridge.redrawRequests.isEmpty());
}

QTEST_GUILESS_MAIN(TestWidgetService)
#include "tst_widget_service.moc"
