// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_server.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

// The real app, in a private X server, driven the way a screen reader drives it: over the session's
// accessibility bus (AT-SPI), finding controls by their accessible names and running their actions,
// with nothing of the app in this process.

namespace {

// One accessible object on the bus: the connection that serves it and its object path.
struct AccessibleRef {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AccessibleRef& ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AccessibleRef& ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

struct AccessibleAction {
    QString name;
    QString description;
    QString keyBinding;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AccessibleAction& action) {
    argument.beginStructure();
    argument << action.name << action.description << action.keyBinding;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AccessibleAction& action) {
    argument.beginStructure();
    argument >> action.name >> action.description >> action.keyBinding;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(AccessibleRef)
Q_DECLARE_METATYPE(AccessibleAction)

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

// What a screen reader sees of the desktop through one accessibility bus.
class ScreenReader {
public:
    explicit ScreenReader(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    QList<AccessibleRef> children(const AccessibleRef& of) const {
        QDBusMessage call = QDBusMessage::createMethodCall(of.service, of.path.path(), accessibleInterface,
                                                           QStringLiteral("GetChildren"));
        const QDBusReply<QList<AccessibleRef>> reply = m_bus.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value() : QList<AccessibleRef>();
    }

    QString name(const AccessibleRef& of) const {
        QDBusMessage call = QDBusMessage::createMethodCall(of.service, of.path.path(),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
        call << accessibleInterface << QStringLiteral("Name");
        const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, 5000);
        return reply.isValid() ? reply.value().variant().toString() : QString();
    }

    // The first object named `name` in any application on the bus, searched breadth first.
    std::optional<AccessibleRef> find(const QString& name) const {
        QList<AccessibleRef> queue = children(desktop());
        for (int seen = 0; !queue.isEmpty() && seen < 5000; ++seen) {
            const AccessibleRef next = queue.takeFirst();
            if (this->name(next) == name)
                return next;
            queue += children(next);
        }
        return std::nullopt;
    }

    // Runs the object's action called `action` ("Press"), as the reader's "activate" does.
    bool run(const AccessibleRef& on, const QString& action) const {
        const QString actionInterface = QStringLiteral("org.a11y.atspi.Action");
        QDBusMessage list = QDBusMessage::createMethodCall(on.service, on.path.path(), actionInterface,
                                                           QStringLiteral("GetActions"));
        const QDBusReply<QList<AccessibleAction>> actions = m_bus.call(list, QDBus::Block, 5000);
        if (!actions.isValid())
            return false;
        for (int i = 0; i < actions.value().size(); ++i) {
            if (actions.value().at(i).name.compare(action, Qt::CaseInsensitive) != 0)
                continue;
            QDBusMessage doAction = QDBusMessage::createMethodCall(
                on.service, on.path.path(), actionInterface, QStringLiteral("DoAction"));
            doAction << i;
            const QDBusReply<bool> done = m_bus.call(doAction, QDBus::Block, 5000);
            return done.isValid() && done.value();
        }
        return false;
    }

private:
    static AccessibleRef desktop() {
        return {QStringLiteral("org.a11y.atspi.Registry"),
                QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    }

    QDBusConnection m_bus;
};

// Starts `process` as the leader of a process group of its own, so that stopping it stops what it
// started too (the accessibility bus's daemon and registry), and nothing outlives the test.
void startAsGroup(QProcess& process) {
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
}

void stopGroup(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    const auto group = static_cast<pid_t>(process.processId());
    ::kill(-group, SIGTERM);
    if (!process.waitForFinished(5000))
        ::kill(-group, SIGKILL);
    process.waitForFinished(2000);
    // The rest of the group, if the leader went first.
    ::kill(-group, SIGKILL);
}

} // namespace

class TestScreenReaderBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aButtonAnswersThePressAction();
    void cleanupTestCase();

private:
    QProcess m_busLauncher;
    QProcess m_display;
    QProcess m_app;
    QTemporaryDir m_home;
    std::unique_ptr<TestServer> m_server;
    std::optional<ScreenReader> m_reader;
};

void TestScreenReaderBus::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session: run through scripts/test (dbus-run-session + scripts/with-keyring)");
    const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    QVERIFY2(QFileInfo(launcher).isExecutable(), "at-spi-bus-launcher is missing: run scripts/deps");
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QVERIFY2(!xvfb.isEmpty(), "Xvfb is missing: run scripts/deps");
    qDBusRegisterMetaType<AccessibleRef>();
    qDBusRegisterMetaType<QList<AccessibleRef>>();
    qDBusRegisterMetaType<AccessibleAction>();
    qDBusRegisterMetaType<QList<AccessibleAction>>();

    // The accessibility bus of this private session, as the desktop starts it for a screen reader.
    QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
    if (!names->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value()) {
        m_busLauncher.setProgram(launcher);
        m_busLauncher.setArguments({QStringLiteral("--launch-immediately")});
        m_busLauncher.setStandardOutputFile(QProcess::nullDevice());
        m_busLauncher.setStandardErrorFile(QProcess::nullDevice());
        startAsGroup(m_busLauncher);
        QVERIFY(m_busLauncher.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(names->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(), 10000);
    }
    QDBusMessage getAddress =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(getAddress, QDBus::Block, 5000);
    QVERIFY2(address.isValid(), qPrintable(address.error().message()));
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("screen reader"));
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    m_reader.emplace(bus);

    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    QVERIFY(m_home.isValid());
    // A private X server on the first free display, which it names once it is ready.
    m_display.setProgram(xvfb);
    m_display.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x800x24")});
    m_display.setStandardErrorFile(QProcess::nullDevice());
    startAsGroup(m_display);
    QVERIFY(m_display.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_display.canReadLine(), 10000);
    const QString display = QStringLiteral(":") + QString::fromLatin1(m_display.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt asks the desktop whether a screen reader runs; this session has no settings service to say.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_app.setProcessEnvironment(environment);
    m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_app.setProgram(QStringLiteral(BRENU_APP_PATH));
    m_app.setArguments({QStringLiteral("--api-base"), m_server->apiUrl()});
    startAsGroup(m_app);
    QVERIFY(m_app.waitForStarted());
}

void TestScreenReaderBus::aButtonAnswersThePressAction() {
    // The sign-in screen is up when its link to the sign-up screen can be read.
    std::optional<AccessibleRef> link;
    QTRY_VERIFY_WITH_TIMEOUT((link = m_reader->find(QStringLiteral("Create an account"))).has_value(), 60000);
    QVERIFY(!m_reader->find(QStringLiteral("Back")));

    QVERIFY(m_reader->run(*link, QStringLiteral("Press")));
    // The press went through as a click: the sign-up screen, with its way back, is on show.
    QTRY_VERIFY_WITH_TIMEOUT(m_reader->find(QStringLiteral("Back")).has_value(), 20000);
}

void TestScreenReaderBus::cleanupTestCase() {
    for (QProcess* process : {&m_app, &m_display, &m_busLauncher})
        stopGroup(*process);
}

QTEST_GUILESS_MAIN(TestScreenReaderBus)
#include "tst_screen_reader_bus.moc"
