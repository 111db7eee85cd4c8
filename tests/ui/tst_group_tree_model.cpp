// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/groups/group_tree_model.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns a variant because the model takes its groups as a QVariantList. The shared flag follows
// from the share count, so the two cannot disagree.
QVariant group(int id, const QString& name, std::optional<int> parent = {}, int shareCount = 0,
               const QString& access = QStringLiteral("owner"), const QString& owner = QString()) {
    QJsonObject json{{"id", id},
                     {"name", name},
                     {"access", access},
                     {"share_count", shareCount},
                     {"is_shared", shareCount > 0}};
    if (parent)
        json.insert("parent", *parent);
    // The owner's name is left out unless a test gives one, as it matters for groups shared by
    // somebody else.
    if (!owner.isEmpty())
        json.insert("owner_name", owner);
    return QVariant::fromValue(Category::fromJson(json));
}

// The rows as the list shows them: "name" for a group, "ALL", "NONE", "HEADING" for the others.
QStringList rowNames(const GroupTreeModel& model) {
    QStringList names;
    // Reads the rows through indexes and roles, the way a view does, so the names reflect what the
    // model really hands out.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const QString kind = index.data(GroupTreeModel::KindRole).toString();
        names.append(kind == u"group" ? index.data(GroupTreeModel::NameRole).toString() : kind.toUpper());
    }
    return names;
}

// Every row signal the model sends, so a test can say exactly which rows moved.
struct RowSignals {
    // The spies count from the moment they are built. The tests build this after the first
    // setGroups, so that filling the model is not counted as a change.
    explicit RowSignals(GroupTreeModel& model)
        : reset(&model, &QAbstractItemModel::modelReset)
        , inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , changed(&model, &QAbstractItemModel::dataChanged) {}

    // Called between the steps of a test, so each step is compared with its own signals alone.
    void clear() {
        reset.clear();
        inserted.clear();
        removed.clear();
        moved.clear();
        changed.clear();
    }

    // The rows (first..last) of each signal of a spy, as "first-last".
    static QStringList ranges(const QSignalSpy& spy) {
        QStringList list;
        for (const QList<QVariant>& arguments : spy) {
            // The signals carry different arguments. dataChanged passes the first and last index,
            // while rowsInserted and rowsRemoved pass a parent index followed by two row numbers.
            // The first argument is an index in both, so it is the second that tells them apart.
            if (arguments.at(0).canConvert<QModelIndex>() && arguments.at(1).canConvert<QModelIndex>())
                list.append(QStringLiteral("%1-%2")
                                .arg(arguments.at(0).value<QModelIndex>().row())
                                .arg(arguments.at(1).value<QModelIndex>().row()));
            else
                list.append(
                    QStringLiteral("%1-%2").arg(arguments.at(1).toInt()).arg(arguments.at(2).toInt()));
        }
        return list;
    }

    QSignalSpy reset;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy moved;
    QSignalSpy changed;
};

} // namespace

// The group list's model changes only the rows involved: what a poll, a fold or a new group does.
class TestGroupTreeModel : public QObject {
    Q_OBJECT

private slots:
    void aPollThatChangesNothingSendsNothing();
    void aChangedShareCountOrOwnerUpdatesThatRowOnly_data();
    void aChangedShareCountOrOwnerUpdatesThatRowOnly();
    void foldingAndUnfoldingMoveOnlyTheChildren();
    void addingRemovingAndRenamingTouchOnlyThoseRows();
};

void TestGroupTreeModel::aPollThatChangesNothingSendsNothing() {
    GroupTreeModel model;
    // The tester follows the model's signals and reports a broken row count or index as a test
    // failure. It is declared after the model, so it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QVariantList groups{group(1, "Home"), group(2, "Work"), group(3, "Family", {}, 0, "write", "Mia")};
    model.setGroups(groups);
    // Write access marks Family as somebody else's group, which puts it under the heading.
    QCOMPARE(rowNames(model), QStringList({"Home", "Work", "HEADING", "Family"}));
    RowSignals spy(model);
    model.setGroups(groups);
    // The fold set and the active id are given the values they already have, which must stay as
    // silent as the repeated groups.
    model.setCollapsed({});
    model.setActiveId(QVariant());
    // No count can be negative, so a sum of 0 means that each of the five signals stayed away.
    QCOMPARE(spy.reset.size() + spy.inserted.size() + spy.removed.size() + spy.moved.size() +
                 spy.changed.size(),
             0);
}

void TestGroupTreeModel::aChangedShareCountOrOwnerUpdatesThatRowOnly_data() {
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantList>("after");
    QTest::addColumn<int>("changedRow");
    // Work is row 1, as there is no "all" row in this model.
    QTest::newRow("share count of an own group")
        << QVariantList{group(1, "Home"), group(2, "Work", {}, 1)}
        << QVariantList{group(1, "Home"), group(2, "Work", {}, 3)} << 1;
    // The expected number is a row and not a position in the list of groups. Family is the second
    // group but row 2, because the heading takes row 1.
    QTest::newRow("owner name of a shared group")
        << QVariantList{group(1, "Home"), group(3, "Family", {}, 0, "write", "Mia")}
        << QVariantList{group(1, "Home"), group(3, "Family", {}, 0, "write", "Mia Lund")} << 2;
    QTest::newRow("access of a shared group")
        << QVariantList{group(1, "Home"), group(3, "Family", {}, 0, "write", "Mia")}
        << QVariantList{group(1, "Home"), group(3, "Family", {}, 0, "read", "Mia")} << 2;
}

