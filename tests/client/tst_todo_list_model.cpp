// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/todo_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// A task whose title says which version of it this is, so a changed task is told apart.
Todo task(int id, const QString& version = QStringLiteral("v1")) {
    // Only the id and title are given, so two tasks made with the same id and version are equal,
    // and a new version differs in the title alone.
    return Todo::fromJson(
        QJsonObject{{"id", id}, {"title", QStringLiteral("task %1 %2").arg(id).arg(version)}});
}

// Builds new tasks on each call, so a second list with the same ids is equal by value to the first
// without being the same objects. A repeated id gives a repeated task.
QList<Todo> tasks(const QList<int>& ids) {
    QList<Todo> list;
    for (int id : ids)
        list.append(task(id));
    return list;
}

// Every row signal the model can send, counted.
struct RowSignals {
    // The spies count from here on, so this has to be built after the first setTodos; otherwise
    // the insert of the first load would be counted too.
    explicit RowSignals(TodoListModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , moved(model, &QAbstractItemModel::rowsMoved)
        , changed(model, &QAbstractItemModel::dataChanged)
        , reset(model, &QAbstractItemModel::modelReset)
        , layout(model, &QAbstractItemModel::layoutChanged) {}

    QSignalSpy inserted, removed, moved, changed, reset, layout;
};

} // namespace

// The list model must follow every reload with row signals for what actually changed, and none
// for what did not; the tester checks that each signal is consistent with the rows.
class TodoListModelTest : public QObject {
    Q_OBJECT

private slots:
    void aReloadThatChangesNothingSendsNothing();
    void oneChangedTaskSendsOneRowChange();
    void followsEveryReorderAndChange_data();
    void followsEveryReorderAndChange();
    void reportsAChangeInAnyField_data();
    void reportsAChangeInAnyField();
    void readsTasksByRoleAndRow();
};

void TodoListModelTest::aReloadThatChangesNothingSendsNothing() {
    TodoListModel model;
    // Attached before the first load so that this load is checked as well. In QtTest mode an
    // inconsistent signal fails the running test instead of only being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTodos(tasks({1, 2, 3, 4}));

    RowSignals spies(&model);
    QSignalSpy countChanged(&model, &TodoListModel::countChanged);
    model.setTodos(tasks({1, 2, 3, 4})); // equal copies, as a poll brings them
    // Counts can't be negative, so a sum of zero means that none of the six signals was sent.
    QCOMPARE(spies.inserted.count() + spies.removed.count() + spies.moved.count() + spies.changed.count() +
                 spies.reset.count() + spies.layout.count(),
             0);
    // This is the model's own signal and not one of the row signals above, so it needs a check of
    // its own.
    QCOMPARE(countChanged.count(), 0);
}

void TodoListModelTest::oneChangedTaskSendsOneRowChange() {
    TodoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTodos(tasks({1, 2, 3, 4}));

    RowSignals spies(&model);
    QList<Todo> reload = tasks({1, 2, 3, 4});
    // The id stays 3 and only the title differs. The model has to recognise the row by its id and
    // report a change, not a remove and an insert.
    reload[2] = task(3, QStringLiteral("v2"));
    model.setTodos(reload);

    QCOMPARE(spies.changed.count(), 1);
    // dataChanged carries the first and the last changed index. Both must be row 2, so that a view
    // redraws this row and not the whole list.
    const QModelIndex topLeft = spies.changed.first().at(0).toModelIndex();
    const QModelIndex bottomRight = spies.changed.first().at(1).toModelIndex();
    QCOMPARE(topLeft.row(), 2);
    QCOMPARE(bottomRight.row(), 2);
    QCOMPARE(spies.inserted.count() + spies.removed.count() + spies.moved.count() + spies.reset.count(), 0);
    QCOMPARE(model.data(model.index(2), TodoListModel::TitleRole).toString(), QStringLiteral("task 3 v2"));
}

