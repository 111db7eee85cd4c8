// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The app's name on the session bus, through which clicked reminders and links reach the running
// app, as the process ends.

#include "platform/app_activation.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace {

const char exitFlag[] = "--exit-from-the-event-loop";

// The app's part, in a child process: it takes the app's name on the bus, and ends the way Qt ends
// it when the display goes away, with exit() from inside the event loop, so that only the
// process's statics are torn down.
int exitFromTheEventLoop(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (!AppActivation::instance().registerOnBus())
        return 2;
    QTimer::singleShot(0, [] { std::exit(1); });
    return app.exec();
}

} // namespace

class TestAppActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    }

    // An app that hung at its end would keep the name, and every later reminder click and link
    // would go to a process that never answers.
    void anAppEndedFromWithinLetsGoOfItsName() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(exitFlag)});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the app hung at its end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QTRY_VERIFY(!QDBusConnection::sessionBus()
                         .interface()
                         ->isServiceRegistered(AppActivation::serviceName)
                         .value());
    }
};

int main(int argc, char* argv[]) {
    if (argc == 2 && qstrcmp(argv[1], exitFlag) == 0)
        return exitFromTheEventLoop(argc, argv);
    QCoreApplication app(argc, argv);
    TestAppActivation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_activation.moc"
