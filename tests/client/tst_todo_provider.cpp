// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_key_value_store.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_service.h"
#include "services/net/api_exception.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "tst_store_fixture.h"
#include "tst_todo_service_fixture.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sends the requests for one path through a proxy that is not there, and the rest directly.
class FailingPathProxy : public QNetworkProxyFactory {
public:
    // The path is matched as a prefix, so everything beneath it is diverted too.
    explicit FailingPathProxy(QString path)
        : m_path(std::move(path)) {}

    // The network manager asks this when it sends a request, which is what lets one client have
    // working and failing paths at the same time.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (query.url().path().startsWith(m_path))
            return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9)};
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }

private:
    QString m_path;
};

} // namespace

// The task store against a real server.
class TodoProviderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void filtersWhatIsShownWithoutReloading_data();
    void filtersWhatIsShownWithoutReloading();
    void groupFilterReloadsOnlyThatGroupsTasks();
    void aTickShowsAtOnceAndTakesTheServersVersion();
    void aRefusedTickStaysMarkedUntilDiscarded();
    void aRefusedTickForAReadOnlyShareGoesBack();
    void aTickOfAReadOnlyTaskChangesNothing();
    void invitationsLeaveAtOnceAndAcceptingLoadsTheGroup();
    void deleteRemovesTheRowAtOnce();
    void rescheduleMovesTheDeadlineAndKeepsTheEstimate();
    void changesGoThroughTheServiceAndReload();
    void loadSucceedsWhenInvitationsCannotBeHad();
    void unreachableServerKeepsTheOldTasks();
    void eventsStayWhenTheServerIsGone();
    void foldingTwiceUnfoldsAndStoresBothTimes();
    void aReloadThatChangesNothingMovesNoRows();
    void aStoreGoneMidRequestIsLeftAlone();

private:
    // Every fixture gets an account of its own on the shared server, so tests don't see each
    // other's tasks. The counter is raised first, so the first name is user1.
    QString nextName() { return QStringLiteral("user%1").arg(++m_accounts); }

    // Shared by the tests that need a running server. Those that take the server away start one of
    // their own.
    std::unique_ptr<TestServer> m_server;
    int m_accounts = 0;
};