// The expected numbers count signals, not rows: neighbouring rows that come or go together make
// one signal, as in the first load of three tasks.
void TodoListModelTest::followsEveryReorderAndChange_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("insertSignals");
    QTest::addColumn<int>("removeSignals");
    QTest::addColumn<int>("moveSignals");

    QTest::newRow("first load is one insert") << QList<int>{} << QList<int>{1, 2, 3} << 1 << 0 << 0;
    QTest::newRow("new task on top") << QList<int>{1, 2, 3} << QList<int>{9, 1, 2, 3} << 1 << 0 << 0;
    // 8 lands between 1 and 2, and 9 at the end. The two places are not adjacent, so they can't
    // share one insert.
    QTest::newRow("new tasks in two places")
        << QList<int>{1, 2, 3} << QList<int>{1, 8, 2, 3, 9} << 2 << 0 << 0;
    QTest::newRow("a deleted task") << QList<int>{1, 2, 3} << QList<int>{1, 3} << 0 << 1 << 0;
    QTest::newRow("a block deleted at once") << QList<int>{1, 2, 3, 4, 5} << QList<int>{1, 5} << 0 << 1 << 0;
    QTest::newRow("everything gone") << QList<int>{1, 2, 3} << QList<int>{} << 0 << 1 << 0;
    // Lifting 3 over the others takes one move, where pushing 1 and then 2 down would take two.
    QTest::newRow("the last task moved to the top")
        << QList<int>{1, 2, 3} << QList<int>{3, 1, 2} << 0 << 0 << 1;
    // Three moves are enough for four rows: 4 goes up, then 3, then 2, and 1 is left at the
    // bottom.
    QTest::newRow("reversed") << QList<int>{1, 2, 3, 4} << QList<int>{4, 3, 2, 1} << 0 << 0 << 3;
    // 1 and 3 are not neighbours, so they need two removes. That leaves [2, 4]; 5 is inserted at
    // the top and 4 moves above 2.
    QTest::newRow("replaced and reordered together")
        << QList<int>{1, 2, 3, 4} << QList<int>{5, 4, 2} << 1 << 2 << 1;
    QTest::newRow("a repeated id gets its own row") << QList<int>{1, 2} << QList<int>{1, 2, 2} << 1 << 0 << 0;
    // The id 1 is still wanted, so its spare row can't be found by id alone. One sequence that
    // fits the counts: 2 moves above the spare row, giving [1, 2, 1], and then the last row is
    // removed.
    QTest::newRow("a repeat that goes away") << QList<int>{1, 1, 2} << QList<int>{1, 2} << 0 << 1 << 1;
}

void TodoListModelTest::followsEveryReorderAndChange() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    TodoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTodos(tasks(before));

    RowSignals spies(&model);
    QList<Todo> reload = tasks(after);
    // Changing the last task in every non-empty case checks that rows which move or stay also take
    // the new contents. The number of dataChanged signals isn't compared, because the last task
    // may itself be newly inserted, like 9 above.
    if (!reload.isEmpty())
        reload.last() = task(reload.last().id(), QStringLiteral("v2"));
    model.setTodos(reload);

    QCOMPARE(model.rowCount(), reload.size());
    // Compares whole tasks and not just ids, so a row in the right place with its old title still
    // fails.
    for (int row = 0; row < reload.size(); ++row)
        QVERIFY2(model.todoAt(row) == reload.at(row), qPrintable(QStringLiteral("row %1").arg(row)));
    // QTEST compares with the named column of the current data row and needs the same type on both
    // sides, hence the cast to the int of the columns.
    QTEST(int(spies.inserted.count()), "insertSignals");
    QTEST(int(spies.removed.count()), "removeSignals");
    QTEST(int(spies.moved.count()), "moveSignals");
    // A reset would also end with the right rows, but views lose their selection and scroll
    // position on it, so it is ruled out here.
    QCOMPARE(spies.reset.count(), 0);
    QCOMPARE(spies.layout.count(), 0);
}