void TestGroupTreeModel::aChangedShareCountOrOwnerUpdatesThatRowOnly() {
    QFETCH(QVariantList, before);
    QFETCH(QVariantList, after);
    QFETCH(int, changedRow);
    GroupTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGroups(before);
    // None of the cases changes a name or the order, so the same names must come back after the
    // update.
    const QStringList names = rowNames(model);
    RowSignals spy(model);

    model.setGroups(after);
    QCOMPARE(rowNames(model), names);
    // Both places take the same number, so row 2 gives "2-2". The list has one entry, which also
    // demands exactly one signal.
    QCOMPARE(RowSignals::ranges(spy.changed), QStringList{QStringLiteral("%1-%1").arg(changedRow)});
    QCOMPARE(spy.reset.size() + spy.inserted.size() + spy.removed.size() + spy.moved.size(), 0);
    // The row hands its sheet the new record.
    const Category shown = model.index(changedRow).data(GroupTreeModel::CategoryRole).value<Category>();
    // In each case the changed group is the second one in the list.
    const Category wanted = after.at(1).value<Category>();
    QCOMPARE(shown, wanted);
}

void TestGroupTreeModel::foldingAndUnfoldingMoveOnlyTheChildren() {
    GroupTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The "all" row takes row 0 and moves every group down by one in the numbers below.
    model.setWithAllGroupsRow(true);
    // Meetings is listed after Reports but sorts before it. With Work on row 2, its children take
    // rows 3 and 4.
    model.setGroups({group(1, "Home"), group(2, "Work"), group(3, "Reports", 2), group(4, "Meetings", 2),
                     group(5, "Zoo")});
    QCOMPARE(rowNames(model), QStringList({"ALL", "Home", "Work", "Meetings", "Reports", "Zoo"}));
    RowSignals spy(model);

    model.setCollapsed({2});
    QCOMPARE(rowNames(model), QStringList({"ALL", "Home", "Work", "Zoo"}));
    // Both children leave in a single signal. The numbers are those the rows had before the
    // removal.
    QCOMPARE(RowSignals::ranges(spy.removed), QStringList{"3-4"});
    QCOMPARE(RowSignals::ranges(spy.changed), QStringList{"2-2"}); // its fold mark
    QVERIFY(model.index(2).data(GroupTreeModel::CollapsedRole).toBool());
    QCOMPARE(spy.reset.size() + spy.inserted.size() + spy.moved.size(), 0);

    spy.clear();
    // Unfolding is the exact reverse: the same two rows come back in one insert, and Work again
    // updates its fold mark.
    model.setCollapsed({});
    QCOMPARE(rowNames(model), QStringList({"ALL", "Home", "Work", "Meetings", "Reports", "Zoo"}));
    QCOMPARE(RowSignals::ranges(spy.inserted), QStringList{"3-4"});
    QCOMPARE(RowSignals::ranges(spy.changed), QStringList{"2-2"});
    QCOMPARE(spy.reset.size() + spy.removed.size() + spy.moved.size(), 0);
}

void TestGroupTreeModel::addingRemovingAndRenamingTouchOnlyThoseRows() {
    GroupTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGroups({group(1, "Home"), group(2, "Work")});
    RowSignals spy(model);

    // A new group lands between the two by name.
    model.setGroups({group(1, "Home"), group(2, "Work"), group(6, "Music")});
    QCOMPARE(rowNames(model), QStringList({"Home", "Music", "Work"}));
    // Work slides from row 1 to row 2 without a signal of its own, since the insert already tells
    // a view about the shift.
    QCOMPARE(RowSignals::ranges(spy.inserted), QStringList{"1-1"});
    QCOMPARE(spy.reset.size() + spy.removed.size() + spy.moved.size() + spy.changed.size(), 0);

    // A group that goes takes only its row.
    spy.clear();
    model.setGroups({group(1, "Home"), group(2, "Work")});
    QCOMPARE(RowSignals::ranges(spy.removed), QStringList{"1-1"});

    // A rename that changes the order moves that row and updates it.
    spy.clear();
    model.setGroups({group(1, "Zebra"), group(2, "Work")});
    QCOMPARE(rowNames(model), QStringList({"Work", "Zebra"}));
    // Moving Zebra down or Work up gives the same order, so the number of moves is checked and not
    // their direction.
    QCOMPARE(spy.moved.size(), 1);
    // Row 1 is the place of Zebra after the move, so the update has to name the new row and not
    // the old row 0.
    QCOMPARE(RowSignals::ranges(spy.changed), QStringList{"1-1"});
    QCOMPARE(spy.reset.size() + spy.inserted.size() + spy.removed.size(), 0);

    // The last group gone brings the "no groups" line back.
    spy.clear();
    model.setGroups({});
    QCOMPARE(rowNames(model), QStringList({"NONE"}));
    // Both groups go in one signal, and the "no groups" line is then inserted as a row of its own.
    // Going from groups to none must not fall back on a reset either.
    QCOMPARE(RowSignals::ranges(spy.removed), QStringList{"0-1"});
    QCOMPARE(RowSignals::ranges(spy.inserted), QStringList{"0-0"});
    QCOMPARE(spy.reset.size(), 0);
}

QTEST_MAIN(TestGroupTreeModel)
#include "tst_group_tree_model.moc"