void TodoProviderTest::initTestCase() {
    m_server = std::make_unique<TestServer>();
    // Qt Test runs no test function after a failure in initTestCase, so a server that did not
    // start is reported once, with its reason.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// The lists say which tasks pass, not in which order. The test puts them into the order of the
// loaded list before comparing.
void TodoProviderTest::filtersWhatIsShownWithoutReloading_data() {
    QTest::addColumn<TodoFilter>("filter");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("all") << TodoFilter::All << QStringList{"due today", "done today", "yesterday",
                                                           "tomorrow",  "undated",    "done undated"};
    // "done today" is out because it is completed, and "yesterday" because its date is past,
    // although it is still open.
    QTest::newRow("today: open and due today only") << TodoFilter::Today << QStringList{"due today"};
    QTest::newRow("active") << TodoFilter::Active
                            << QStringList{"due today", "yesterday", "tomorrow", "undated"};
    QTest::newRow("completed") << TodoFilter::Completed << QStringList{"done today", "done undated"};
}

void TodoProviderTest::filtersWhatIsShownWithoutReloading() {
    QFETCH(TodoFilter, filter);
    StoreFixture f(*m_server, nextName());
    const QDate today = QDate::currentDate();
    f.addTask(QStringLiteral("due today"), today);
    f.addTask(QStringLiteral("done today"), today, true);
    f.addTask(QStringLiteral("yesterday"), today.addDays(-1));
    f.addTask(QStringLiteral("tomorrow"), today.addDays(1));
    f.addTask(QStringLiteral("undated"));
    f.addTask(QStringLiteral("done undated"), std::nullopt, true);
    resultOf(f.store.load());

    // Put on the server only and left out of every expected list. If setFilter fetched the tasks
    // again, this one would raise the open count from 4 to 5 whichever filter is set.
    f.addTask(QStringLiteral("added after the load"), today);
    QSignalSpy changed(&f.store, &TodoProvider::changed);
    f.store.setFilter(filter);
    QCOMPARE(changed.count(), 1);

    QCOMPARE(f.store.filter(), filter);
    QFETCH(QStringList, shown);
    // The service's order is kept: the shown tasks are the loaded ones that pass, in load order.
    QStringList expected;
    for (const QString& title : titles(f.store.todos())) {
        if (shown.contains(title))
            expected.append(title);
    }
    // Without this, a title misspelt in the table or missing from the load would silently shorten
    // the expected list.
    QCOMPARE(expected.size(), shown.size());
    QCOMPARE(titles(f.store.visibleTodos()), expected);
    QVERIFY(f.modelMatchesStore());
    // The counts ignore the filter.
    QCOMPARE(f.store.openCount(), 4);
    // Done are "done today" and "done undated", and the other four loaded tasks are open,
    // whichever filter is set.
    QCOMPARE(f.store.doneCount(), 2);
}

void TodoProviderTest::groupFilterReloadsOnlyThatGroupsTasks() {
    StoreFixture f(*m_server, nextName());
    const Category home =
        resultOf(f.server.createCategory(QStringLiteral("Home"), QStringLiteral("#14b8a6"), {}));
    const Category work =
        resultOf(f.server.createCategory(QStringLiteral("Work"), QStringLiteral("#f43f5e"), {}));
    f.addTask(QStringLiteral("dishes"), std::nullopt, false, home.id());
    f.addTask(QStringLiteral("report"), std::nullopt, false, work.id());
    f.addTask(QStringLiteral("loose"));
    resultOf(f.store.load());
    QCOMPARE(f.store.todos().size(), 3);
    QCOMPARE(f.store.activeCategory(), std::nullopt);

    // Unlike setFilter, this returns a task that has to finish first, because the store loads
    // again for the group.
    resultOf(f.store.setCategoryFilter(work.id()));
    QCOMPARE(titles(f.store.todos()), QStringList{"report"});
    // The groups are not narrowed along with the tasks, so the user can still pick another one.
    QCOMPARE(f.groups.categories().size(), 2);
    QCOMPARE(f.store.categoryFilter(), std::optional<int>(work.id()));
    QCOMPARE(f.store.activeCategory()->name(), QStringLiteral("Work"));
    QVERIFY(f.modelMatchesStore());

    resultOf(f.store.setCategoryFilter(std::nullopt));
    QCOMPARE(f.store.todos().size(), 3);
    QCOMPARE(f.store.activeCategory(), std::nullopt);
}

void TodoProviderTest::aTickShowsAtOnceAndTakesTheServersVersion() {
    StoreFixture f(*m_server, nextName());
    const Todo task = f.addTask(QStringLiteral("water plants"));
    resultOf(f.store.load());

    // A QCoro task starts running when it is called and goes on to its first wait. The checks
    // below therefore see the store after the local change, before the event loop has run again.
    QCoro::Task<> tick = f.store.toggle(task);
    // Shown ticked before the service has answered.
    QCOMPARE(findTodo(f.store.todos(), task.id())->completed(), true);
    QVERIFY(f.modelMatchesStore());
    resultOf(std::move(tick));
    // A finished toggle does not mean that the server has answered: in the read-only share test
    // below the tick still shows after it, and the refusal comes only with settle().
    f.settle();

    QCOMPARE(findTodo(f.store.todos(), task.id())->completed(), true);
    // Asks the server directly, because the store already showed the tick before anything was
    // sent.
    QCOMPARE(findTodo(resultOf(f.server.fetchTodos()), task.id())->completed(), true);
    QCOMPARE(f.store.doneCount(), 1);
}

void TodoProviderTest::aRefusedTickStaysMarkedUntilDiscarded() {
    StoreFixture f(*m_server, nextName());
    const Todo task = f.addTask(QStringLiteral("gone meanwhile"));
    resultOf(f.store.load());
    resultOf(f.server.deleteTodo(task.id())); // deleted elsewhere; the store still shows it

    QCoro::Task<> tick = f.store.toggle(task);
    QCOMPARE(findTodo(f.store.todos(), task.id())->completed(), true);
    resultOf(std::move(tick));
    f.settle();

    // The tick stays as the user left it, marked on its row with the service's reason.
    QCOMPARE(findTodo(f.store.todos(), task.id())->completed(), true);
    QVERIFY(f.store.unsavedError(task.id()).startsWith(QStringLiteral("Couldn't save")));
    TodoListModel* rows = f.store.visibleTodosModel();
    // The row and the store must give the same text, as the list takes it from the model's role.
    QCOMPARE(rows->data(rows->index(rows->rowOf(task.id())), TodoListModel::UnsavedRole).toString(),
             f.store.unsavedError(task.id()));
    QVERIFY(f.store.error().isEmpty()); // the list itself loaded fine
    QVERIFY(f.modelMatchesStore());

    f.store.discardUnsaved(task.id());
    // The task goes back to its state before the tick. Its row is still there, although the server
    // no longer has the task, because nothing has been loaded since.
    QCOMPARE(findTodo(f.store.todos(), task.id())->completed(), false);
    QVERIFY(f.store.unsavedError(task.id()).isEmpty());
    QVERIFY(rows->data(rows->index(rows->rowOf(task.id())), TodoListModel::UnsavedRole).toString().isEmpty());
}

void TodoProviderTest::aRefusedTickForAReadOnlyShareGoesBack() {
    StoreFixture owner(*m_server, nextName());
    StoreFixture guest(*m_server, nextName());
    const Todo task = owner.addTask(QStringLiteral("shared chore"));
    ShareService ownersShares(&owner.client.api);
    // Shared with the right to write at first, so that the guest loads a task it may tick and the
    // right can be withdrawn behind its back.
    const Share share = resultOf(
        ownersShares.invite(guestEmail(guest), QStringLiteral("write"), ShareTarget::task(task.id())));
    // The load brings the invitation, and only accepting it brings the task into the guest's list.
    resultOf(guest.store.load());
    QCOMPARE(guest.invitations.invitations().size(), 1);
    resultOf(guest.invitations.acceptInvitation(guest.invitations.invitations().first()));
    const Todo* seen = findTodo(guest.store.todos(), task.id());
    QVERIFY(seen);
    QVERIFY(seen->canEdit());

    // The owner takes the right away; the guest's list still offers the tick. No retry could
    // get it through: it is dropped with the service's reason, and the task is as the owner has it.
    resultOf(ownersShares.setAccess(share.id(), QStringLiteral("read")));
    // Copied because seen is a pointer to a task held elsewhere, and the toggle below changes the
    // list.
    const Todo offered = *seen;
    QSignalSpy refused(&guest.store, &TodoProvider::changeRefused);
    resultOf(guest.store.toggle(offered));
    // The guest's copy still says that it may edit, so the tick is taken and shown until the
    // service answers.
    QCOMPARE(findTodo(guest.store.todos(), task.id())->completed(), true);
    guest.settle();
    QCOMPARE(refused.size(), 1);
    QVERIFY(!refused.first().first().toString().isEmpty());
    // This is where it differs from the tick of a deleted task: that one stays on its row with an
    // error, while this one is reported once through changeRefused and leaves no mark.
    QVERIFY(guest.store.unsavedError(task.id()).isEmpty());
    QCOMPARE(findTodo(guest.store.todos(), task.id())->completed(), false);
    QCOMPARE(findTodo(resultOf(owner.server.fetchTodos()), task.id())->completed(), false);
}

void TodoProviderTest::invitationsLeaveAtOnceAndAcceptingLoadsTheGroup() {
    StoreFixture owner(*m_server, nextName());
    StoreFixture guest(*m_server, nextName());
    const Category trip =
        resultOf(owner.server.createCategory(QStringLiteral("Trip"), QStringLiteral("#14b8a6"), {}));
    const Category chores =
        resultOf(owner.server.createCategory(QStringLiteral("Chores"), QStringLiteral("#14b8a6"), {}));
    owner.addTask(QStringLiteral("pack"), std::nullopt, false, trip.id());
    ShareService ownersShares(&owner.client.api);
    resultOf(ownersShares.invite(guestEmail(guest), QStringLiteral("write"), ShareTarget::group(trip.id())));
    resultOf(ownersShares.invite(guestEmail(guest), QStringLiteral("read"), ShareTarget::group(chores.id())));
    resultOf(guest.store.load());
    QCOMPARE(guest.invitations.invitations().size(), 2);
    // Returns a copy, which the calls below need because an answered invitation leaves the list at
    // once. The result of the search is used without a check, so the name must be among the
    // pending ones.
    const auto named = [&](const QString& name) {
        const QList<Invitation> pending = guest.invitations.invitations();
        return *std::find_if(pending.begin(), pending.end(),
                             [&](const Invitation& i) { return i.targetName() == name; });
    };

    QCoro::Task<> accepting = guest.invitations.acceptInvitation(named(QStringLiteral("Trip")));
    // Checked before the answer is awaited: the card for Trip is already gone and the one for
    // Chores is left.
    QCOMPARE(guest.invitations.invitations().size(), 1);
    resultOf(std::move(accepting));
    // The test does not load again here; accepting has to bring in the tasks and the group by
    // itself.
    QCOMPARE(titles(guest.store.todos()), QStringList{"pack"});
    const QList<Category> groups = guest.groups.categories();
    QVERIFY(std::any_of(groups.begin(), groups.end(), [&](const Category& group) {
        return group.id() == trip.id() && group.sharedWithMe();
    }));

    // Both spies are made after the accept, whose reload would otherwise be counted with the
    // decline.
    QSignalSpy changed(&guest.invitations, &InvitationStore::invitationsChanged);
    QSignalSpy tasksChanged(&guest.store, &TodoProvider::changed);
    resultOf(guest.invitations.declineInvitation(named(QStringLiteral("Chores"))));
    QVERIFY(guest.invitations.invitations().isEmpty());
    QCOMPARE(changed.count(), 1); // removed and notified once; no reload follows
    QCOMPARE(tasksChanged.count(), 0);
    // The temporary service lives until the end of the whole expression, and resultOf waits within
    // it, so the request does not outlive its service.
    QVERIFY(resultOf(ShareService(&guest.client.api).fetchInvitations()).isEmpty());

    // A refused answer reaches the caller with the card already gone.
    resultOf(ownersShares.invite(guestEmail(guest), QStringLiteral("read"), ShareTarget::group(chores.id())));
    resultOf(guest.store.load());
    const Invitation again = guest.invitations.invitations().first();
    // Answered through a service of its own, so the store doesn't know and still offers the card.
    // The accept that follows is then refused.
    resultOf(ShareService(&guest.client.api).declineInvitation(again.id()));
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(guest.invitations.acceptInvitation(again)));
    // The refusal does not put the card back, since the invitation has already been answered.
    QVERIFY(guest.invitations.invitations().isEmpty());
}

