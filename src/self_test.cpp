// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "self_test.h"

#include "brenu_app.h"
#include "config.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "platform/log_categories.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "self_test_cases.h"
#include "services/desktop/settings_service.h"
#include "services/net/api_client.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "theme.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

namespace {

const QString moduleRoot = QStringLiteral("qrc:/qt-project.org/imports/Brenu/");

QStringList g_problems;
QtMessageHandler g_previousHandler = nullptr;

void collectQmlProblems(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_problems.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool waitForFrame(QQuickWindow* window) {
    bool swapped = false;
    const QMetaObject::Connection connection =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
    window->update();
    QElapsedTimer clock;
    clock.start();
    while (!swapped && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
    return swapped;
}

struct Layout {
    const char* name;
    QSize size;
};

// Below and above the width where the task list switches to its wide layout.
constexpr Layout layouts[] = {{"compact", {420, 760}}, {"wide", {1200, 800}}};

// Builds one case in a window of the layout's size and draws it twice (the second frame shows
// what the first frame's work, such as a first load, changed). False when it could not be built.
bool buildCase(QQmlEngine& engine, const SelfTestCase& testCase, const Layout& layout) {
    const QString label = testCase.name + QStringLiteral(" (") + QLatin1String(layout.name) + u')';
    QQuickWindow window;
    window.resize(layout.size);
    const QUrl url = testCase.file.contains(u':') ? QUrl(testCase.file) : QUrl(moduleRoot + testCase.file);
    QQmlComponent component(&engine, url);
    if (component.isError()) {
        qCDebug(lcApp).noquote() << "Self-test:" << label << component.errorString();
        return false;
    }
    QVariantMap properties = testCase.properties;
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    if (!object) {
        qCDebug(lcApp).noquote() << "Self-test:" << label << "was not built:" << component.errorString();
        return false;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object.get())) {
        item->setParentItem(window.contentItem());
        item->setSize(layout.size);
    } else if (object->inherits("QQuickPopup")) {
        object->setProperty("parent", QVariant::fromValue(window.contentItem()));
        QMetaObject::invokeMethod(object.get(), "open");
    } else {
        qCDebug(lcApp).noquote() << "Self-test:" << label << "is neither an item nor a popup";
        return false;
    }
    window.show();
    const bool drawn = waitForFrame(&window) && waitForFrame(&window);
    if (!drawn)
        qCDebug(lcApp).noquote() << "Self-test:" << label << "drew no frame within 10 seconds";
    // With BRENU_SCREENSHOTS set to a folder, each case leaves a picture there to be looked at.
    const QString folder = qEnvironmentVariable("BRENU_SCREENSHOTS");
    if (drawn && !folder.isEmpty())
        window.grabWindow().save(folder + QLatin1Char('/') + QStringLiteral("self-test ") + label +
                                 QStringLiteral(".png"));
    object.reset();
    return drawn;
}

// With an account named in BRENU_SELF_TEST_EMAIL and BRENU_SELF_TEST_PASSWORD, the app signs in to
// the service it is pointed at and loads the account's tasks, as a user's first start would.
// True when no account is named, or when the sign-in and the load both worked.
bool signInAndLoad() {
    const QString email = qEnvironmentVariable("BRENU_SELF_TEST_EMAIL");
    if (email.isEmpty())
        return true;
    // The stores alone, without the app's root: a check must not start the reminder agent or
    // touch the desktop's reminders and widget.
    InMemorySecureStorage secrets;
    ApiClient api(QUrl(AppConfig::apiUrl()), &secrets);
    AuthProvider auth(&api);
    LocalStore copy(QString::fromLatin1(LocalStore::inMemory));
    SyncEngine engine(&api, &copy);
    TodoProvider store;
    store.attachSync(&engine);
    int handedOver = 0;
    store.setHandOver([&handedOver](const QList<Todo>& todos) { handedOver = int(todos.size()); });
    const QString password = qEnvironmentVariable("BRENU_SELF_TEST_PASSWORD");
    bool signedIn = false;
    QCoro::waitFor([](AuthProvider* auth, QString email, QString password, bool* signedIn) -> QCoro::Task<> {
        try {
            co_await auth->login(email, password);
            *signedIn = true;
        } catch (const std::exception& error) {
            qCDebug(lcApp).noquote() << "Self-test: signing in failed:" << error.what();
        }
    }(&auth, email, password, &signedIn));
    if (!signedIn)
        return false;
    QCoro::waitFor(store.load());
    if (!store.error().isEmpty() || store.todos().isEmpty() || handedOver != store.todos().size()) {
        qCDebug(lcApp).noquote() << "Self-test: the signed-in account's tasks did not load:" << store.error();
        return false;
    }
    qCDebug(lcApp).noquote() << "Self-test: signed in and loaded" << store.todos().size() << "tasks";
    return true;
}

} // namespace

int runSelfTest(const QList<SelfTestCase>& cases) {
    g_problems.clear();
    g_previousHandler = qInstallMessageHandler(collectQmlProblems);

    // No tokens, so the session check asks no server; the address only has to be acceptable, and
    // nothing listens there, so screens that load show their failed state.
    InMemorySecureStorage secrets;
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:9/api")), &secrets);
    BrenuApp root(&api, &settings);
    root.start();
    Theme::loadBundledFonts();

    int failures = signInAndLoad() ? 0 : 1;
    {
        QQmlApplicationEngine engine;
        engine.load(QUrl(moduleRoot + QStringLiteral("Main.qml")));
        auto* window = engine.rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) {
            qCDebug(lcApp) << "Self-test: Main.qml did not load";
            ++failures;
        } else if (!waitForFrame(window)) {
            qCDebug(lcApp) << "Self-test: no first frame within 10 seconds";
            ++failures;
        }

        // Every file compiled on its own, so a file no case builds still has its syntax checked.
        QDirIterator files(QStringLiteral(":/qt-project.org/imports/Brenu"), {QStringLiteral("*.qml")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
            if (component.isError()) {
                qCDebug(lcApp).noquote() << "Self-test:" << component.errorString();
                ++failures;
            }
        }

        // Every screen, sheet and dialog built and drawn in both layouts, so bindings run.
        for (const SelfTestCase& testCase : cases) {
            for (const Layout& layout : layouts) {
                if (!buildCase(engine, testCase, layout))
                    ++failures;
            }
        }
    }

    qInstallMessageHandler(g_previousHandler);
    for (const QString& problem : std::as_const(g_problems))
        qCDebug(lcApp).noquote() << "Self-test problem:" << problem;
    const bool passed = failures == 0 && g_problems.isEmpty();
    qCDebug(lcApp) << (passed ? "Self-test passed" : "Self-test failed");
    return passed ? 0 : 1;
}
