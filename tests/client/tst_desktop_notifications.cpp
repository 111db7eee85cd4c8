// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's own reminder scheduler for real: the pending file, the brenu-agent process and a
// notification server on the test's private session bus.

#include "platform/app_activation.h"
#include "platform/desktop_notification_scheduler.h"
#include "platform/notification_batches.h"
#include "platform/pending_reminder_file.h"
#include "platform/reminder_agent.h"
#include "platform/reminder_agent_launcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// Stands in for the desktop's notification server and records every Notify call.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The parts of a Notify call that the tests look at. The id is the one handed back to the
    // caller, needed later to send a click for that same notification.
    struct Call {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        QDateTime receivedAt;
        uint id;
    };
    QList<Call> calls;
    QList<uint> closed;
    // Decides whether GetCapabilities offers "body-markup". It is off by default, so the other
    // tests run against a server that shows bodies as plain text.
    bool rendersMarkup = false;

    // Gives "summary|body" for each call in order of arrival, so one comparison checks the
    // content, the order and the number of notifications.
    QStringList summaries() const {
        QStringList out;
        for (const Call& call : calls)
            out << call.summary + u'|' + call.body;
        return out;
    }

public slots:
    // The types and order of these parameters form the D-Bus signature of the method. They have to
    // match the desktop notification interface, or calls from the agent would not find this slot.
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(timeout);
        // Ids start at 100 and are never 0. Clearing calls starts the numbering again, so an id is
        // unique only among the calls still held: both clicks in the click test use 100 if nothing
        // else arrives.
        const uint id = uint(calls.size()) + 100;
        calls.append({appName, summary, body, actions, hints, QDateTime::currentDateTimeUtc(), id});
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() {
        QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
        if (rendersMarkup)
            capabilities.append(QStringLiteral("body-markup"));
        return capabilities;
    }

signals:
    // The object is exported with its signals, so emitting this from a test sends it over the bus
    // as if the user had clicked.
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Stands in for a running app that is asked to open a task.
class FakeApp : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.brenu.Brenu")
public:
    // Two lists, one for each way to open a task, so a test can see that a click took the right
    // one and left the other alone.
    QList<int> opened;
    QStringList openedOfAccounts;
public slots:
    void OpenTask(int id) { opened.append(id); }
    void OpenAccountTask(const QString& account, int id) {
        openedOfAccounts.append(account + QLatin1Char(' ') + QString::number(id));
    }
};

const QString agentPath = QStringLiteral(BRENU_AGENT_PATH);

// The app's part, run in a child process that ends right after scheduling: the reminder must
// arrive with no app running. Arguments: id, seconds ahead, title, body, task id.
int scheduleAndQuit(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // args[0] is the program and args[1] is "--schedule", so the id is args[2] and the task id
    // args[6]. main calls this only with exactly seven arguments, which keeps these indexes in
    // range.
    const QStringList args = app.arguments();
    // The default file path comes from the environment inherited from the test process, so this
    // child, the agent and the test all work on the same file.
    DesktopNotificationScheduler scheduler{PendingReminderFile(), ReminderAgentLauncher(agentPath)};
    try {
        scheduler.initialize();
        scheduler.schedule({args[2].toInt(), QDateTime::currentDateTime().addSecs(args[3].toInt()), args[4],
                            args[5], false, args[6].toInt(), QString()});
    } catch (const NotificationSchedulerException& error) {
        // The parent sees the failure as exit code 1, which scheduleFromChild checks.
        qWarning() << error.what();
        return 1;
    }
    return 0;
}

} // namespace

// The cases build on each other and run in the order they are declared. The first one starts the
// agent, and the cases that only write to the pending file, like the missed moment and the burst,
// need it running. They also share m_server, so each case that counts calls after the first clears
// the list at its start.
class TestDesktopNotifications : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deliversWithTheAppClosed();
    void cancelledRequestNeverArrives();
    void missedMomentIsDeliveredOnceOnTheNextLook();
    void clickOpensTheTaskInTheRunningApp();
    void burstIsCappedAndSummarised();
    void bodiesReadLiterally_data();
    void bodiesReadLiterally();
    void secondAgentExits();
    void damagedFileFailsInsteadOfLosingReminders();
    void groupedChangesLandTogetherOnTheFileAsItIsThen();
    void updateThatChangesNothingSkipsTheLock();
    void autostartEntryComesAndGoes();