void TodoProviderTest::aTickOfAReadOnlyTaskChangesNothing() {
    StoreFixture f(*m_server, nextName());
    const Todo task = f.addTask(QStringLiteral("look only"));
    resultOf(f.store.load());
    // Has the id of the real task, which the store itself holds as editable. The toggle must
    // therefore heed the access of the task it is given.
    const QJsonObject readOnly{{"id", task.id()}, {"title", task.title()}, {"access", "read"}};

    QSignalSpy changed(&f.store, &TodoProvider::changed);
    resultOf(f.store.toggle(Todo::fromJson(readOnly)));
    QCOMPARE(changed.count(), 0);
    // Nothing may be left in the queue either, or the tick would still go out in a later round.
    QCOMPARE(f.store.waitingChanges(), 0);
    QCOMPARE(findTodo(resultOf(f.server.fetchTodos()), task.id())->completed(), false);

    // A task that is not in the list is not ticked either.
    const QJsonObject stranger{{"id", task.id() + 1000}, {"title", "elsewhere"}};
    resultOf(f.store.toggle(Todo::fromJson(stranger)));
    QCOMPARE(changed.count(), 0);
}

void TodoProviderTest::deleteRemovesTheRowAtOnce() {
    StoreFixture f(*m_server, nextName());
    const Todo keep = f.addTask(QStringLiteral("keep"));
    const Todo drop = f.addTask(QStringLiteral("drop"));
    resultOf(f.store.load());

    // Started but not awaited, so the next two checks show that the row leaves both the list and
    // the model before the server has answered.
    QCoro::Task<> deletion = f.store.deleteTodo(drop.id());
    QCOMPARE(titles(f.store.todos()), QStringList{"keep"});
    QCOMPARE(f.store.visibleTodosModel()->rowCount(), 1);
    resultOf(std::move(deletion));
    f.settle();
    QVERIFY(!findTodo(resultOf(f.server.fetchTodos()), drop.id()));

    // A delete of what someone else deleted meanwhile: the row goes, and stays gone.
    resultOf(f.server.deleteTodo(keep.id()));
    // The server no longer has this task, yet the delete counts as done: the row stays away after
    // settle() and no change is left waiting.
    resultOf(f.store.deleteTodo(keep.id()));
    QVERIFY(f.store.todos().isEmpty());
    f.settle();
    QVERIFY(f.store.todos().isEmpty());
    QCOMPARE(f.store.waitingChanges(), 0);
    QVERIFY(f.modelMatchesStore());
}

