// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "brenu_app.h"
#include "self_test.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The app's --self-test: the whole QML tree loads offscreen without a QML error or warning, and
// every screen, sheet and dialog is built and drawn in both layouts.
class TestAppSelfTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerBrenuQml(); }

    void buildsEveryScreenSheetAndDialog() {
        QVERIFY(selfTestCases().size() >= 10);
        QCOMPARE(runSelfTest(), 0);
    }

    // A new screen, sheet or dialog (by its name or by the kind of element it is) gets a case, so
    // the self-test builds it; compiling alone misses faults that show only when it is built.
    void everyScreenSheetAndDialogHasACase() {
        QSet<QString> built;
        for (const SelfTestCase& testCase : selfTestCases())
            built.insert(testCase.file);
        const QRegularExpression popupRoot(QStringLiteral("^(Page|Popup|Dialog|Drawer|Menu) \\{"),
                                           QRegularExpression::MultilineOption);
        const QString root = QStringLiteral(":/qt-project.org/imports/Brenu/");
        QDirIterator files(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        int checked = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            const QString file = path.mid(root.size());
            QFile source(path);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const bool isPage = file.endsWith(QStringLiteral("Screen.qml")) ||
                                file.endsWith(QStringLiteral("Sheet.qml")) ||
                                file.endsWith(QStringLiteral("Dialog.qml")) ||
                                popupRoot.match(QString::fromUtf8(source.readAll())).hasMatch();
            if (!isPage)
                continue;
            ++checked;
            QVERIFY2(built.contains(file), qPrintable(file + QStringLiteral(" has no self-test case")));
        }
        QVERIFY(checked >= 15);
    }

    // A fault that shows only when a piece is built (a binding to something that is not there)
    // fails the run, in either layout.
    void failsOnAFaultThatShowsOnlyWhenBuilt_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("unknown name") << QByteArray("import QtQuick\nItem { width: missingThing.width }\n");
        QTest::newRow("wide only") << QByteArray(
            "import QtQuick\nItem { Item { width: parent.width > 900 ? nothing.x : 1 } }\n");
        QTest::newRow("popup") << QByteArray(
            "import QtQuick\nimport QtQuick.Controls.Basic\nPopup { Item { x: notThere.y } }\n");
    }

    void failsOnAFaultThatShowsOnlyWhenBuilt() {
        QFETCH(QByteArray, qml);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Broken.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qml);
        file.close();
        const SelfTestCase broken{QStringLiteral("Broken"), QUrl::fromLocalFile(file.fileName()).toString()};
        QCOMPARE(runSelfTest({broken}), 1);
    }
};

QTEST_MAIN(TestAppSelfTest)
#include "tst_app_self_test.moc"