private:
    void stopAgent();
    void scheduleFromChild(int id, int secondsAhead, const QString& title, const QString& body, int taskId);

    QTemporaryDir m_home;
    FakeNotificationServer m_server;
    FakeApp m_app;
    QDBusConnection m_bus = QDBusConnection::sessionBus();
};

void TestDesktopNotifications::initTestCase() {
    // A skip here skips every test function of the class.
    if (!m_bus.isConnected())
        QSKIP("No D-Bus session bus: run under dbus-run-session (scripts/test does)");
    QVERIFY(QFileInfo(agentPath).isExecutable());
    // The other tests of a run share this session bus, and an app one of them started may have left
    // its agent behind, watching that test's folders: this test's requests need an agent of its own.
    stopAgent();
    // stopAgent only sends the signal, so the test has to wait until the old agent has left the
    // bus. Otherwise the launcher would find it and start no new one.
    QTRY_VERIFY_WITH_TIMEOUT(!ReminderAgentLauncher().isRunning(), 10000);
    // Every path the app and the agent share goes to this test's own folder.
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    // Processes take their environment when they start, so both variables must be set before the
    // first child or agent is launched.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    // The object is exported before the name is claimed, so whoever finds the service also finds
    // the object behind it.
    QVERIFY(m_bus.registerObject(DesktopNotifications::path, &m_server,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    // Fails when another notification server already owns the name, as on a normal desktop
    // session. That is why the test wants a private bus.
    QVERIFY(m_bus.registerService(DesktopNotifications::service));
}

void TestDesktopNotifications::cleanupTestCase() {
    // This runs even when initTestCase skipped for want of a bus, and then there is no agent to
    // look up.
    if (m_bus.isConnected())
        stopAgent();
}

void TestDesktopNotifications::stopAgent() {
    // Asks the bus which process owns the agent's name, so an agent started by another test is
    // found too. Without an owner the reply is an error and its value is 0.
    const uint pid = m_bus.interface()->servicePid(ReminderAgentLauncher::serviceName).value();
    // The check matters: kill with pid 0 would signal the whole process group, this test included.
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
}

void TestDesktopNotifications::scheduleFromChild(int id, int secondsAhead, const QString& title,
                                                 const QString& body, int taskId) {
    QProcess child;
    // Starts this same test program again. With the program name these are the seven arguments by
    // which main chooses scheduleAndQuit over the tests.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--schedule"), QString::number(id), QString::number(secondsAhead), title,
                 body, QString::number(taskId)});
    // A failed check returns only from this helper. It marks the test as failed, but the caller
    // goes on.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void TestDesktopNotifications::deliversWithTheAppClosed() {
    // Taken before the child starts, so the child's two seconds are counted from a later moment
    // than this.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Returns only after the child has ended, so from here on nothing but the agent can deliver
    // the reminder.
    scheduleFromChild(21, 2, QStringLiteral("Final reminder"), QStringLiteral("Water the plants"), 5);
    // The app started the agent and is gone; the reminder is in the file until its moment.
    QTRY_VERIFY_WITH_TIMEOUT(ReminderAgentLauncher().isRunning(), 15000);
    QCOMPARE(PendingReminderFile().read().size(), 1);
    QVERIFY(m_server.calls.isEmpty());

    // The waiting macro keeps the event loop running, which is needed here: the agent's Notify
    // call is handled by m_server in this very process.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.calls.size(), 1, 30000);
    const FakeNotificationServer::Call& call = m_server.calls.first();
    QCOMPARE(call.summary, QStringLiteral("Final reminder"));
    QCOMPARE(call.body, QStringLiteral("Water the plants"));
    QCOMPARE(call.appName, QStringLiteral("brenu"));
    QVERIFY(call.actions.contains(DesktopNotifications::defaultAction));
    QCOMPARE(call.hints.value("desktop-entry").toString(), QStringLiteral("brenu"));
    QVERIFY(!call.hints.contains("suppress-sound"));
    // At least 2000 ms are expected, and 1900 leaves a little room for rounding and clock
    // differences. A reminder delivered at once would fail here.
    QVERIFY(before.msecsTo(call.receivedAt) >= 1900);
    QTRY_VERIFY_WITH_TIMEOUT(PendingReminderFile().read().isEmpty(), 10000);
}