void TodoProviderTest::rescheduleMovesTheDeadlineAndKeepsTheEstimate() {
    StoreFixture f(*m_server, nextName());
    NewTodo draft;
    draft.title = QStringLiteral("essay");
    draft.dueDate = QDate(2026, 3, 2);
    draft.dueTime = QStringLiteral("09:00");
    draft.estimatedMinutes = 120;
    const Todo task = resultOf(f.server.createTodo(draft));
    resultOf(f.store.load());

    // No estimate given means that the old one is kept, so the 120 minutes survive while day and
    // time change.
    resultOf(f.store.reschedule(task, QDateTime(QDate(2026, 3, 4), QTime(7, 5)), std::nullopt));
    const Todo* moved = findTodo(f.store.todos(), task.id());
    QCOMPARE(moved->dueDate(), QDate(2026, 3, 4));
    // The label has two digits for both hour and minute: 7:05 becomes 07:05.
    QCOMPARE(moved->dueTimeLabel(), std::optional<QString>(QStringLiteral("07:05")));
    QCOMPARE(moved->estimatedMinutes(), std::optional<int>(120));

    resultOf(f.store.reschedule(*moved, QDateTime(QDate(2026, 3, 5), QTime(18, 30)), 45));
    // Looked up again because the pointer from before the second change may no longer point at the
    // current task.
    moved = findTodo(f.store.todos(), task.id());
    QCOMPARE(moved->dueDate(), QDate(2026, 3, 5));
    QCOMPARE(moved->estimatedMinutes(), std::optional<int>(45));

    // Not the user's to move: nothing is sent.
    const QJsonObject readOnly{{"id", task.id()}, {"title", "essay"}, {"access", "read"}};
    // The date and estimate are unlike any used above, so a change that got through would show on
    // the server after settle().
    resultOf(f.store.reschedule(Todo::fromJson(readOnly), QDateTime(QDate(2026, 9, 9), QTime(9, 9)), 5));
    f.settle();
    QCOMPARE(findTodo(resultOf(f.server.fetchTodos()), task.id())->dueDate(), QDate(2026, 3, 5));
}

