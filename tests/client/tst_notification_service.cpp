// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_notification_scheduler.h"
#include "platform/in_memory_key_value_store.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/settings_service.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The fixed local time at which each Fixture's clock starts. The expected texts and the choice
// between past and future moments below depend on it being 08:00.
const QDateTime now(QDate(2026, 3, 10), QTime(8, 0));

// One reminder of a test task: its number at the service and its moment, given in local time and
// converted to UTC by task().
struct ReminderSpec {
    int id;
    QDateTime at;
};

// A task as the service sends it; an invalid `due` is no due date, an empty `time` no due time.
Todo task(int id, QList<ReminderSpec> reminders = {}, QDate due = {}, const QString& time = {},
          bool completed = false, std::optional<int> estimate = {}) {
    QJsonObject json{{"id", id}, {"title", QStringLiteral("Task %1").arg(id)}, {"completed", completed}};
    if (due.isValid())
        json.insert("due_date", due.toString(Qt::ISODate));
    if (!time.isEmpty())
        json.insert("due_time", time);
    if (estimate)
        json.insert("estimated_minutes", *estimate);
    // The moments are written in UTC, so the code under test has to bring them back to local time;
    // scheduledRequestsCarryMomentAndTask checks that it does.
    QJsonArray list;
    for (const ReminderSpec& reminder : reminders)
        list.append(
            QJsonObject{{"id", reminder.id}, {"remind_at", reminder.at.toUTC().toString(Qt::ISODateWithMs)}});
    json.insert("reminders", list);
    return Todo::fromJson(json);
}

// "id title|body" per pending request, in scheduling order.
QStringList describe(const QList<NotificationRequest>& requests) {
    // Moment, task, account and silence are left out of the text, so tests that depend on them
    // compare those fields separately.
    QStringList out;
    for (const NotificationRequest& request : requests)
        out << QStringLiteral("%1 %2|%3").arg(request.id).arg(request.title, request.body);
    return out;
}

// The order of the members matters: settings points at the store, and the service at the scheduler
// and the settings, so each is built after what it uses and destroyed before it. The service reads
// the time through a lambda that holds `this`, so a test moves time by assigning `clock`, and a
// Fixture must stay where it was built.
struct Fixture {
    InMemoryNotificationScheduler scheduler;
    InMemoryKeyValueStore store;
    SettingsService settings{&store};
    QDateTime clock = now;
    NotificationService service{&scheduler, &settings, [this] { return clock; }};
};

} // namespace

// Drives the service against an in-memory scheduler and reads the outcome from its lists:
// `requests` for what is pending, `shown` for what was posted at once, `cancelled` for the ids
// withdrawn. The expected ids follow one rule: a reminder gets twice its number plus one, a due
// notice twice its task's number, so reminder 10 becomes 21 and task 8 becomes 16. Odd and even
// keep the two kinds apart.
class TestNotificationService : public QObject {
    Q_OBJECT

private slots:
    void syncSchedulesRemindersAndDueNotices_data();
    void syncSchedulesRemindersAndDueNotices();
    void oneMinuteIsOneNotification_data();
    void oneMinuteIsOneNotification();
    void scheduledRequestsCarryMomentAndTask();
    void clearingSparesTheNowNoticeRange();
    void failedClearingSchedulesNothing();
    void oneRefusedRequestDoesNotStopTheRest();
    void nowNoticeTexts_data();
    void nowNoticeTexts();
    void unchangedNowSlicesPostNothingAgain();
    void nowNoticeOffClearsOnce();
    void showTest();
    void failedInitSwitchesEverythingOff();
    void clearAllForgetsEverything();
    void eachAccountKeepsItsOwnReminders();
};

