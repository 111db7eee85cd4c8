// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/text/fuzzy_match.h"
#include "models/text/palette_ranking.h"
#include "models/text/task_search.h"
#include "providers/command_list.h"

#include <QtTest>

namespace {

using Kind = PaletteItem::Kind;

// The palette's items as the app builds them: its commands, then groups, then tasks.
QList<PaletteItem> paletteItems() {
    // Takes just the commands flagged for the palette, so a command without the flag cannot turn
    // up in a ranking here. The groups and tasks after them have fixed keys, which the rows in
    // ranks_data name.
    QList<PaletteItem> items;
    for (const CommandList::Command& command : CommandList::all()) {
        if (command.inPalette)
            items.append({Kind::Command, QStringLiteral("command:") + command.id, command.text});
    }
    items.append({Kind::Group, QStringLiteral("group:1"), QStringLiteral("Work")});
    items.append({Kind::Group, QStringLiteral("group:2"), QStringLiteral("Home / Errands")});
    items.append({Kind::Group, QStringLiteral("group:3"), QStringLiteral("Café")});
    items.append({Kind::Task, QStringLiteral("task:10"), QStringLiteral("Plan the party")});
    items.append({Kind::Task, QStringLiteral("task:11"), QStringLiteral("Review planning doc")});
    items.append({Kind::Task, QStringLiteral("task:12"), QStringLiteral("Buy a new tent")});
    items.append({Kind::Task, QStringLiteral("task:13"), QStringLiteral("Workout")});
    return items;
}

// Returns the keys of the first count entries in ranked order. mid() stops at the end of a short
// list, so a ranking with too few entries gives a shorter key list and the comparison fails
// cleanly.
QStringList keysOf(const QList<RankedPaletteItem>& ranked, int count) {
    QStringList keys;
    for (const RankedPaletteItem& entry : ranked.mid(0, count))
        keys.append(entry.item.key);
    return keys;
}

Todo task(int id, const QString& title, const QString& notes, bool completed = false) {
    QJsonObject json{
        {"id", id}, {"title", title}, {"notes", notes}, {"completed", completed}, {"priority", 2}};
    return Todo::fromJson(json);
}

} // namespace

// How the command palette orders what it offers, and how search finds tasks by their words.
class TestPaletteRanking : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix and runs the slot once per row, so
    // the two names have to change together.
    void ranks_data();
    void ranks();
    void matchesAreMarkedAndEscaped();
    void searchFindsTitlesAndNotes_data();
    void searchFindsTitlesAndNotes();
    void everyKeyIsDeclaredOnce();
};

void TestPaletteRanking::ranks_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("first"); // the first rows, in order

    // "Buy a new tent" also has n and t at word starts (positions 6 and 10), so New task has to
    // win on more than that.
    QTest::newRow("word start beats inside") << "nt" << QStringList() << QStringList{"command:newTask"};
    QTest::newRow("exact name first") << "settings" << QStringList() << QStringList{"command:settings"};
    QTest::newRow("planner") << "planner" << QStringList() << QStringList{"command:viewWeek"};
    // "Work" is the whole name of the group, while "Workout" merely begins with the query, so the
    // group comes first and the task second.
    QTest::newRow("group by its name") << "work" << QStringList() << QStringList{"group:1", "task:13"};
    QTest::newRow("part of a group path") << "errands" << QStringList() << QStringList{"group:2"};
    QTest::newRow("accents aside") << "cafe" << QStringList() << QStringList{"group:3"};
    QTest::newRow("case aside") << "DARK" << QStringList() << QStringList{"command:toggleDark"};
    QTest::newRow("a task by its title") << "tent" << QStringList() << QStringList{"task:12"};
    // "Plan the party" starts with the query and "Review planning doc" has it further in; being in
    // the recent list is what lifts task:11 to the top.
    QTest::newRow("recency breaks a near tie") << "plan" << QStringList{"task:11"} << QStringList{"task:11"};
    QTest::newRow("without recency") << "plan the" << QStringList() << QStringList{"task:10"};
    QTest::newRow("nothing typed: recent, then commands")
        << "" << QStringList{"group:2", "task:12"} << QStringList{"group:2", "task:12", "command:newTask"};
    QTest::newRow("no match") << "zzz" << QStringList() << QStringList();
    QTest::newRow("keys are not offered") << "edit the selected" << QStringList() << QStringList();
}

