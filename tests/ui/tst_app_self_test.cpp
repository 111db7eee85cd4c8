#include "brenu_app.h"
#include "self_test.h"

#include <QTest>

// The app's --self-test: the whole QML tree loads offscreen without a QML error or warning.
class TestAppSelfTest : public QObject {
    Q_OBJECT

private slots:
    void loadsEveryScreen() {
        registerBrenuQml();
        QCOMPARE(runSelfTest(), 0);
    }
};

QTEST_MAIN(TestAppSelfTest)
#include "tst_app_self_test.moc"