// `count` is the number the service is expected to log, and is given even when it is 0.
void TestNotificationService::syncSchedulesRemindersAndDueNotices_data() {
    QTest::addColumn<QList<Todo>>("tasks");
    QTest::addColumn<QStringList>("scheduled");
    QTest::addColumn<int>("count");

    const QDate tomorrow = now.date().addDays(1);
    // The last reminder is called final whatever its place, so three of them read 1st, 2nd, Final.
    // Reminders 10, 11 and 12 give ids 21, 23 and 25.
    QTest::newRow("three reminders: ordinals, then final")
        << QList<Todo>{task(5, {{10, now.addSecs(3600)}, {11, now.addSecs(7200)}, {12, now.addSecs(9000)}})}
        << QStringList{"21 1st reminder|Task 5", "23 2nd reminder|Task 5", "25 Final reminder|Task 5"} << 3;
    QTest::newRow("one reminder is the final one")
        << QList<Todo>{task(6, {{13, now.addDays(2)}})} << QStringList{"27 Final reminder|Task 6"} << 1;
    QTest::newRow("reminders and a due time: no due notice")
        << QList<Todo>{task(7, {{14, now.addSecs(600)}}, tomorrow, "09:00")}
        << QStringList{"29 Final reminder|Task 7"} << 1;
    // Having reminders at all, even ones that are over, rules out the due notice.
    QTest::newRow("only past reminders: still no due notice")
        << QList<Todo>{task(7, {{14, now.addSecs(-600)}}, tomorrow, "09:00")} << QStringList{} << 0;
    QTest::newRow("due time without reminders: due notice")
        << QList<Todo>{task(8, {}, tomorrow, "09:00")} << QStringList{"16 Task due|Task 8"} << 1;
    QTest::newRow("due date without time: nothing")
        << QList<Todo>{task(9, {}, tomorrow)} << QStringList{} << 0;
    QTest::newRow("completed task: nothing")
        << QList<Todo>{task(10, {{15, now.addSecs(600)}}, tomorrow, "09:00", true)} << QStringList{} << 0;
    // Reminder 16 is a minute past and 17 falls exactly on the current moment; both are dropped,
    // so a moment must be later than now. Reminder 18 is left alone and is therefore final, not
    // third, with id 2 * 18 + 1 = 37. Task 12 was due a minute ago and gives nothing.
    QTest::newRow("past and present moments skipped and not counted")
        << QList<Todo>{task(11, {{16, now.addSecs(-60)}, {17, now}, {18, now.addSecs(1)}}),
                       task(12, {}, now.date(), "07:59")}
        << QStringList{"37 Final reminder|Task 11"} << 1;
    // Task 3 comes first although task 2's reminder is due much sooner: requests follow the list,
    // not the clock.
    QTest::newRow("tasks in list order")
        << QList<Todo>{task(3, {}, tomorrow, "10:00"), task(2, {{1, now.addSecs(60)}})}
        << QStringList{"6 Task due|Task 3", "3 Final reminder|Task 2"} << 2;
}

void TestNotificationService::syncSchedulesRemindersAndDueNotices() {
    QFETCH(QList<Todo>, tasks);
    QFETCH(QStringList, scheduled);
    QFETCH(int, count);

    Fixture f;
    // Announced before the sync because QTest fails a test when an announced message does not
    // arrive. This is how `count` is checked.
    QTest::ignoreMessage(
        QtDebugMsg, qPrintable(QStringLiteral("Reminders scheduled: %1 (exact alarms: true)").arg(count)));
    test::waitFor(f.service.sync(tasks));
    QCOMPARE(describe(f.scheduler.requests), scheduled);
    QVERIFY(f.scheduler.shown.isEmpty());
}

// What falls within one clock minute is expected as a single request that carries the lowest id of
// its group. `taskId` is 0 when the group spans several tasks, as there is no single one to open.
void TestNotificationService::oneMinuteIsOneNotification_data() {
    QTest::addColumn<QList<Todo>>("tasks");
    QTest::addColumn<QStringList>("scheduled");
    QTest::addColumn<int>("taskId"); // of the first request

    const QDate tomorrow = now.date().addDays(1);
    const QDateTime nine(tomorrow, QTime(9, 0));
    QList<Todo> flood;
    // 30 tasks with 50 reminders make 1500, spread over seconds 0 to 49 so that they all stay
    // inside 9:00. The numbers t * 100 + r do not collide because r stays below 100. The first is
    // 100, giving id 201. The body names tasks, not reminders: three of them, then 30 - 3 = 27
    // more.
    for (int t = 1; t <= 30; ++t) {
        QList<ReminderSpec> reminders;
        for (int r = 0; r < 50; ++r)
            reminders.append({t * 100 + r, nine.addSecs(r)});
        flood.append(task(t, reminders));
    }
    QTest::newRow("thirty tasks, fifty reminders each")
        << flood << QStringList{"201 1500 reminders at 9:00|Task 1\nTask 2\nTask 3\n+27 more"} << 0;
    // The same for due notices: task 1 gives id 2, and 5000 - 3 leaves 4997 unnamed.
    QList<Todo> deadlines;
    for (int t = 1; t <= 5000; ++t)
        deadlines.append(task(t, {}, tomorrow, "09:00"));
    QTest::newRow("five thousand tasks due at once")
        << deadlines << QStringList{"2 5000 tasks due at 9:00|Task 1\nTask 2\nTask 3\n+4997 more"} << 0;
    // Thirty seconds apart is still the same minute. Both reminders belong to task 4, so the
    // merged notification keeps that task and names it once.
    QTest::newRow("one task's reminders open it") << QList<Todo>{task(4, {{7, nine}, {8, nine.addSecs(30)}})}
                                                  << QStringList{"15 2 reminders at 9:00|Task 4"} << 4;
    // A deadline merged with a reminder is counted as a reminder in the title. Alone they would
    // have ids 15 and 10, and the merged one carries 10.
    QTest::newRow("reminders and a deadline share the minute")
        << QList<Todo>{task(4, {{7, nine}}), task(5, {}, tomorrow, "09:00")}
        << QStringList{"10 2 reminders at 9:00|Task 4\nTask 5"} << 0;
    // 9:00 and 9:01 are two groups, so each request keeps its ordinary title and its own task.
    QTest::newRow("a minute apart stay apart")
        << QList<Todo>{task(4, {{7, nine}}), task(5, {{8, nine.addSecs(60)}})}
        << QStringList{"15 Final reminder|Task 4", "17 Final reminder|Task 5"} << 4;
}

