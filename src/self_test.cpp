#include "self_test.h"

#include "brenu_app.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QDebug>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

namespace {

QStringList g_problems;
QtMessageHandler g_previousHandler = nullptr;

void collectQmlProblems(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_problems.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool waitForFirstFrame(QQuickWindow* window) {
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    QElapsedTimer clock;
    clock.start();
    while (!swapped && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return swapped;
}

} // namespace

int runSelfTest() {
    g_problems.clear();
    g_previousHandler = qInstallMessageHandler(collectQmlProblems);

    // No tokens, so the session check asks no server; the address only has to be acceptable.
    InMemorySecureStorage secrets;
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:9/api")), &secrets);
    BrenuApp root(&api, &settings);

    int failures = 0;
    {
        QQmlApplicationEngine engine;
        engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/Main.qml")));
        auto* window = engine.rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) {
            qDebug() << "Self-test: Main.qml did not load";
            ++failures;
        } else if (!waitForFirstFrame(window)) {
            qDebug() << "Self-test: no first frame within 10 seconds";
            ++failures;
        }

        // Every file on its own, so screens the start does not show are compiled too.
        QDirIterator files(QStringLiteral(":/qt-project.org/imports/Brenu"), {QStringLiteral("*.qml")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
            if (component.isError()) {
                qDebug().noquote() << "Self-test:" << component.errorString();
                ++failures;
            }
        }
    }

    qInstallMessageHandler(g_previousHandler);
    for (const QString& problem : std::as_const(g_problems))
        qDebug().noquote() << "Self-test problem:" << problem;
    const bool passed = failures == 0 && g_problems.isEmpty();
    qDebug() << (passed ? "Self-test passed" : "Self-test failed");
    return passed ? 0 : 1;
}
