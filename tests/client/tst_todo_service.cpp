// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/parse_exception.h"
#include "services/net/api_exception.h"
#include "services/net/todo_service.h"
#include "time_zone.h"
#include "tst_todo_service_fixture.h"

#include <QCoroTask>
#include <QTest>

namespace {

// Runs the task service against a real test server and checks each call by what comes back.
// initTestCase starts one server, registers one account and builds one service, and the test slots
// share them. Tasks and groups therefore pile up from slot to slot, and whole lists are searched
// by id instead of being counted. Calls go through resultOf, which waits for the coroutine and
// rethrows its exception. findTodo returns a pointer into the list it was given, or null when no
// task has the id, so that list must outlive the pointer.
const Todo* findTodo(const QList<Todo>& todos, int id) {
    for (const Todo& todo : todos) {
        if (todo.id() == id)
            return &todo;
    }
    return nullptr;
}

} // namespace

// The task service against a real server: what it sends is accepted and what comes back is read.
class TodoServiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void createsAndReadsBackEveryField();
    void createWithNothingSetLeavesTheTaskBare();
    void fetchesOnlyTheTasksOfOneGroup();
    void updatesOnlyWhatIsGivenAndClearsWhatIsFlagged();
    void deletesAndThenFailsWithTheServersSentence();
    void refusalsCarryTheServersSentence();
    void createsNestedGroups();
    void attachesDownloadsAndRemovesFiles();
    void readsEventsOfTheAskedDays();
    void unreachableServerIsATransportFailure();

private:
    // The order of these three matters: members are destroyed in reverse, so the service goes
    // before the client whose api it points to, and the server goes last.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<SignedInClient> m_client;
    std::unique_ptr<TodoService> m_service;
};

void TodoServiceTest::initTestCase() {
    m_server = std::make_unique<TestServer>();
    // A failure here returns before the client tries to register, and Qt Test then runs none of
    // the test slots.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<SignedInClient>(*m_server, QStringLiteral("ann"));
    // The service is handed the address of the api inside m_client, so m_client must not be
    // replaced while the service is in use.
    m_service = std::make_unique<TodoService>(&m_client->api);
}