void TestDesktopNotifications::cancelledRequestNeverArrives() {
    m_server.calls.clear();
    DesktopNotificationScheduler scheduler{PendingReminderFile(), ReminderAgentLauncher(agentPath)};
    scheduler.initialize();
    scheduler.schedule(
        {23, QDateTime::currentDateTime().addSecs(2), "2nd reminder", "Cancelled", false, 5, QString()});
    scheduler.schedule(
        {25, QDateTime::currentDateTime().addSecs(3), "Final reminder", "Kept", true, 5, QString()});
    // Must come before request 23's moment, two seconds after it was scheduled.
    scheduler.cancel(23);
    // The kept one comes a second after the cancelled one's moment.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.summaries(), QStringList{"Final reminder|Kept"}, 30000);
    // Request 25 was scheduled with its fifth field true, which reaches the server as this hint.
    // With false, as in the first case, the hint is absent.
    QCOMPARE(m_server.calls.first().hints.value("suppress-sound").toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(scheduler.pending().isEmpty(), 10000);
}

void TestDesktopNotifications::missedMomentIsDeliveredOnceOnTheNextLook() {
    m_server.calls.clear();
    // As after a suspend: the moment passed while nobody looked.
    PendingReminderFile().update([](QList<NotificationRequest>& requests) {
        requests.append({31, QDateTime::currentDateTime().addSecs(-300), "Final reminder", "Missed", false, 7,
                         QString()});
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_server.summaries(), QStringList{"Final reminder|Missed"}, 70000);
    // A later request shows that the missed one was not delivered a second time meanwhile.
    PendingReminderFile().update([](QList<NotificationRequest>& requests) {
        requests.append(
            {33, QDateTime::currentDateTime().addSecs(1), "Task due", "Later", false, 8, QString()});
    });
    // Compares the whole list: a second delivery of "Missed" would add an entry and keep it from
    // ever matching.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.summaries(), (QStringList{"Final reminder|Missed", "Task due|Later"}),
                              70000);
}

void TestDesktopNotifications::clickOpensTheTaskInTheRunningApp() {
    m_server.calls.clear();
    QVERIFY(
        m_bus.registerObject(QStringLiteral("/app/brenu/Brenu"), &m_app, QDBusConnection::ExportAllSlots));
    // The app's name is claimed only for this test and given up at its end, so the other cases run
    // with no app on the bus.
    QVERIFY(m_bus.registerService(AppActivation::serviceName));
    PendingReminderFile().update([](QList<NotificationRequest>& requests) {
        requests.append(
            {41, QDateTime::currentDateTime(), "Final reminder", "Click me", false, 12, QString()});
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_server.calls.size(), 1, 30000);
    emit m_server.ActionInvoked(m_server.calls.first().id, DesktopNotifications::defaultAction);
    // 12 is the task id of the request, not its own id 41. The agent has to lead from the
    // notification id back to the task.
    QTRY_COMPARE_WITH_TIMEOUT(m_app.opened, QList<int>{12}, 10000);

    // A reminder of one of several accounts names its account: the app shows that one's task 12,
    // never the shown account's task of the same number.
    m_server.calls.clear();
    PendingReminderFile().update([](QList<NotificationRequest>& requests) {
        requests.append({43, QDateTime::currentDateTime(), "Task due · ben@example.com", "Ben's", false, 12,
                         QStringLiteral("https://todo.example.org/api 7")});
    });
    QTRY_COMPARE_WITH_TIMEOUT(m_server.calls.size(), 1, 30000);
    emit m_server.ActionInvoked(m_server.calls.first().id, DesktopNotifications::defaultAction);
    QTRY_COMPARE_WITH_TIMEOUT(m_app.openedOfAccounts, QStringList{"https://todo.example.org/api 7 12"},
                              10000);
    // Still just the first click: the reminder with an account must not also go through OpenTask.
    QCOMPARE(m_app.opened, QList<int>{12});
    m_bus.unregisterService(AppActivation::serviceName);
}

void TestDesktopNotifications::burstIsCappedAndSummarised() {
    m_server.calls.clear();
    // A dozen moments that passed while the machine slept, all found on one look.
    PendingReminderFile().update([](QList<NotificationRequest>& requests) {
        // The moments lie one second apart, with "Task 0" the oldest, so the order of delivery is
        // defined. The ids are 101, 103 and so on up to 123.
        for (int i = 0; i < 12; ++i)
            requests.append({101 + 2 * i, QDateTime::currentDateTime().addSecs(-600 + i), "Task due",
                             QStringLiteral("Task %1").arg(i), false, 50 + i, QString()});
    });
    // The file must empty completely, so requests that are only summarised leave it as well.
    QTRY_VERIFY_WITH_TIMEOUT(PendingReminderFile().read().isEmpty(), 70000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_server.calls.isEmpty() &&
                                 m_server.calls.last().summary.endsWith(QStringLiteral(" more reminders")),
                             10000);
    // Earlier cases of this run may have used some of the minute already.
    QVERIFY(m_server.calls.size() <= notificationsPerMinute);
    // The last call is the summary, all others are single reminders. How many there are depends on
    // what the earlier cases used up, so the expected texts are worked out from this number.
    const qsizetype alone = m_server.calls.size() - 1;
    QCOMPARE(m_server.calls.last().summary, QStringLiteral("%1 more reminders").arg(12 - alone));
    for (qsizetype i = 0; i < alone; ++i)
        QCOMPARE(m_server.calls[i].body, QStringLiteral("Task %1").arg(i)); // the oldest first
    // The summary names the next three tasks and counts the rest, 12 - 3 - alone. With 4 delivered
    // alone it is titled "8 more reminders", lists Task 4, Task 5 and Task 6 and ends in "+5
    // more".
    QCOMPARE(m_server.calls.last().body, QStringLiteral("Task %1\nTask %2\nTask %3\n+%4 more")
                                             .arg(alone)
                                             .arg(alone + 1)
                                             .arg(alone + 2)
                                             .arg(9 - alone));
}

void TestDesktopNotifications::bodiesReadLiterally_data() {
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    // Holds each of the characters the first row expects to be escaped: angle brackets, double
    // quotes and the ampersand.
    const QString hostile = QStringLiteral(
        "<img src=\"http://127.0.0.1:9/seen\"> <a href=\"brenu://toggle?id=1\">Pay</a> & <b>x</b>");
    QTest::newRow("server renders markup")
        << true << hostile
        << QStringLiteral("&lt;img src=&quot;http://127.0.0.1:9/seen&quot;&gt; &lt;a "
                          "href=&quot;brenu://toggle?id=1&quot;&gt;Pay&lt;/a&gt; &amp; &lt;b&gt;x&lt;/b&gt;");
    // The text must arrive unchanged here, because a server without markup would show "&lt;" to
    // the user as it stands.
    QTest::newRow("server shows plain text") << false << hostile << hostile;
}

void TestDesktopNotifications::bodiesReadLiterally() {
    QFETCH(bool, markup);
    QFETCH(QString, title);
    QFETCH(QString, body);
    m_server.calls.clear();
    // Set before the notification is sent, because the choice to escape depends on what the server
    // reports it can do.
    m_server.rendersMarkup = markup;
    DesktopNotifications notifications;
    // Goes straight to the server, without the pending file or the agent. The "title" column is
    // the task's title, which travels as the body of the request under the heading "Task due".
    notifications.notify(
        {7, QDateTime::currentDateTime(), QStringLiteral("Task due"), title, false, 3, QString()});
    // Reset before the comparisons: a failing one returns at once and would leave markup switched
    // on for whatever runs next.
    m_server.rendersMarkup = false;
    QCOMPARE(m_server.calls.size(), 1);
    QCOMPARE(m_server.calls.first().summary, QStringLiteral("Task due")); // never markup
    QCOMPARE(m_server.calls.first().body, body);
}

void TestDesktopNotifications::secondAgentExits() {
    // Relies on the agent left running by the earlier cases. Run alone, this function finds none,
    // since initTestCase stops it.
    QVERIFY(ReminderAgentLauncher().isRunning());
    const uint first = m_bus.interface()->servicePid(ReminderAgentLauncher::serviceName).value();
    QProcess second;
    second.start(agentPath, {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // Finding another agent at work is a normal end and not an error.
    QCOMPARE(second.exitCode(), 0);
    // The first agent must keep the name: the same process id shows that it was neither replaced
    // nor restarted.
    QCOMPARE(m_bus.interface()->servicePid(ReminderAgentLauncher::serviceName).value(), first);
}

void TestDesktopNotifications::damagedFileFailsInsteadOfLosingReminders() {
    QTemporaryDir dir;
    const QString path = dir.filePath("pending.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // JSON cut off in the middle of an object, as a write that broke off would leave it.
    file.write("[{\"id\": 3,");
    file.close();
    PendingReminderFile pending(path);
    QVERIFY_THROWS_EXCEPTION(NotificationSchedulerException, pending.read());
    // The callback empties the list, so an update that took the unreadable file for an empty one
    // would overwrite it. It has to throw before writing, and the bytes are compared below.
    QVERIFY_THROWS_EXCEPTION(NotificationSchedulerException,
                             pending.update([](QList<NotificationRequest>& requests) { requests.clear(); }));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[{\"id\": 3,"));
}

// A start hands over the reminders it stored last time: that must not wait for the agent's lock,
// nor write the file again. A change still waits for the lock, and gives up when it stays taken.
void TestDesktopNotifications::updateThatChangesNothingSkipsTheLock() {
    QTemporaryDir dir;
    const PendingReminderFile file(dir.filePath("pending.json"));
    // One value used for both writes, with the same moment, so that removing and appending it
    // again gives an equal list.
    const NotificationRequest kept{
        5, QDateTime::currentDateTime().addSecs(3600), "Task due", "Kept", false, 5, QString()};
    file.update([&](QList<NotificationRequest>& requests) { requests.append(kept); });
    const QDateTime written = QFileInfo(file.path()).lastModified();

    // Has to be the name PendingReminderFile uses for its own lock. With another name the update
    // further down would succeed instead of throwing.
    QLockFile held(file.path() + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));
    // Waiting for a lock that stays taken would end in "is locked".
    file.update([&](QList<NotificationRequest>& requests) {
        // The callback does touch the list, but [kept] becomes [kept] again. What counts is
        // whether the result differs from the stored list, not whether anything was called on it.
        requests.removeIf([&](const NotificationRequest& r) { return r.id == kept.id; });
        requests.append(kept);
    });
    QCOMPARE(QFileInfo(file.path()).lastModified(), written);

    // Emptying the list is a real change, so this one needs the lock and must fail while it is
    // held.
    QVERIFY_THROWS_EXCEPTION(NotificationSchedulerException,
                             file.update([](QList<NotificationRequest>& requests) { requests.clear(); }));
    // Reading works while the lock is taken, and the refused change has left the entry in place.
    QCOMPARE(file.read().size(), 1);
    held.unlock();
    // The same change goes through once the lock is free, so the failure above was due to the lock
    // alone.
    file.update([](QList<NotificationRequest>& requests) { requests.clear(); });
    QVERIFY(file.read().isEmpty());
}

void TestDesktopNotifications::groupedChangesLandTogetherOnTheFileAsItIsThen() {
    QTemporaryDir dir;
    const PendingReminderFile file(dir.filePath("pending.json"));
    DesktopNotificationScheduler scheduler{file, ReminderAgentLauncher(agentPath)};
    // An hour ahead, so no moment comes up while the test runs.
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    // Reads the file anew on each call, so it shows what is stored and not what the scheduler
    // still holds back.
    const auto stored = [&] {
        QStringList entries;
        for (const NotificationRequest& request : file.read())
            entries.append(QStringLiteral("%1 %2").arg(request.id).arg(request.title));
        return entries;
    };
    scheduler.schedule({1, later, QStringLiteral("Old"), QStringLiteral("Task 1"), false, 1, QString()});
    scheduler.schedule({2, later, QStringLiteral("Due"), QStringLiteral("Task 2"), false, 2, QString()});

    // From here until commitChanges the scheduler only collects. The file must still show both old
    // entries after the cancel and the two schedules.
    scheduler.beginChanges();
    scheduler.cancel(1);
    scheduler.schedule({3, later, QStringLiteral("First"), QStringLiteral("Task 3"), false, 3, QString()});
    // The same id a second time replaces the first, so only "3 Second" may be left after the
    // commit.
    scheduler.schedule({3, later, QStringLiteral("Second"), QStringLiteral("Task 3"), false, 3, QString()});
    QCOMPARE(stored(), (QStringList{"1 Old", "2 Due"}));
    // The agent delivers request 2 before the commit: it must not come back.
    file.update([](QList<NotificationRequest>& requests) {
        requests.removeIf([](const NotificationRequest& r) { return r.id == 2; });
    });
    // The collected changes are applied to the file as it is now: 1 and 2 were stored, 2 has gone
    // since, 1 is cancelled and 3 is added. Writing back a list read at beginChanges would bring
    // request 2 to life again.
    scheduler.commitChanges();
    QCOMPARE(stored(), QStringList{"3 Second"});

    scheduler.beginChanges();
    scheduler.cancel(3);
    scheduler.schedule({4, later, QStringLiteral("Dropped"), QStringLiteral("Task 4"), false, 4, QString()});
    // Drops the cancel as well as the schedule, so request 3 stays and request 4 never appears.
    scheduler.discardChanges();
    QCOMPARE(stored(), QStringList{"3 Second"});
}

void TestDesktopNotifications::autostartEntryComesAndGoes() {
    // The blank in the path is the point: without quotes the Exec line would be split into a
    // program and an argument. The agent is not started from here, so the path need not exist.
    const ReminderAgentLauncher launcher(QStringLiteral("/opt/my apps/brenu-agent"));
    // Follows from XDG_CONFIG_HOME as set in initTestCase, which keeps the entry out of the user's
    // real autostart folder.
    QCOMPARE(ReminderAgentLauncher::autostartPath(), m_home.filePath("config/autostart/brenu-agent.desktop"));
    launcher.writeAutostartEntry();
    QFile entry(ReminderAgentLauncher::autostartPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The line breaks on both sides make this match the whole line, so nothing may follow the
    // quoted path.
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/my apps/brenu-agent\"\n")), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    launcher.removeAutostartEntry();
    QVERIFY(!QFile::exists(ReminderAgentLauncher::autostartPath()));
}

int main(int argc, char* argv[]) {
    // Decided before anything else, so that a child only schedules and never runs the tests
    // itself. The count is checked first, which makes reading argv[1] valid.
    if (argc == 7 && qstrcmp(argv[1], "--schedule") == 0)
        return scheduleAndQuit(argc, argv);
    // Must exist before the test object, whose m_bus member connects to the session bus as it is
    // constructed.
    QCoreApplication app(argc, argv);
    TestDesktopNotifications test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_notifications.moc"
