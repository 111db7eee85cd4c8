// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rows that screens hand to repeaters: a new list keeps the rows that stay (their delegates,
// focus and scroll with them) and tells only what changed. The row algorithm itself is the task
// list's, tested in tst_todo_list_model; here, what the keyed maps add to it.
#include "providers/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

QVariantMap card(const QVariant& id, const QString& text, const QString& key = {}) {
    QVariantMap row{{QStringLiteral("id"), id}, {QStringLiteral("text"), text}};
    if (!key.isEmpty())
        row.insert(QStringLiteral("key"), key);
    return row;
}

QString textAt(const KeyedListModel& model, int row) {
    return model.data(model.index(row), KeyedListModel::ModelDataRole)
        .toMap()
        .value(QStringLiteral("text"))
        .toString();
}

} // namespace

class TestKeyedListModel : public QObject {
    Q_OBJECT

private slots:
    void aChangedRowIsChangedNotReplaced() {
        KeyedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy count(&model, &KeyedListModel::countChanged);
        model.setRows({card(1, "one"), card(2, "two"), card(3, "three")});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(count.size(), 1);

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setRows({card(1, "one"), card(2, "two, edited"), card(3, "three")});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 1);
        QCOMPARE(inserted.size() + removed.size() + reset.size(), 0);
        QCOMPARE(count.size(), 1);
        QCOMPARE(textAt(model, 1), QStringLiteral("two, edited"));

        // The same list again moves nothing.
        model.setRows(model.rows());
        QCOMPARE(changed.size(), 1);

        model.setRows({card(1, "one"), card(3, "three")});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(count.size(), 2);
        QCOMPARE(model.rows(), (QVariantList{card(1, "one"), card(3, "three")}));
    }

    // Rows of two kinds may share a number: their own key keeps them apart.
    void aKeyOfItsOwnBeatsTheId() {
        KeyedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({card(7, "task seven", "task:7"), card(7, "group seven", "group:7")});
        QCOMPARE(model.rowCount(), 2);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.setRows({card(7, "group seven", "group:7")});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(textAt(model, 0), QStringLiteral("group seven"));
    }

    void delegatesReadTheRowAsModelData() {
        KeyedListModel model;
        model.setRows({card(1, "one")});
        QCOMPARE(model.roleNames().value(KeyedListModel::ModelDataRole), QByteArray("modelData"));
        QCOMPARE(model.roleNames().size(), 1);
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