void TestNotificationService::oneMinuteIsOneNotification() {
    QFETCH(QList<Todo>, tasks);
    QFETCH(QStringList, scheduled);
    QFETCH(int, taskId);

    Fixture f;
    test::waitFor(f.service.sync(tasks));
    QCOMPARE(describe(f.scheduler.requests), scheduled);
    // Safe to read the first request here, since the comparison above has already returned if the
    // list was not as expected.
    QCOMPARE(f.scheduler.requests.first().taskId, taskId);
    QCOMPARE(f.scheduler.requests.first().moment.time().minute(), 0);
}

void TestNotificationService::scheduledRequestsCarryMomentAndTask() {
    Fixture f;
    const QDateTime remindAt = now.addSecs(3600);
    test::waitFor(f.service.sync({task(4, {{9, remindAt}})}));
    QCOMPARE(f.scheduler.requests.size(), 1);
    const NotificationRequest& request = f.scheduler.requests.first();
    QCOMPARE(request.moment, remindAt);
    // Checked on its own because QDateTime compares instants: a moment still in UTC would pass the
    // comparison above.
    QCOMPARE(request.moment.timeSpec(), Qt::LocalTime);
    QCOMPARE(request.taskId, 4);
    QVERIFY(!request.silent);
}

// A sync withdraws the pending requests it finds before it schedules anew, but the ids of the now
// notice are handled separately and must survive it.
void TestNotificationService::clearingSparesTheNowNoticeRange() {
    Fixture f;
    // The first run of the process clears the now-notice range once (the notice is off).
    test::waitFor(f.service.sync({}));
    const int first = NotificationService::nowNoticeFirstId;
    // The ids sit on both sides of each edge. Only `first` and `first + 23` are expected to
    // remain, so the spared range ends just before `first + 24`; the test notification's id is
    // cleared like an ordinary one.
    for (int id : {7, 2 * 500 + 1, first - 1, first, first + 23, first + 24, NotificationService::testId})
        f.scheduler.requests.append({id, now.addDays(1), "left", "over", false, 0, QString()});
    // Forgets the withdrawals of the first sync, which did touch the now notice range, so that the
    // last check sees the second sync alone.
    f.scheduler.cancelled.clear();

    test::waitFor(f.service.sync({task(8, {}, now.date().addDays(1), "09:00")}));
    QCOMPARE(describe(f.scheduler.requests),
             (QStringList{QStringLiteral("%1 left|over").arg(first),
                          QStringLiteral("%1 left|over").arg(first + 23), "16 Task due|Task 8"}));
    QVERIFY(!f.scheduler.cancelled.contains(first));
}