void TodoServiceTest::createsAndReadsBackEveryField() {
    // Reminders go out in UTC and come back in local time: the moment must survive the trip.
    ScopedTimeZone berlin("Europe/Berlin");
    const Category group =
        resultOf(m_service->createCategory(QStringLiteral("Home"), QStringLiteral("#f43f5e"), std::nullopt));
    NewTodo draft;
    draft.title = QStringLiteral("Pay rent");
    draft.notes = QStringLiteral("Before noon");
    draft.categoryId = group.id();
    draft.priority = 3;
    draft.dueDate = QDate(2026, 7, 1);
    draft.dueTime = QStringLiteral("11:30");
    draft.estimatedMinutes = 20;
    draft.autoComplete = true;
    // Both are 09:00 Berlin time, but July is at UTC+2 and January at UTC+1, so they travel as
    // 07:00Z and 08:00Z. A conversion with one fixed offset would get one of them wrong by an
    // hour.
    draft.reminderTimes = {QDateTime(QDate(2026, 7, 1), QTime(9, 0)),
                           QDateTime(QDate(2026, 1, 2), QTime(9, 0))};

    const Todo created = resultOf(m_service->createTodo(draft));
    QCOMPARE(created.title(), draft.title);
    QCOMPARE(created.notes(), draft.notes);
    QCOMPARE(created.category(), std::optional<int>(group.id()));
    QCOMPARE(created.priority(), 3);
    QCOMPARE(created.dueDate(), QDate(2026, 7, 1));
    QCOMPARE(created.dueTimeLabel(), std::optional<QString>(QStringLiteral("11:30")));
    QCOMPARE(created.estimatedMinutes(), std::optional<int>(20));
    QCOMPARE(created.autoComplete(), true);
    QCOMPARE(created.reminders().size(), 2);
    QList<QDateTime> remindAt;
    for (const Reminder& reminder : created.reminders())
        remindAt.append(reminder.remindAt());
    // The draft lists July before January. Sorting makes the two checks below independent of the
    // order in which the server returns reminders.
    std::sort(remindAt.begin(), remindAt.end());
    QCOMPARE(remindAt.first(), QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    QCOMPARE(remindAt.last(), QDateTime(QDate(2026, 7, 1), QTime(9, 0)));

    const QList<Todo> all = resultOf(m_service->fetchTodos());
    QVERIFY(findTodo(all, created.id()));
}

void TodoServiceTest::createWithNothingSetLeavesTheTaskBare() {
    NewTodo draft;
    // The title is the one field that cannot be left out: refusalsCarryTheServersSentence sends a
    // draft without it and is turned down.
    draft.title = QStringLiteral("Someday");
    const Todo created = resultOf(m_service->createTodo(draft));
    QCOMPARE(created.category(), std::nullopt);
    QVERIFY(!created.hasDueDate());
    QCOMPARE(created.dueTime(), std::nullopt);
    QCOMPARE(created.estimatedMinutes(), std::nullopt);
    QVERIFY(created.reminders().isEmpty());
    QCOMPARE(created.completed(), false);
}

void TodoServiceTest::fetchesOnlyTheTasksOfOneGroup() {
    const Category work =
        resultOf(m_service->createCategory(QStringLiteral("Work"), QStringLiteral("#14b8a6"), std::nullopt));
    NewTodo inGroup;
    inGroup.title = QStringLiteral("Report");
    inGroup.categoryId = work.id();
    const Todo report = resultOf(m_service->createTodo(inGroup));
    NewTodo outside;
    outside.title = QStringLiteral("Groceries");
    // This task has no group, so it would show up in the filtered list below if the group id were
    // ignored.
    const Todo groceries = resultOf(m_service->createTodo(outside));

    const QList<Todo> ofGroup = resultOf(m_service->fetchTodos(work.id()));
    // An exact count works here because the group is created in this test and only one task is
    // filed under it. The unfiltered list further down also holds tasks of earlier slots.
    QCOMPARE(ofGroup.size(), 1);
    QCOMPARE(ofGroup.first().id(), report.id());

    const QList<Todo> all = resultOf(m_service->fetchTodos());
    QVERIFY(findTodo(all, report.id()));
    QVERIFY(findTodo(all, groceries.id()));
}

void TodoServiceTest::updatesOnlyWhatIsGivenAndClearsWhatIsFlagged() {
    const Category group = resultOf(
        m_service->createCategory(QStringLiteral("Errands"), QStringLiteral("#f59e0b"), std::nullopt));
    NewTodo draft;
    draft.title = QStringLiteral("Post office");
    draft.notes = QStringLiteral("Parcel");
    draft.categoryId = group.id();
    draft.dueDate = QDate(2026, 4, 1);
    draft.dueTime = QStringLiteral("10:00");
    draft.estimatedMinutes = 15;
    draft.reminderTimes = {QDateTime(QDate(2026, 4, 1), QTime(8, 0))};
    const Todo created = resultOf(m_service->createTodo(draft));

    // Only completed is set, so the notes, date and reminder must come through untouched. A field
    // left unset means "keep", not "clear".
    TodoChanges tick;
    tick.completed = true;
    const Todo ticked = resultOf(m_service->updateTodo(created.id(), tick));
    QCOMPARE(ticked.completed(), true);
    QCOMPARE(ticked.notes(), QStringLiteral("Parcel"));
    QCOMPARE(ticked.dueDate(), QDate(2026, 4, 1));
    QCOMPARE(ticked.reminders().size(), 1);

    TodoChanges clear;
    clear.clearCategory = true;
    clear.dueDate = QDate(2026, 5, 5); // the clear flag wins
    clear.clearDueDate = true;
    clear.clearDueTime = true;
    clear.clearEstimate = true;
    // An empty list is not the same as an unset one: it removes the reminders, while the tick
    // above left the field unset and kept its one reminder.
    clear.reminderTimes = QList<QDateTime>{};
    const Todo cleared = resultOf(m_service->updateTodo(created.id(), clear));
    QCOMPARE(cleared.category(), std::nullopt);
    QVERIFY(!cleared.hasDueDate());
    QCOMPARE(cleared.dueTime(), std::nullopt);
    QCOMPARE(cleared.estimatedMinutes(), std::nullopt);
    QVERIFY(cleared.reminders().isEmpty());
    // Neither the title nor the completed state was named in the second update, so the title is
    // still the first one and the task is still ticked from the update before.
    QCOMPARE(cleared.title(), QStringLiteral("Post office"));
    QCOMPARE(cleared.completed(), true);

    // The same task gets a date and time again after both were cleared, which shows that clearing
    // does not stick to later updates.
    TodoChanges move;
    move.dueDate = QDate(2026, 6, 2);
    move.dueTime = QStringLiteral("16:45");
    const Todo moved = resultOf(m_service->updateTodo(created.id(), move));
    QCOMPARE(moved.dueDate(), QDate(2026, 6, 2));
    QCOMPARE(moved.dueTimeLabel(), std::optional<QString>(QStringLiteral("16:45")));
}

void TodoServiceTest::deletesAndThenFailsWithTheServersSentence() {
    NewTodo draft;
    draft.title = QStringLiteral("Short-lived");
    const Todo created = resultOf(m_service->createTodo(draft));
    resultOf(m_service->deleteTodo(created.id()));
    // The fetched list is a temporary that lives until the end of this statement, which is enough
    // because the pointer is only tested for null.
    QVERIFY(!findTodo(resultOf(m_service->fetchTodos()), created.id()));

    try {
        resultOf(m_service->deleteTodo(created.id()));
        // Reached only when the second delete does not throw. The try block is written out,
        // instead of using the throwing macro, so that the message can be examined.
        QFAIL("deleting a deleted task succeeded");
    } catch (const ApiException& error) {
        QVERIFY(!error.message().isEmpty());
    }
}

void TodoServiceTest::refusalsCarryTheServersSentence() {
    NewTodo untitled;
    try {
        resultOf(m_service->createTodo(untitled));
        QFAIL("a task without a title was accepted");
    } catch (const ApiException& error) {
        QCOMPARE(error.message(), QStringLiteral("Give the task a title."));
    }

    // Another account's task is not there for this one.
    SignedInClient bob(*m_server, QStringLiteral("bob"));
    // Bob has his own client and token storage, so signing him in leaves the session behind
    // m_service as it was.
    TodoService bobs(&bob.api);
    NewTodo draft;
    draft.title = QStringLiteral("Bob's");
    const Todo bobsTodo = resultOf(bobs.createTodo(draft));
    TodoChanges tick;
    tick.completed = true;
    // The id is real but belongs to Bob, and the update is sent with Ann's session, so it must be
    // refused even though the task exists.
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(m_service->updateTodo(bobsTodo.id(), tick)));
    QVERIFY(!findTodo(resultOf(m_service->fetchTodos()), bobsTodo.id()));
}