// Each row swaps one JSON value in the base task of the test below. A field missing from this
// table could be left out of the comparison of tasks without any test failing.
void TodoListModelTest::reportsAChangeInAnyField_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");

    QTest::newRow("title") << "title" << QJsonValue("Other");
    QTest::newRow("notes") << "notes" << QJsonValue("More");
    QTest::newRow("group") << "category" << QJsonValue(4);
    QTest::newRow("group name") << "category_name" << QJsonValue("Work");
    QTest::newRow("group colour") << "category_color" << QJsonValue("#000000");
    QTest::newRow("priority") << "priority" << QJsonValue(3);
    QTest::newRow("priority label") << "priority_label" << QJsonValue("High");
    QTest::newRow("due date") << "due_date" << QJsonValue("2026-01-03");
    QTest::newRow("due time") << "due_time" << QJsonValue("10:00");
    QTest::newRow("completed") << "completed" << QJsonValue(false);
    QTest::newRow("self-completion") << "auto_complete" << QJsonValue(true);
    QTest::newRow("estimate") << "estimated_minutes" << QJsonValue(60);
    QTest::newRow("access") << "access" << QJsonValue("read");
    QTest::newRow("shared") << "is_shared" << QJsonValue(false);
    QTest::newRow("owner") << "owner_name" << QJsonValue("Bea");
    // The reminder keeps its id and only its time moves, from 08:00 to 08:30. Comparing ids or the
    // length of the list would miss it.
    QTest::newRow("reminder moment") << "reminders"
                                     << QJsonValue(QJsonArray{
                                            QJsonObject{{"id", 1}, {"remind_at", "2026-01-02T08:30:00Z"}}});
    // As with the reminder, the id stays 1 and only the name differs, so the comparison has to
    // look inside the list.
    QTest::newRow("attachment name") << "attachments"
                                     << QJsonValue(QJsonArray{QJsonObject{{"id", 1}, {"name", "b.txt"}}});
}

void TodoListModelTest::reportsAChangeInAnyField() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Holds every key used in the table, so each case replaces a value that is present instead of
    // adding one.
    const QJsonObject base{
        {"id", 1},
        {"title", "Plan"},
        {"notes", "Some"},
        {"category", 3},
        {"category_name", "Home"},
        {"category_color", "#14b8a6"},
        {"priority", 2},
        {"priority_label", "Medium"},
        {"due_date", "2026-01-02"},
        {"due_time", "09:00"},
        {"completed", true},
        {"auto_complete", false},
        {"estimated_minutes", 30},
        {"access", "owner"},
        {"is_shared", true},
        {"owner_name", "Ann"},
        {"reminders", QJsonArray{QJsonObject{{"id", 1}, {"remind_at", "2026-01-02T08:00:00Z"}}}},
        {"attachments", QJsonArray{QJsonObject{{"id", 1}, {"name", "a.txt"}}}},
    };
    QJsonObject changed = base;
    // Guards the table itself: with a value equal to the base, the two tasks would be equal and no
    // signal could be expected.
    QVERIFY(base.value(key) != value);
    changed.insert(key, value);

    TodoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTodos({Todo::fromJson(base)});
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setTodos({Todo::fromJson(changed)});
    QCOMPARE(changes.count(), 1);
}

void TodoListModelTest::readsTasksByRoleAndRow() {
    TodoListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTodos({task(4), Todo::fromJson(QJsonObject{{"id", 7}, {"title", "Done"}, {"completed", true}})});

    const QHash<int, QByteArray> roles = model.roleNames();
    // Roles are looked up by these names as text in QML, where the compiler does not notice a
    // renamed one.
    QCOMPARE(roles.value(TodoListModel::TodoRole), QByteArray("todo"));
    QCOMPARE(roles.value(TodoListModel::TodoIdRole), QByteArray("todoId"));
    QCOMPARE(model.data(model.index(1), TodoListModel::TodoIdRole).toInt(), 7);
    QCOMPARE(model.data(model.index(1), TodoListModel::CompletedRole).toBool(), true);
    // The whole task has to survive the trip through QVariant, not just its single fields.
    QCOMPARE(model.data(model.index(1), TodoListModel::TodoRole).value<Todo>().title(),
             QStringLiteral("Done"));
    QCOMPARE(model.rowOf(7), 1);
    QCOMPARE(model.rowOf(99), -1);
    // Row 5 is past the end of the two rows. The answer is a task with id 0 rather than a failure,
    // so a caller can tell it by that id.
    QCOMPARE(model.todoAt(5).id(), 0);
}

QTEST_GUILESS_MAIN(TodoListModelTest)
#include "tst_todo_list_model.moc"