// When the old requests cannot be removed, the sync stops and the pending list stays as it was.
// Scheduling regardless would put the new reminders beside outdated ones.
void TestNotificationService::failedClearingSchedulesNothing() {
    Fixture f;
    f.scheduler.requests.append({16, now.addDays(1), "Task due", "Old", false, 8, QString()});
    // First the pending list cannot be read at all, so no request is reached to be cancelled.
    f.scheduler.failPending = true;
    QTest::ignoreMessage(QtDebugMsg, "Could not clear reminders: pending list unreadable");
    test::waitFor(f.service.sync({task(5, {{10, now.addSecs(60)}})}));
    QCOMPARE(describe(f.scheduler.requests), QStringList{"16 Task due|Old"});

    // Now the list can be read and the cancelling itself fails, on id 16, the request added above.
    f.scheduler.failPending = false;
    f.scheduler.failCancel = true;
    QTest::ignoreMessage(QtDebugMsg, "Could not clear reminders: cannot cancel 16");
    test::waitFor(f.service.sync({task(5, {{10, now.addSecs(60)}})}));
    QCOMPARE(describe(f.scheduler.requests), QStringList{"16 Task due|Old"});
}

void TestNotificationService::oneRefusedRequestDoesNotStopTheRest() {
    Fixture f;
    // Id 21 is reminder 10 of task 5. Its refusal is logged, the other two requests still go
    // through, and the logged total counts only those.
    f.scheduler.failingIds = {21};
    QTest::ignoreMessage(QtDebugMsg, "Could not schedule reminder for \"Task 5\": refused id 21");
    QTest::ignoreMessage(QtDebugMsg, "Reminders scheduled: 2 (exact alarms: true)");
    test::waitFor(f.service.sync(
        {task(5, {{10, now.addSecs(60)}, {11, now.addSecs(120)}}), task(6, {}, now.date(), "20:00")}));
    QCOMPARE(describe(f.scheduler.requests), (QStringList{"23 Final reminder|Task 5", "12 Task due|Task 6"}));
}

// A task is under way from its due time minus its estimate until its due time, and the clock
// stands at 08:00.
void TestNotificationService::nowNoticeTexts_data() {
    QTest::addColumn<QList<Todo>>("tasks");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");

    const QDate today = now.date();
    // The windows are 07:05 to 09:05, 07:00 to 10:00 and 07:00 to 11:00, so all three are open.
    // The task due first gives the title, the others are only counted.
    QTest::newRow("due time with two more running")
        << QList<Todo>{task(1, {}, today, "09:05", false, 120), task(2, {}, today, "10:00", false, 180),
                       task(3, {}, today, "11:00", false, 240)}
        << "Now: Task 1" << QStringLiteral("Due 09:05  ·  +2 more");
    // Sixty minutes before 08:30 is 07:30, so the window is open and there is nobody else to
    // count.
    QTest::newRow("due time alone") << QList<Todo>{task(4, {}, today, "08:30", false, 60)} << "Now: Task 4"
                                    << "Due 08:30";
    // Without a due time the window ends at five; its ten hours are open at eight.
    QTest::newRow("no due time: due today")
        << QList<Todo>{task(5, {}, today, {}, false, 600)} << "Now: Task 5"
        << "Due today";
}

void TestNotificationService::nowNoticeTexts() {
    QFETCH(QList<Todo>, tasks);
    QFETCH(QString, title);
    QFETCH(QString, body);

    Fixture f;
    // Turns the now notice on, and has to come before the sync that reads the setting.
    f.store.setValue("now_notification", true);
    test::waitFor(f.service.sync(tasks));
    // The notice is posted at once, not scheduled, under the first id of its range, and is silent
    // where a reminder is not.
    QCOMPARE(f.scheduler.shown.size(), 1);
    const NotificationRequest& notice = f.scheduler.shown.first();
    QCOMPARE(notice.id, NotificationService::nowNoticeFirstId);
    QCOMPARE(notice.title, title);
    QCOMPARE(notice.body, body);
    QVERIFY(notice.silent);
}