void TodoProviderTest::changesGoThroughTheServiceAndReload() {
    StoreFixture f(*m_server, nextName());
    resultOf(f.groups.addCategory(QStringLiteral("Garden"), QStringLiteral("#10b981"), std::nullopt));
    QCOMPARE(f.groups.categories().size(), 1);
    const int groupId = f.groups.categories().first().id();

    NewTodo draft;
    draft.title = QStringLiteral("seeds");
    draft.categoryId = groupId;
    resultOf(f.store.addTodo(draft));
    QCOMPARE(titles(f.store.todos()), QStringList{"seeds"});
    // Read before anything has settled, so this may still be the temporary id. It is kept on
    // purpose for the attachment below.
    const int id = f.store.todos().first().id();

    TodoChanges edit;
    edit.title = QStringLiteral("buy seeds");
    // Taking a task out of its group has a flag of its own, apart from the categoryId that puts it
    // into one.
    edit.clearCategory = true;
    edit.completed = true; // ticking is not the editor's business
    resultOf(f.store.editTodo(id, edit));
    QCOMPARE(f.store.todos().first().title(), QStringLiteral("buy seeds"));
    QCOMPARE(f.store.todos().first().category(), std::nullopt);
    // The editor's call drops the completed flag set above and applies the rest of the same edit.
    QCOMPARE(f.store.todos().first().completed(), false);
    f.settle();
    // The id is read from the store again, because the service's own id may have replaced the
    // temporary one during settle().
    const Todo sent = resultOf(f.server.fetchTodo(f.store.todos().first().id()));
    QCOMPARE(sent.title(), QStringLiteral("buy seeds"));
    QCOMPARE(sent.category(), std::nullopt);

    // A file goes to the task made here, also by the id it had before the service had it.
    resultOf(f.files.attach(id, QStringLiteral("list.txt"), QByteArray("tomatoes")));
    QCOMPARE(f.store.todos().first().attachments().size(), 1);
    const Attachment attachment = f.store.todos().first().attachments().first();
    QCOMPARE(resultOf(f.files.downloadAttachment(attachment)), QByteArray("tomatoes"));
    resultOf(f.files.removeAttachment(attachment.id()));
    QVERIFY(f.store.todos().first().attachments().isEmpty());

    NewTodo untitled;
    // A task without a title is turned down with an exception before it is queued, so the caller
    // hears of it at once and nothing waits to be sent.
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(f.store.addTodo(untitled)));
    QCOMPARE(f.store.waitingChanges(), 0);
}

