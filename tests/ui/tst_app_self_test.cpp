#include "brenu_app.h"
#include "self_test.h"

#include <QFile>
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
