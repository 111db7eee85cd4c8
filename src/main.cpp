// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "brenu_app.h"
#include "build_config.h"
#include "config.h"
#include "link_command.h"
#include "platform/app_activation.h"
#include "platform/completion_handoff.h"
#include "platform/device_startup.h"
#include "platform/keychain_secure_storage.h"
#include "platform/renewal_lock.h"
#include "self_test.h"
#include "services/desktop/settings_service.h"
#include "services/desktop/widget_interaction.h"
#include "services/net/api_client.h"
#include "services/sync/local_accounts.h"

#include <QCommandLineParser>
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QTextStream>
#include <cstring>

namespace {

bool hasFlag(int argc, char* argv[], const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    }
    return false;
}

// The platform has to be chosen before the application object exists.
void prepareHeadlessRun() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

} // namespace

int main(int argc, char* argv[]) {
    // The desktop widget's tick is handed on or made without a window.
    if (isCompletionCommand(argc, argv))
        return runCompletionCommand(argc, argv);

    const bool selfTest = hasFlag(argc, argv, "--self-test");
    if (selfTest)
        prepareHeadlessRun();

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brenu"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("brenu"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brenu"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRENU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("brenu, your todos and your week"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption apiBaseOption(QStringLiteral("api-base"),
                                           QStringLiteral("The service's address (also BRENU_API_BASE)."),
                                           QStringLiteral("URL"));
    const QCommandLineOption selfTestOption(QStringLiteral("self-test"),
                                            QStringLiteral("Load every screen offscreen and quit."));
    const QCommandLineOption openTaskOption(
        QStringLiteral("open-task"), QStringLiteral("Open the task with this id (a clicked reminder)."),
        QStringLiteral("ID"));
    const QCommandLineOption accountOption(
        QStringLiteral("account"),
        QStringLiteral("With --open-task: the signed-in account the task belongs to (a clicked reminder)."),
        QStringLiteral("KEY"));
    parser.addOption(apiBaseOption);
    parser.addOption(openTaskOption);
    parser.addOption(accountOption);
    parser.addOption(selfTestOption);
    parser.addPositionalArgument(QStringLiteral("link"),
                                 QStringLiteral("A brenu:// link: opens the task it names."),
                                 QStringLiteral("[link]"));
    parser.process(app);

    registerBrenuQml();

    QString apiBase = qEnvironmentVariable("BRENU_API_BASE");
    if (parser.isSet(apiBaseOption))
        apiBase = parser.value(apiBaseOption);
    if (!apiBase.isEmpty() && !AppConfig::setApiBase(apiBase)) {
        QTextStream(stderr) << "brenu: refusing the service address " << apiBase
                            << ": it must be https, or http to this machine\n";
        return 2;
    }
    if (apiBase.isEmpty())
        local_accounts::resumeLastServer();
    if (selfTest)
        return runSelfTest();
    // The reminder agent this app starts refreshes against the same service.
    if (!apiBase.isEmpty())
        qputenv("BRENU_API_BASE", apiBase.toUtf8());

    // A clicked reminder, or a brenu:// link from anywhere, opens its task, never changes it; it
    // goes to the app that already runs, if there is one.
    int openTask = parser.value(openTaskOption).toInt();
    QString account = parser.value(accountOption);
    if (const std::optional<QUrl> link = linkArgument(argc, argv)) {
        const std::optional<int> linked = linkTaskId(*link);
        if (!linked || !linkAccount(*link, &account))
            return 1;
        openTask = *linked;
    }
    if (openTask > 0 && (account.isEmpty() ? AppActivation::forwardToRunningApp(openTask)
                                           : AppActivation::forwardToRunningApp(account, openTask)))
        return 0;
    // A reminder of one of several accounts: the start shows that account, whose task it is; one
    // no longer signed in here opens nothing.
    const std::optional<local_accounts::SignedInAccount> named =
        account.isEmpty() ? std::nullopt : local_accounts::signedInByKey(account);
    if (!account.isEmpty() && !named)
        openTask = 0;
    AppActivation::instance().OpenTask(openTask);

    // Device services first, each one unable to stop the start.
    QCoro::waitFor(device_startup::initNotifications());
    QCoro::waitFor(device_startup::initBackgroundRefresh());
    device_startup::registerWidgetInteraction();

    KeychainSecureStorage keychain;
    ApiClient api(QUrl(AppConfig::apiUrl()), &keychain);
    if (named) {
        api.setService(named->apiUrl, named->id);
        local_accounts::rememberSignedIn(named->apiUrl, named->id);
    }
    api.setRenewalLockPath(renewal_lock::defaultPath());
    // The keychain answers while the modules load; the start below takes its answer.
    api.beginLoadingTokens();
    BrenuApp root(&api, &SettingsService::instance());
    QQmlApplicationEngine engine;
    const std::unique_ptr<QQmlComponent> window = beginLoadingWindow(&engine);
    // Clicked reminders, links and ticks from the desktop widget reach this run while it lives,
    // all under the app's one bus name.
    AppActivation::instance().registerOnBus();
    const std::unique_ptr<CompletionReceiver> ticks =
        listenForCompletions(&api, root.todoProvider(), [&root] { return root.shownAccountKey(); });
    root.start();

    engine.load(mainWindowUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