void TodoServiceTest::createsNestedGroups() {
    const Category parent = resultOf(
        m_service->createCategory(QStringLiteral("Projects"), QStringLiteral("#0d9488"), std::nullopt));
    QCOMPARE(parent.parent(), std::nullopt);
    const Category child =
        resultOf(m_service->createCategory(QStringLiteral("Garden"), QStringLiteral("#10b981"), parent.id()));
    QCOMPARE(child.parent(), std::optional<int>(parent.id()));
    QCOMPARE(child.color(), QStringLiteral("#10b981"));

    const QList<Category> groups = resultOf(m_service->fetchCategories());
    // Groups made by other slots are in the list too, so the child is looked up by its id.
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [&](const Category& group) { return group.id() == child.id(); });
    // This check has to come before found is dereferenced: it leaves the test when the group is
    // missing.
    QVERIFY(found != groups.end());
    QCOMPARE(found->pathLabel(), QStringLiteral("Projects / Garden"));
}

void TodoServiceTest::attachesDownloadsAndRemovesFiles() {
    NewTodo draft;
    draft.title = QStringLiteral("With a file");
    const Todo created = resultOf(m_service->createTodo(draft));
    // The length is given because the data holds a zero byte. The two lines take 9 bytes each, the
    // zero 1 and the last word 6, which makes 25. Without the length the array would stop at the
    // zero, after 18 bytes.
    const QByteArray bytes("line one\nline two\n\0binary", 25);

    const Attachment attachment =
        resultOf(m_service->attach(created.id(), bytes, QStringLiteral("notes.txt")));
    QCOMPARE(attachment.name(), QStringLiteral("notes.txt"));
    QVERIFY(!attachment.url().isEmpty());
    QCOMPARE(resultOf(m_service->downloadAttachment(attachment)), bytes);

    // The list is kept: the pointer points into it.
    const QList<Todo> listed = resultOf(m_service->fetchTodos());
    const Todo* withFile = findTodo(listed, created.id());
    QVERIFY(withFile);
    QCOMPARE(withFile->attachments().size(), 1);

    resultOf(m_service->removeAttachment(attachment.id()));
    const QList<Todo> afterRemoval = resultOf(m_service->fetchTodos());
    QVERIFY(findTodo(afterRemoval, created.id())->attachments().isEmpty());
}