void TestNotificationService::unchangedNowSlicesPostNothingAgain() {
    Fixture f;
    const QDate today = now.date();
    // Two slices ahead: 09:00-10:00 led by task 1, then 10:00-11:00 by task 2, scheduled for 10:00.
    const QList<Todo> tasks{task(1, {}, today, "10:00", false, 60), task(2, {}, today, "11:00", false, 60)};
    test::waitFor(f.service.syncNow(tasks, true));
    // Neither window is open at 08:00, yet the first slice is shown straight away. The second
    // takes the next id and waits until 10:00, when the first one ends.
    QCOMPARE(
        describe(f.scheduler.shown),
        QStringList{QStringLiteral("%1 Now: Task 1|Due 10:00").arg(NotificationService::nowNoticeFirstId)});
    QCOMPARE(describe(f.scheduler.requests),
             QStringList{
                 QStringLiteral("%1 Now: Task 2|Due 11:00").arg(NotificationService::nowNoticeFirstId + 1)});
    QCOMPARE(f.scheduler.requests.first().moment, QDateTime(today, QTime(10, 0)));
    // The whole range is cancelled before posting, even on the first call when none of it is in
    // use.
    QCOMPARE(f.scheduler.cancelled.size(), NotificationService::nowNoticeCount);

    // Half an hour later the slices are the same: nothing is cancelled or posted.
    f.scheduler.cancelled.clear();
    // The clock reads 08:30, still ahead of both windows. With the same slices as before, the
    // service must recognise that there is nothing to do.
    f.clock = now.addSecs(1800);
    test::waitFor(f.service.syncNow(tasks, true));
    QCOMPARE(f.scheduler.shown.size(), 1);
    QCOMPARE(f.scheduler.requests.size(), 1);
    QVERIFY(f.scheduler.cancelled.isEmpty());

    // A changed list changes the slices: the range is cleared and posted again.
    test::waitFor(f.service.syncNow({tasks.first()}, true));
    // `shown` holds the earlier post and the new one. The pending notice for 10:00 is gone because
    // task 2 is no longer in the list.
    QCOMPARE(f.scheduler.shown.size(), 2);
    QVERIFY(f.scheduler.requests.isEmpty());
}

// The service remembers what it last posted in nowKey() and acts only when that changes, so
// repeating a call cancels nothing more.
void TestNotificationService::nowNoticeOffClearsOnce() {
    Fixture f;
    test::waitFor(f.service.syncNow({}, false));
    // The first call clears the range although this service has posted nothing yet.
    QCOMPARE(f.scheduler.cancelled.size(), NotificationService::nowNoticeCount);
    QCOMPARE(f.service.nowKey(), QStringLiteral("off"));
    test::waitFor(f.service.syncNow({}, false));
    QCOMPARE(f.scheduler.cancelled.size(), NotificationService::nowNoticeCount);

    test::waitFor(f.service.syncNow({}, true));
    QCOMPARE(f.service.nowKey(), QStringLiteral("empty"));
    // From "off" to "empty" is a change of state, so the range is cleared a second time even
    // though neither state shows a notice.
    QCOMPARE(f.scheduler.cancelled.size(), 2 * NotificationService::nowNoticeCount);
    test::waitFor(f.service.syncNow({}, true));
    QCOMPARE(f.scheduler.cancelled.size(), 2 * NotificationService::nowNoticeCount);
}

void TestNotificationService::showTest() {
    Fixture f;
    QVERIFY(test::waitFor(f.service.showTest()));
    // The id is the largest signed 32-bit integer, and the notice goes to `shown`, not to the
    // pending list.
    QCOMPARE(describe(f.scheduler.shown),
             QStringList{"2147483647 Reminders are on|This is what a task reminder looks like."});

    // A refusal must come back as false with a line in the log, not as an exception to the caller.
    f.scheduler.failingIds = {NotificationService::testId};
    QTest::ignoreMessage(QtDebugMsg, "Test notification failed: refused id 2147483647");
    QVERIFY(!test::waitFor(f.service.showTest()));
}

void TestNotificationService::failedInitSwitchesEverythingOff() {
    Fixture f;
    f.scheduler.failInitialize = true;
    QTest::ignoreMessage(QtDebugMsg, "Notifications unavailable: scheduler unavailable");
    // No separate start is needed: the first use initialises the scheduler, and its failure
    // reaches the caller as false.
    QVERIFY(!test::waitFor(f.service.showTest()));
    QVERIFY(!f.service.available());

    // Never tried again in this process, even once the scheduler would work.
    f.scheduler.failInitialize = false;
    test::waitFor(f.service.sync({task(8, {}, now.date(), "20:00")}));
    test::waitFor(f.service.requestPermissions());
    QVERIFY(!test::waitFor(f.service.showTest()));
    // Three more calls came after the failure, and the count still stands at one.
    QCOMPARE(f.scheduler.initializeCalls, 1);
    QVERIFY(f.scheduler.requests.isEmpty());
    QVERIFY(f.scheduler.shown.isEmpty());
}

