// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Task titles, notes, group names, file names and display names come from other people. A QML Text
// left at its default format guesses at rich text and renders markup, remote images included, so
// every Text of the app and of the desktop widget names its format: plain, or, in the few places
// whose text the app builds itself from escaped pieces, styled.
class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void everyTextNamesItsFormat_data();
    void everyTextNamesItsFormat();
};

namespace {

// The app's own markup around escaped text.
const QStringList styledAllowed = {QStringLiteral("StatsRow.qml"), QStringLiteral("InvitationCard.qml"),
                                   QStringLiteral("CommandPalette.qml"), QStringLiteral("SearchSheet.qml")};

} // namespace

void TestPlainText::everyTextNamesItsFormat_data() {
    QTest::addColumn<QString>("path");
    const QString tests = QStringLiteral(QT_TESTCASE_SOURCEDIR);
    int found = 0;
    for (const QString& folder :
         {tests + QStringLiteral("/../src"), tests + QStringLiteral("/../desktop_widget")}) {
        QDirIterator files(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
            ++found;
        }
    }
    QVERIFY2(found > 50, "the QML sources were not found");
}

void TestPlainText::everyTextNamesItsFormat() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression opener(QStringLiteral(R"(^\s*(?:[\w.]+:\s*)?(?:Text|Label) \{\s*$)"));
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(!lines[i].contains(QLatin1String("Text.RichText")),
                 qPrintable(QStringLiteral("line %1").arg(i + 1)));
        if (lines[i].contains(QLatin1String("Text.StyledText")))
            QVERIFY2(styledAllowed.contains(QFileInfo(path).fileName()),
                     qPrintable(QStringLiteral("styled text at line %1").arg(i + 1)));
        if (!opener.match(lines[i]).hasMatch())
            continue;
        // The element's own block, up to its closing brace.
        bool named = false;
        int depth = 1;
        for (int j = i + 1; j < lines.size() && depth > 0; ++j) {
            depth += int(lines[j].count(QLatin1Char('{'))) - int(lines[j].count(QLatin1Char('}')));
            if (depth == 1 && lines[j].contains(QLatin1String("textFormat:")))
                named = true;
        }
        QVERIFY2(named,
                 qPrintable(QStringLiteral("the Text at line %1 leaves its format to a guess").arg(i + 1)));
    }
}

QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plain_text.moc"
