// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/groups/group_tree.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Builds the category through its JSON reader, so the tests use the same field names as that
// reader. The count covers the group's own tasks, without those of its sub-groups.
Category group(int id, const QString& name, std::optional<int> parent = {}, int count = 0,
               const QString& access = QStringLiteral("owner")) {
    QJsonObject json{{"id", id}, {"name", name}, {"todo_count", count}, {"access", access}};
    // A top level group has no "parent" key at all, instead of one holding null or zero.
    if (parent)
        json.insert("parent", *parent);
    return Category::fromJson(json);
}

// The tree written as "name(total)[children...]" so a whole shape compares in one line.
QString shape(const QList<GroupNode>& nodes) {
    // Siblings are joined in the order of the list, so a wrong sort order fails the comparison
    // just like a wrong total.
    QStringList parts;
    for (const GroupNode& node : nodes) {
        // This prints the total with everything below the node. A parent with 1 task and a child
        // with 1 task gives "Parent(2)[Child(1)]".
        QString part = QStringLiteral("%1(%2)").arg(node.category.name()).arg(node.total());
        if (!node.children.isEmpty())
            part += QLatin1Char('[') + shape(node.children) + QLatin1Char(']');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// The rows as "kind:name@depth" plus markers: * selected, + collapsed, > has a fold button.
QString rowsText(const QList<GroupTreeRow>& rows) {
    QStringList parts;
    for (const GroupTreeRow& row : rows) {
        // The group is read only for rows of kind Group; the other kinds are written as fixed
        // words.
        switch (row.kind) {
        case GroupTreeRow::Kind::AllGroups:
            parts.append(row.selected ? QStringLiteral("ALL*") : QStringLiteral("ALL"));
            break;
        case GroupTreeRow::Kind::NoGroupsLine:
            parts.append(QStringLiteral("NONE"));
            break;
        case GroupTreeRow::Kind::SharedHeading:
            parts.append(QStringLiteral("SHARED"));
            break;
        case GroupTreeRow::Kind::Group:
            // The markers follow the depth in a fixed order: selected, collapsed, fold button. A
            // collapsed top level Home with children reads "Home@0+>".
            parts.append(QStringLiteral("%1@%2%3%4%5")
                             .arg(row.group->name())
                             .arg(row.depth)
                             .arg(row.selected ? "*" : "")
                             .arg(row.collapsed ? "+" : "")
                             .arg(row.hasChildren && row.canToggle ? ">" : ""));
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Building the group tree from the store's flat list, and the rows the list shows.
class TestGroupTree : public QObject {
    Q_OBJECT

private slots:
    void treeShape_data();
    void treeShape();
    void rows_data();
    void rows();
    void accessMarks();
};

void TestGroupTree::treeShape_data() {
    QTest::addColumn<QList<Category>>("groups");
    QTest::addColumn<QString>("expected");

    QTest::newRow("names sort without case")
        << QList<Category>{group(1, "beta"), group(2, "Alpha"), group(3, "alpha 2")}
        << "Alpha(0) alpha 2(0) beta(0)";
    // Totals add up from the bottom: Seeds has 4, garden 3 + 4 = 7, and Home 2 + 0 + 7 = 9.
    QTest::newRow("children sort too and totals add up")
        << QList<Category>{group(1, "Home", {}, 2), group(2, "garden", 1, 3), group(3, "Attic", 1, 0),
                           group(4, "Seeds", 2, 4)}
        << "Home(9)[Attic(0) garden(7)[Seeds(4)]]";
    // The builder may not rely on a parent coming before its children in the list.
    QTest::newRow("child listed before its parent")
        << QList<Category>{group(2, "Child", 1, 1), group(1, "Parent", {}, 1)} << "Parent(2)[Child(1)]";
    // No group has id 99, so Orphan has nowhere to hang. It must stay visible, with its own 2
    // tasks.
    QTest::newRow("missing parent goes to the top level")
        << QList<Category>{group(5, "Orphan", 99, 2), group(1, "Main")} << "Main(0) Orphan(2)";
    // A and B name each other as parent and C names itself, so none can be reached from a top
    // level group. Each is listed flat with just its own count, and the totals do not run in
    // circles.
    QTest::newRow("a circle of parents stays listed")
        << QList<Category>{group(1, "A", 2, 1), group(2, "B", 1, 1), group(3, "C", 3, 1)} << "A(1) B(1) C(1)";
    QTest::newRow("empty") << QList<Category>{} << "";
}

void TestGroupTree::treeShape() {
    QFETCH(QList<Category>, groups);
    QFETCH(QString, expected);
    QCOMPARE(shape(buildGroupTree(groups)), expected);
}

void TestGroupTree::rows_data() {
    QTest::addColumn<QList<Category>>("groups");
    QTest::addColumn<QVariant>("active");
    QTest::addColumn<QList<int>>("collapsed");
    QTest::addColumn<bool>("allRow");
    QTest::addColumn<QString>("expected");

    // Home, Garden and Seeds form a chain three levels deep. Club has a sub-group in the list, and
    // Team names a parent that is not in it.
    const QList<Category> family{group(1, "Home", {}, 1),          group(2, "Garden", 1, 1),
                                 group(3, "Seeds", 2, 1),          group(4, "Work"),
                                 group(10, "Club", {}, 2, "read"), group(11, "Club sub", 10, 3, "read"),
                                 group(12, "Team", 99, 0, "write")};
    // Without an active group the "all" row is the selected one. Shared groups appear flat: "Club
    // sub" gets no row and Club no fold button.
    QTest::newRow("all expanded, nothing active")
        << family << QVariant() << QList<int>{} << true
        << "ALL* Home@0> Garden@1> Seeds@2 Work@0 SHARED Club@0 Team@0";
    // Only id 1 is collapsed, yet Seeds, two levels down, disappears along with Garden.
    QTest::newRow("collapsed hides every descendant")
        << family << QVariant(4) << QList<int>{1} << true << "ALL Home@0+> Work@0* SHARED Club@0 Team@0";
    // Folding Garden hides just Seeds and leaves Garden itself in place. The false flag drops the
    // "all" row, and a shared group can be the active one.
    QTest::newRow("collapsed middle group, side panel") << family << QVariant(10) << QList<int>{2} << false
                                                        << "Home@0> Garden@1+> Work@0 SHARED Club@0* Team@0";
    // The "no groups" line speaks of the user's own groups, so it shows even though a shared one
    // follows.
    QTest::newRow("only shared groups") << QList<Category>{group(20, "Guild", {}, 0, "read")} << QVariant()
                                        << QList<int>{} << true << "ALL* NONE SHARED Guild@0";
    QTest::newRow("nothing at all") << QList<Category>{} << QVariant() << QList<int>{} << false << "NONE";
}

void TestGroupTree::rows() {
    QFETCH(QList<Category>, groups);
    QFETCH(QVariant, active);
    QFETCH(QList<int>, collapsed);
    QFETCH(bool, allRow);
    QFETCH(QString, expected);

    // An invalid variant means that no group is active. It has to be tested before toInt, which
    // would turn it into 0.
    const std::optional<int> activeId = active.isValid() ? std::optional(active.toInt()) : std::nullopt;
    const QSet<int> folded(collapsed.begin(), collapsed.end());
    const QList<GroupTreeRow> rows = groupTreeRows(groups, activeId, folded, allRow);
    QCOMPARE(rowsText(rows), expected);

    // A collapsed group still counts everything below it, and a shared group counts its hidden
    // sub-groups.
    for (const GroupTreeRow& row : rows) {
        // Home counts 1 + 1 + 1 = 3 whether or not its branch is folded, and Club counts 2 + 3 =
        // 5. Cases without these ids check nothing here.
        if (row.group && row.group->id() == 1)
            QCOMPARE(row.total, 3);
        if (row.group && row.group->id() == 10)
            QCOMPARE(row.total, 5);
    }
}

void TestGroupTree::accessMarks() {
    // Written out by hand because the helper above has no is_shared field. For a group of the
    // user's own that flag decides between a mark and none.
    QJsonObject sharedByMe{{"id", 1}, {"name", "a"}, {"is_shared", true}};
    QCOMPARE(accessMarkFor(Category::fromJson(sharedByMe)), GroupAccessMark::SharedByMe);
    QCOMPARE(accessMarkFor(group(1, "a")), GroupAccessMark::None);
    QCOMPARE(accessMarkFor(group(1, "a", {}, 0, "write")), GroupAccessMark::SharedEditable);
    QCOMPARE(accessMarkFor(group(1, "a", {}, 0, "read")), GroupAccessMark::SharedViewOnly);
}

// Nothing is drawn here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGroupTree)
#include "tst_group_tree.moc"