void TestNotificationService::clearAllForgetsEverything() {
    Fixture f;
    f.store.setValue("now_notification", true);
    // One task for each kind of output: task 5 leaves a pending reminder, and task 1, under way
    // from 07:00 to 09:00, gives a now notice.
    const QList<Todo> tasks{task(5, {{10, now.addSecs(60)}}), task(1, {}, now.date(), "09:00", false, 120)};
    test::waitFor(f.service.sync(tasks));
    QVERIFY(!f.scheduler.requests.isEmpty());
    test::waitFor(f.service.clearAll());
    QVERIFY(f.scheduler.requests.isEmpty());
    QVERIFY(f.scheduler.shown.isEmpty());
    // The next account's first sync posts its now notice afresh.
    test::waitFor(f.service.sync(tasks));
    // The list is the same as before clearing. If the remembered state had survived clearAll, the
    // sync would take the notice for unchanged and post nothing.
    QCOMPARE(f.scheduler.shown.size(), 1);
}

// Two accounts whose services number their tasks alike: each sync replaces only its own account's
// reminders, those kept before reminders named an account go with the first sync, the
// notifications name their account, only the shown account has the now notice, and clearing an
// account leaves the other's.
void TestNotificationService::eachAccountKeepsItsOwnReminders() {
    Fixture f;
    f.store.setValue("now_notification", true);
    // Its account is empty, as in requests kept before accounts were named. It must be missing
    // from the first pending list below.
    f.scheduler.requests.append({99, now.addDays(1), "Task due", "From before", false, 9, QString()});
    // Task 3 is under way now (due 09:30, two hours of work): a now notice, for the shown account.
    const Todo underWay = task(3, {}, now.date(), "09:30", false, 120);
    // Both accounts have a task 1 with reminder 5, so both get id 11, and only the account tells
    // the two requests apart.
    const QList<Todo> first{task(1, {{5, now.addSecs(3600)}}), task(2, {}, now.date().addDays(1), "09:00")};
    const QList<Todo> second{task(1, {{5, now.addSecs(3600)}}), underWay};
    test::waitFor(f.service.sync(first, {QStringLiteral("a 1"), QStringLiteral("ana@example.com"), true}));
    test::waitFor(f.service.sync(second, {QStringLiteral("b 1"), QStringLiteral("ben@example.com"), false}));

    // Puts the account first and leaves out the now notice, which is checked through `shown`.
    // Sorting makes the result independent of scheduling order; it sorts as text, so id 11 comes
    // before id 4.
    const auto pending = [&f] {
        QStringList out;
        for (const NotificationRequest& request : f.scheduler.requests) {
            if (!NotificationService::isNowNoticeId(request.id))
                out << QStringLiteral("%1 %2 %3|%4")
                           .arg(request.account)
                           .arg(request.id)
                           .arg(request.title, request.body);
        }
        out.sort();
        return out;
    };
    QCOMPARE(pending(), (QStringList{"a 1 11 Final reminder · ana@example.com|Task 1",
                                     "a 1 4 Task due · ana@example.com|Task 2",
                                     "b 1 11 Final reminder · ben@example.com|Task 1",
                                     "b 1 6 Task due · ben@example.com|Task 3"}));
    // Ana's account is the shown one but has nothing under way, while Ben's has task 3 under way
    // but is not shown, so neither gets a notice.
    QVERIFY(f.scheduler.shown.isEmpty());

    // Ana's task 1 is done and task 3 is hers now: her reminder goes, Ben's with the same number
    // stays, and the now notice is hers.
    test::waitFor(f.service.sync({task(2, {}, now.date().addDays(1), "09:00"), underWay},
                                 {QStringLiteral("a 1"), QString(), true}));
    // This sync gave an empty name for Ana's account, so her titles lose the part after the dot.
    // Ben's requests keep the titles from his own sync.
    QCOMPARE(pending(), (QStringList{"a 1 4 Task due|Task 2", "a 1 6 Task due|Task 3",
                                     "b 1 11 Final reminder · ben@example.com|Task 1",
                                     "b 1 6 Task due · ben@example.com|Task 3"}));
    QCOMPARE(f.scheduler.shown.size(), 1);
    QCOMPARE(f.scheduler.shown.first().title, QStringLiteral("Now: Task 3"));

    // Takes the account's key, not its name, and must remove both of Ana's requests without
    // touching Ben's, whose id 6 equals one of hers.
    test::waitFor(f.service.clearAccount(QStringLiteral("a 1")));
    QCOMPARE(pending(), (QStringList{"b 1 11 Final reminder · ben@example.com|Task 1",
                                     "b 1 6 Task due · ben@example.com|Task 3"}));
}

QTEST_GUILESS_MAIN(TestNotificationService)
#include "tst_notification_service.moc"
