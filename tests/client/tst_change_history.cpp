// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo of every change the task store makes, against a real server: each change, taken
// back and made again, leaves the service exactly as it was before and after.
#include "providers/change_steps.h"
#include "tst_store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Each value names one row of undoAndRedoEachChange_data and one case of the switch in
// undoAndRedoEachChange. A new value needs both: without a row it never runs, and without a case
// the service stays unchanged and the check that the change arrived fails.
enum class Change {
    Tick,
    Untick,
    Edit,
    Delete,
    Add,
    PlanMove,
    PlanResize,
    AddGroup,
    RenameGroup,
    MoveGroup,
    DeleteGroup,
    RestoreTask,
};

// Everything a user can see of the account, as one comparable text.
QString snapshot(TodoService& service) {
    // Reads the service directly and not the store, so a change the store shows but never sent
    // doesn't count. The ids are part of the text: a task or group that comes back under a new id
    // makes the comparison fail, even if all its other fields match.
    QStringList lines;
    for (const Todo& todo : resultOf(service.fetchTodos())) {
        lines.append(QStringLiteral("task %1 %2 done=%3 due=%4 %5 est=%6 group=%7 notes=%8")
                         .arg(todo.id())
                         .arg(todo.title())
                         .arg(todo.completed())
                         .arg(todo.dueDate().toString(Qt::ISODate), todo.dueTimeLabel().value_or(QString()))
                         .arg(todo.estimatedMinutes().value_or(-1))
                         .arg(todo.category().value_or(-1))
                         .arg(todo.notes()));
    }
    for (const Category& group : resultOf(service.fetchCategories()))
        lines.append(QStringLiteral("group %1 %2 %3 parent=%4")
                         .arg(group.id())
                         .arg(group.name(), group.color())
                         .arg(group.parent().value_or(-1)));
    // Sorting takes the order of the service's answers out of the comparison. Two snapshots are
    // equal when they hold the same lines, whichever record was fetched first.
    lines.sort();
    return lines.join(u'\n');
}

// Creates the group through the service and not through the store's groups, so setup leaves no
// step in the undo history. Without a parent the group stands at the top level.
Category addGroup(TodoService& service, const QString& name, std::optional<int> parent = std::nullopt) {
    return resultOf(service.createCategory(name, QStringLiteral("#14b8a6"), parent));
}

} // namespace

// The test table carries its Change column through Qt's meta-type system. The macro must stand at
// global scope, which is why it follows the end of the anonymous namespace.
Q_DECLARE_METATYPE(Change)

class ChangeHistoryTest : public QObject {
    Q_OBJECT

private slots:
    // One server serves all tests of the class. They stay apart because each StoreFixture is given
    // an account name of its own.
    void initTestCase() { m_server = std::make_unique<TestServer>(); }