void TodoServiceTest::readsEventsOfTheAskedDays() {
    const QString ics = TestServer::testDataDir() + QStringLiteral("/calendar_single_events.ics");
    QString output;
    // The calendar is imported for the address that initTestCase registered, since the events are
    // fetched with that account. The command must end with 0, and its output is kept as the
    // failure message for the check that events arrived.
    QCOMPARE(m_server->runCommand({QStringLiteral("import-ics"), QStringLiteral("--user"),
                                   QStringLiteral("ann@example.com"), QStringLiteral("--feed"),
                                   QStringLiteral("Work"), ics},
                                  &output),
             0);

    // Both bounds are at noon, yet the loop below accepts an event that ends any time after
    // midnight on 1 March. One that ends at 08:00 that day may be returned, because the range is
    // asked for in whole days.
    const QList<CalendarEvent> wide = resultOf(m_service->fetchEvents(
        QDateTime(QDate(2026, 3, 1), QTime(12, 0)), QDateTime(QDate(2026, 3, 31), QTime(12, 0))));
    QVERIFY2(!wide.isEmpty(), qPrintable(output));
    for (const CalendarEvent& event : wide)
        QVERIFY(event.endsAt() > QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    const QList<CalendarEvent> none = resultOf(m_service->fetchEvents(
        QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 31), QTime(0, 0))));
    QVERIFY(none.isEmpty());
}

void TodoServiceTest::unreachableServerIsATransportFailure() {
    // This test stops its server, so it starts one of its own instead of taking the shared one
    // away from the other slots.
    auto doomed = std::make_unique<TestServer>();
    // Registration needs a live server, so the client is built before the server is stopped. The
    // failure then comes from the fetch and not from signing in.
    SignedInClient client(*doomed, QStringLiteral("cyd"));
    TodoService service(&client.api);
    doomed.reset(); // nobody listens on that port any more
    QVERIFY_THROWS_EXCEPTION(TransportException, resultOf(service.fetchTodos()));
}

QTEST_GUILESS_MAIN(TodoServiceTest)
#include "tst_todo_service.moc"