void TestPaletteRanking::ranks() {
    QFETCH(QString, query);
    QFETCH(QStringList, recent);
    QFETCH(QStringList, first);
    const QList<RankedPaletteItem> ranked = rankPaletteItems(query, paletteItems(), recent, 50);
    // Compares just the leading entries, so a row need not list what ranks below them.
    QCOMPARE(keysOf(ranked, int(first.size())), first);
    // With no expected keys the comparison above asks for zero entries and passes for any ranking.
    // This check is what gives the "no match" rows their meaning.
    if (first.isEmpty())
        QVERIFY(ranked.isEmpty());
}

void TestPaletteRanking::matchesAreMarkedAndEscaped() {
    const std::optional<FuzzyMatch> match = fuzzyMatch(QStringLiteral("nt"), QStringLiteral("New task"));
    QVERIFY(match);
    // N is at 0 and t at 4, after "ew" and the space. The extra parentheses keep the macro from
    // splitting the braced list at its comma.
    QCOMPARE(match->positions, (QList<int>{0, 4}));
    QCOMPARE(markedText(QStringLiteral("New task"), match->positions),
             QStringLiteral("<b>N</b>ew <b>t</b>ask"));
    // Other people's titles are text: their markup is escaped, ours is not.
    QCOMPARE(markedText(QStringLiteral("<img src=x>"), {1, 2, 3}),
             QStringLiteral("&lt;<b>img</b> src=x&gt;"));
    // The query's characters must come in its order.
    QVERIFY(!fuzzyMatch(QStringLiteral("tn"), QStringLiteral("New task")));
}

void TestPaletteRanking::searchFindsTitlesAndNotes_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("a word in the notes") << "passport" << QList<int>{2};
    QTest::newRow("title before notes") << "tickets" << QList<int>{3, 1};
    // Task 1 has "train" in its title and "Tickets" in its notes, so the words of a query may be
    // spread over both fields.
    QTest::newRow("every word must appear") << "tickets train" << QList<int>{1};
    // Both titles hold the word. Task 4 is completed, so it comes after task 5 despite its lower
    // id.
    QTest::newRow("done tasks too, after open ones") << "milk" << QList<int>{5, 4};
    QTest::newRow("accents and case aside") << "CAFE" << QList<int>{6};
    // A query of spaces finds nothing; it does not list all tasks.
    QTest::newRow("blank") << "   " << QList<int>{};
    QTest::newRow("nothing") << "zebra" << QList<int>{};
}

void TestPaletteRanking::searchFindsTitlesAndNotes() {
    QFETCH(QString, query);
    QFETCH(QList<int>, ids);
    TaskSearchIndex index;
    index.rebuild({task(1, "Book the train", "Tickets for Friday"),
                   task(2, "Renew documents", "Bring the passport"), task(3, "Print tickets", ""),
                   task(4, "Buy milk", "", true), task(5, "Milk the goats", ""),
                   task(6, "Meet at the Café", "")});
    QList<int> found;
    for (const TaskSearchIndex::Hit& hit : index.search(query, 20))
        found.append(hit.todoId);
    // Compares the whole list in order, so an extra hit fails the row as much as a missing one.
    QCOMPARE(found, ids);
}

void TestPaletteRanking::everyKeyIsDeclaredOnce() {
    // Maps a key to the id of the command that claimed it first, so a clash can be reported with
    // both names.
    QHash<QString, QString> owners;
    for (const CommandList::Command& command : CommandList::all()) {
        QVERIFY2(!command.text.isEmpty(), qPrintable(command.id));
        for (const QString& key : command.keys) {
            QVERIFY2(!owners.contains(key),
                     qPrintable(key + " is bound to " + owners.value(key) + " and " + command.id));
            // Inserted after the check, so a command that lists the same key twice fails too.
            owners.insert(key, command.id);
        }
    }
    QCOMPARE(CommandList::shortcutText(QStringLiteral("palette")), QStringLiteral("Ctrl+K"));
}

// Runs under a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPaletteRanking)
#include "tst_palette_ranking.moc"