    // The note after a change says what happened; the undo menu keeps the command.
    void aChangeSaysWhatItDid_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("done");
        QTest::newRow("tick") << "Tick 'Pay rent'"
                              << "Ticked 'Pay rent'";
        QTest::newRow("untick") << "Untick 'Pay rent'"
                                << "Unticked 'Pay rent'";
        QTest::newRow("a group") << "Rename group 'House'"
                                 << "Renamed group 'House'";
        QTest::newRow("sharing") << "Stop sharing 'Home' with ann@example.com"
                                 << "Stopped sharing 'Home' with ann@example.com";
        // Only the leading verb changes its form: "Add" becomes "Added", while the "Tick" inside
        // the quoted title stays as the user wrote it.
        QTest::newRow("a title that starts like a verb") << "Add 'Tick boxes'"
                                                         << "Added 'Tick boxes'";
        // The verb has to match as a whole word. "Addendum" starts with the letters of "Add" and
        // still comes through unchanged.
        QTest::newRow("a word that only begins like one") << "Addendum 'x'"
                                                          << "Addendum 'x'";
    }
    void aChangeSaysWhatItDid() {
        QFETCH(QString, step);
        QFETCH(QString, done);
        ChangeHistory history;
        QSignalSpy recorded(&history, &ChangeHistory::recorded);
        // The undo and redo callables return empty tasks. That is enough here, since the test asks
        // for neither and looks only at the texts.
        history.record({step, [] { return QCoro::Task<>(); }, [] { return QCoro::Task<>(); }});
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().first().toString(), done);
        QCOMPARE(history.undoText(), QStringLiteral("Undo: ") + step);
    }

    void undoAndRedoEachChange_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("tick") << Change::Tick << QStringLiteral("Undo: Tick 'Pay rent'");
        QTest::newRow("untick") << Change::Untick << QStringLiteral("Undo: Untick 'Water plants'");
        // The text names the record as it is called after the change: the edit turns 'Pay rent'
        // into 'Pay the rent', and the new title is expected. The rename row expects 'House'
        // instead of 'Home' for the same reason.
        QTest::newRow("edit") << Change::Edit << QStringLiteral("Undo: Edit 'Pay the rent'");
        QTest::newRow("delete") << Change::Delete << QStringLiteral("Undo: Delete 'Pay rent'");
        QTest::newRow("add") << Change::Add << QStringLiteral("Undo: Add 'Buy stamps'");
        QTest::newRow("plan drag") << Change::PlanMove << QStringLiteral("Undo: Move 'Pay rent'");
        QTest::newRow("plan resize") << Change::PlanResize << QStringLiteral("Undo: Resize 'Pay rent'");
        QTest::newRow("add group") << Change::AddGroup << QStringLiteral("Undo: Add group 'Garden'");
        QTest::newRow("rename group") << Change::RenameGroup << QStringLiteral("Undo: Rename group 'House'");
        QTest::newRow("move group") << Change::MoveGroup << QStringLiteral("Undo: Move group 'Bills'");
        QTest::newRow("delete group") << Change::DeleteGroup << QStringLiteral("Undo: Delete group 'Home'");
        QTest::newRow("restore from trash")
            << Change::RestoreTask << QStringLiteral("Undo: Restore 'Old receipt'");
    }

    void undoAndRedoEachChange() {
        QFETCH(Change, change);
        QFETCH(QString, undoText);
        // The counter gives each row a fresh account, undo1, undo2 and so on, so no row finds
        // groups or tasks left by an earlier one.
        StoreFixture f(*m_server, QStringLiteral("undo%1").arg(++m_accounts));
        // Bills lies inside Home, with one task in each, while Work stands apart as a target for
        // moves. Deleting Home therefore concerns a subgroup and tasks on two levels, and one undo
        // has to put all of it back as it was.
        const Category home = addGroup(f.server, QStringLiteral("Home"));
        const Category bills = addGroup(f.server, QStringLiteral("Bills"), home.id());
        const Category work = addGroup(f.server, QStringLiteral("Work"));
        NewTodo rent;
        rent.title = QStringLiteral("Pay rent");
        rent.categoryId = bills.id();
        rent.dueDate = QDate(2031, 3, 1);
        rent.dueTime = QStringLiteral("10:00");
        rent.estimatedMinutes = 30;
        const Todo payRent = resultOf(f.server.createTodo(rent));
        const Todo plants = f.addTask(QStringLiteral("Water plants"), std::nullopt, true, home.id());
        const Todo receipt = f.addTask(QStringLiteral("Old receipt"));
        // The receipt is deleted before the store loads, so that the restore case has something to
        // bring back and its deletion isn't a step of this history.
        resultOf(f.server.deleteTodo(receipt.id()));
        resultOf(f.store.load());
        // Setup went past the store and loading records nothing, so the step checked further down
        // can only come from the switch.
        QVERIFY(!f.store.history()->canUndo());

        const QString before = snapshot(f.server);
        switch (change) {
        case Change::Tick:
            resultOf(f.store.toggle(payRent));
            break;
        case Change::Untick:
            resultOf(f.store.toggle(*f.store.loadedTodo(plants.id())));
            break;
        // Four fields change in one call: title, notes, due time and group. They form a single
        // step, so one undo has to return all four.
        case Change::Edit: {
            TodoChanges edit;
            edit.title = QStringLiteral("Pay the rent");
            edit.notes = QStringLiteral("Standing order?");
            edit.clearDueTime = true;
            edit.categoryId = work.id();
            resultOf(f.store.editTodo(payRent.id(), edit));
            break;
        }
        case Change::Delete:
            resultOf(f.store.deleteTodo(payRent.id()));
            break;
        case Change::Add: {
            NewTodo stamps;
            stamps.title = QStringLiteral("Buy stamps");
            resultOf(f.store.addTodo(stamps));
            break;
        }
        // Dragging and resizing both go through reschedule, and the values decide the step's text.
        // Here the start goes from 1 March 10:00 to 2 March 15:30 with the length still 30
        // minutes, a move; the next case keeps the start and goes from 30 to 90 minutes, a resize.
        case Change::PlanMove:
            resultOf(f.store.reschedule(payRent, QDateTime(QDate(2031, 3, 2), QTime(15, 30)), 30));
            break;
        case Change::PlanResize:
            resultOf(f.store.reschedule(payRent, payRent.dueAt(), 90));
            break;
        case Change::AddGroup:
            resultOf(f.groups.addCategory(QStringLiteral("Garden"), QStringLiteral("#10b981"), std::nullopt));
            break;
        case Change::RenameGroup:
            resultOf(f.groups.editCategory(home.id(), QStringLiteral("House"), QStringLiteral("#f43f5e"),
                                           std::nullopt));
            break;
        // The same call as for renaming, but name and colour are passed unchanged and only the
        // parent differs, Work instead of Home. That makes the step read "Move group".
        case Change::MoveGroup:
            resultOf(f.groups.editCategory(bills.id(), bills.name(), bills.color(), work.id()));
            break;
        case Change::DeleteGroup:
            resultOf(f.groups.deleteCategory(home.id()));
            break;
        case Change::RestoreTask:
            resultOf(f.store.restoreTodo(receipt.id()));
            break;
        }
        f.settle();
        const QString after = snapshot(f.server);
        // Guards the comparisons below: if the change had done nothing, both snapshots would be
        // equal and undo and redo would pass without proving anything.
        QVERIFY2(after != before, "the change reached the service");
        ChangeHistory& history = *f.store.history();
        QCOMPARE(history.undoText(), undoText);

        QVERIFY(resultOf(history.undoNow()));
        QCOMPARE(snapshot(f.server), before);
        QVERIFY(history.canRedo());
        QVERIFY(resultOf(history.redoNow()));
        // Redo has to reach the very same state, ids included. For the added task this means that
        // the record first created returns, not a second one with the same title.
        QCOMPARE(snapshot(f.server), after);
        // The store shows what the service has after every step.
        QCOMPARE(f.store.allTodos().size(), resultOf(f.server.fetchTodos()).size());
    }

    // A task changed on another device after the change: undo says so and overwrites nothing.
    void undoLeavesARecordChangedElsewhere() {
        StoreFixture f(*m_server, QStringLiteral("conflict"));
        const Todo task = f.addTask(QStringLiteral("Pay rent"));
        const Todo spare = f.addTask(QStringLiteral("Spare"));
        resultOf(f.store.load());
        resultOf(f.store.toggle(task));
        // This second step is undone again below, which leaves a step to redo when the conflict
        // occurs. Otherwise the final check that nothing can be redone would hold without the
        // refusal clearing anything.
        resultOf(f.store.deleteTodo(spare.id()));
        QCOMPARE(f.store.history()->undoText(), QStringLiteral("Undo: Delete 'Spare'"));
        QVERIFY(resultOf(f.store.history()->undoNow()));

        TodoChanges elsewhere;
        elsewhere.title = QStringLiteral("Pay rent by Friday");
        // Writing through the service leaves the store with its older copy, as a change from
        // another device would. It touches the title, while the step to undo concerns the tick: a
        // change to a different field is enough to refuse the undo.
        resultOf(f.server.updateTodo(task.id(), elsewhere));
        QSignalSpy reported(f.store.history(), &ChangeHistory::reported);
        QVERIFY(!resultOf(f.store.history()->undoNow()));
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0).at(0).toString(),
                 QStringLiteral("'Pay rent' was changed elsewhere since, so it was left as it is."));
        // Both values matter: the new title shows that the other change survived, and the tick
        // shows that the undo wasn't carried out in part.
        const Todo now = resultOf(f.server.fetchTodo(task.id()));
        QCOMPARE(now.title(), QStringLiteral("Pay rent by Friday"));
        QVERIFY(now.completed());
        // The step is gone, and with it what was undone after it.
        QVERIFY(!f.store.history()->canUndo());
        QVERIFY(!f.store.history()->canRedo());
    }

    // Renames a group through the store, deletes it directly on the service and then undoes the
    // rename. The undo must return false and report the group by its latest name, instead of
    // creating it again.
    void aDeletedRecordCannotBeUndoneIntoLife() {
        StoreFixture f(*m_server, QStringLiteral("gone"));
        const Category group = addGroup(f.server, QStringLiteral("Errands"));
        resultOf(f.store.load());
        resultOf(f.groups.editCategory(group.id(), QStringLiteral("Chores"), group.color(), std::nullopt));
        f.settle();
        resultOf(f.server.deleteCategory(group.id()));
        QSignalSpy reported(f.store.history(), &ChangeHistory::reported);
        QVERIFY(!resultOf(f.store.history()->undoNow()));
        QCOMPARE(reported.at(0).at(0).toString(), QStringLiteral("The group 'Chores' is no longer there."));
    }

    // The list that showed a deleted group shows every task, however the group went.
    void aChosenGroupThatGoesLeavesEveryTaskShown() {
        StoreFixture f(*m_server, QStringLiteral("chosen"));
        const Category home = addGroup(f.server, QStringLiteral("Home"));
        f.addTask(QStringLiteral("In Home"), std::nullopt, false, home.id());
        f.addTask(QStringLiteral("Loose"));
        f.settle();
        resultOf(f.store.setCategoryFilter(home.id()));
        QCOMPARE(titles(f.store.todos()), QStringList{QStringLiteral("In Home")});

        resultOf(f.groups.deleteCategory(home.id()));
        // The filter must not keep pointing at a group that is gone. It falls back to no group,
        // and the switch leaves no error behind.
        QCOMPARE(f.store.categoryFilter(), std::nullopt);
        QCOMPARE(f.store.error(), QString());
        QCOMPARE(titles(f.store.todos()), QStringList{QStringLiteral("Loose")});

        QVERIFY(resultOf(f.store.history()->undoNow()));
        // Undo brought the group back under its old id, so it can be chosen again. The redo then
        // deletes it by way of the history instead of deleteCategory, and the filter has to be
        // dropped on that path too.
        resultOf(f.store.setCategoryFilter(home.id()));
        QVERIFY(resultOf(f.store.history()->redoNow()));
        QCOMPARE(f.store.categoryFilter(), std::nullopt);
        QCOMPARE(f.store.error(), QString());
        QCOMPARE(f.store.todos().size(), 1);
    }

    // Signing out forgets the steps: the next account can take back nothing of this one's.
    void resetForgetsEveryStep() {
        StoreFixture f(*m_server, QStringLiteral("leaving"));
        const Todo task = f.addTask(QStringLiteral("Secret"));
        resultOf(f.store.load());
        resultOf(f.store.toggle(task));
        QVERIFY(f.store.history()->canUndo());
        f.store.reset();
        QVERIFY(!f.store.history()->canUndo());
        QCOMPARE(f.store.history()->undoText(), QString());

        // Nor does a change that was on its way when the account signed out.
        NewTodo late;
        late.title = QStringLiteral("Late");
        // A QCoro task starts running when it is called, so the change is already under way when
        // reset() comes. Waiting for it afterwards makes sure that its end, where a step could
        // still be recorded, lies before the check.
        QCoro::Task<> pending = f.store.addTodo(late);
        f.store.reset();
        resultOf(std::move(pending));
        QVERIFY(!f.store.history()->canUndo());
    }

    void stepTextsAreShortAndQuoted_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("short") << QStringLiteral("Pay rent") << QStringLiteral("'Pay rent'");
        QTest::newRow("forty") << QString(40, u'x') << QStringLiteral("'%1'").arg(QString(40, u'x'));
        // The limit is 40 characters between the quotes: 40 stay whole, while 41 are cut to 39
        // plus the ellipsis, which makes 40 again.
        QTest::newRow("longer") << QString(41, u'x') << QStringLiteral("'%1\u2026'").arg(QString(39, u'x'));
    }

    void stepTextsAreShortAndQuoted() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QCOMPARE(change_steps::quoted(name), quoted);
    }

private:
    std::unique_ptr<TestServer> m_server;
    // Raised before use and kept across rows, since one test object runs them all.
    int m_accounts = 0;
};

// The tests need an event loop for the network but no windows, so a core application without a
// display is enough.
QTEST_GUILESS_MAIN(ChangeHistoryTest)
#include "tst_change_history.moc"