void TodoProviderTest::loadSucceedsWhenInvitationsCannotBeHad() {
    // The invitations request alone goes to a proxy nobody listens on: a real network failure
    // for that request, while tasks and groups reach the server.
    StoreFixture f(*m_server, nextName());
    f.addTask(QStringLiteral("still here"));
    // The network manager is reached as a child object of the client. It takes ownership of the
    // factory, which is why the factory is created with new and never deleted here.
    f.client.api.findChild<QNetworkAccessManager*>()->setProxyFactory(
        new FailingPathProxy(QStringLiteral("/api/invitations/")));
    // Proves that the diverted request really fails. Without it the test could pass with all
    // requests getting through.
    QVERIFY_THROWS_EXCEPTION(TransportException, resultOf(ShareService(&f.client.api).fetchInvitations()));

    resultOf(f.store.load());
    QCOMPARE(titles(f.store.todos()), QStringList{"still here"});
    QVERIFY(f.invitations.invitations().isEmpty());
    // The missing invitations are not reported as an error of the task list.
    QVERIFY(f.store.error().isEmpty());
    QCOMPARE(f.store.loading(), false);
}

void TodoProviderTest::unreachableServerKeepsTheOldTasks() {
    // A server of its own, because it is taken down halfway and the other tests still need the
    // shared one.
    auto doomed = std::make_unique<TestServer>();
    StoreFixture f(*doomed, QStringLiteral("lonely"));
    f.addTask(QStringLiteral("old task"));
    resultOf(f.store.load());
    QCOMPARE(f.store.todos().size(), 1);

    doomed.reset();
    QList<bool> loadingSeen;
    // Notes the loading flag at every notification, so the order in which it goes on and off can
    // be checked afterwards.
    connect(&f.store, &TodoProvider::changed, this, [&] { loadingSeen.append(f.store.loading()); });
    resultOf(f.store.load());

    // Offline with a list to show: the list stays, and the note above it says so.
    QVERIFY(f.store.offline());
    // An unreachable server is told through offline() and not through error(), and the load itself
    // ends without an exception.
    QVERIFY(f.store.error().isEmpty());
    QCOMPARE(titles(f.store.todos()), QStringList{"old task"});
    QCOMPARE(f.store.visibleTodosModel()->rowCount(), 1);
    // One spinner: on with the first word of the load, off with the last.
    QVERIFY(!loadingSeen.isEmpty());
    QCOMPARE(loadingSeen.first(), true);
    QCOMPARE(loadingSeen.last(), false);
    // The first false must also be the last entry. [true, true, false] passes with 2 == 3 - 1,
    // while [true, false, true, false], a flicker, fails with 1 against 3.
    QCOMPARE(loadingSeen.indexOf(false), loadingSeen.size() - 1);
}

void TodoProviderTest::eventsStayWhenTheServerIsGone() {
    auto doomed = std::make_unique<TestServer>();
    StoreFixture f(*doomed, QStringLiteral("eventful"));
    const QString ics = TestServer::testDataDir() + QStringLiteral("/calendar_single_events.ics");
    // Fills the calendar of the account that the fixture has just made, so it has to come after
    // the fixture. The address is the fixture's name at example.com.
    QCOMPARE(doomed->runCommand({QStringLiteral("import-ics"), QStringLiteral("--user"),
                                 QStringLiteral("eventful@example.com"), QStringLiteral("--feed"),
                                 QStringLiteral("Work"), ics}),
             0);
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 31), QTime(0, 0));
    f.settle();
    resultOf(f.events.loadEvents(from, to));
    const QList<CalendarEvent> events = f.events.events();
    // Keeps the comparison further down from passing on two empty lists.
    QVERIFY(!events.isEmpty());
    // Only the days asked for.
    resultOf(f.events.loadEvents(from.addYears(5), to.addYears(5)));
    // A new range replaces the events held before it and is not added to them.
    QVERIFY(f.events.events().isEmpty());

    doomed.reset();
    f.settle();
    QSignalSpy changed(&f.events, &EventStore::eventsChanged);
    // The store was last showing the empty range, so with the server gone the March events have to
    // come from a kept copy and not from what was still on show.
    resultOf(f.events.loadEvents(from, to));
    QCOMPARE(f.events.events(), events);
    QCOMPARE(changed.count(), 1);
    QVERIFY(f.store.error().isEmpty());
}

void TodoProviderTest::foldingTwiceUnfoldsAndStoresBothTimes() {
    StoreFixture f(*m_server, nextName());
    // Written to the settings first, because loadCollapsedGroups is what brings the stored set
    // into the group store.
    f.settings.setCollapsedGroups({3});
    f.groups.loadCollapsedGroups();
    QCOMPARE(f.groups.collapsedGroups(), QSet<int>{3});

    f.groups.toggleGroupExpanded(8);
    QCOMPARE(f.groups.collapsedGroups(), (QSet<int>{3, 8}));
    // The settings are read right after the toggle, so each fold has to be stored at once and not
    // at some later moment.
    QCOMPARE(f.settings.collapsedGroups(), (QSet<int>{3, 8}));

    f.groups.toggleGroupExpanded(8);
    QCOMPARE(f.groups.collapsedGroups(), QSet<int>{3});
    QCOMPARE(f.settings.collapsedGroups(), QSet<int>{3});
    QVERIFY(!f.groups.isCollapsed(8));
}

void TodoProviderTest::aReloadThatChangesNothingMovesNoRows() {
    StoreFixture f(*m_server, nextName());
    for (int i = 0; i < 5; ++i)
        f.addTask(QStringLiteral("task %1").arg(i));
    const Todo changing = f.addTask(QStringLiteral("will change"));
    resultOf(f.store.load());

    // The spies stay on this one model through both loads, so it must be updated in place and not
    // replaced.
    TodoListModel* model = f.store.visibleTodosModel();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy dataChanged(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    resultOf(f.store.load());
    QCOMPARE(inserted.count() + removed.count() + moved.count() + dataChanged.count() + reset.count(), 0);

    TodoChanges rename;
    rename.title = QStringLiteral("changed");
    // Changed on the server behind the store's back, so only the next load can bring the new
    // title.
    resultOf(f.server.updateTodo(changing.id(), rename));
    resultOf(f.store.load());
    QCOMPARE(dataChanged.count(), 1);
    // The first argument of dataChanged is the top left index, which names the row that changed.
    QCOMPARE(dataChanged.first().first().toModelIndex().row(), model->rowOf(changing.id()));
    QCOMPARE(inserted.count() + removed.count() + moved.count() + reset.count(), 0);
}

void TodoProviderTest::aStoreGoneMidRequestIsLeftAlone() {
    StoreFixture f(*m_server, nextName());
    const Todo task = f.addTask(QStringLiteral("outlives the store"));
    resultOf(f.store.load());

    // A second store on the fixture's engine, since the fixture's own store can't be destroyed in
    // the middle of a test.
    auto store = std::make_unique<TodoProvider>();
    store->attachSync(&f.engine);
    QCoro::Task<> loading = store->load();
    // The result of loadedTodo is used unchecked, so the new store must already hold the task at
    // this point, while its load is still under way.
    QCoro::Task<> ticking = store->toggle(*store->loadedTodo(task.id()));
    // Makes sure that the load is still running when the store is destroyed; with a finished one
    // the test would show nothing.
    QVERIFY(store->loading());
    store.reset();

    // Each finishes without touching the store that is gone; the tick still reached the server.
    resultOf(std::move(loading));
    // Both tasks are waited for after their store has gone, so what they do once they resume must
    // not rely on its members.
    resultOf(std::move(ticking));
    f.settle();
    // The tick had been handed to the engine, which outlives the store and still sends it.
    QCOMPARE(findTodo(resultOf(TodoService(&f.client.api).fetchTodos()), task.id())->completed(), true);
}

QTEST_GUILESS_MAIN(TodoProviderTest)
#include "tst_todo_provider.moc"
