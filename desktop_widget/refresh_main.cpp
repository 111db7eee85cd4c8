// brenu-refresh: the widget feed's background refresh as a program of its own, for desktops where
// the resident agent does not run it: fetch the tasks with the stored sign-in, rewrite the feed and
// re-sync the reminders. Once by default; with --repeat every 15 minutes until stopped.

#include "build_config.h"
#include "config.h"
#include "platform/keychain_secure_storage.h"
#include "services/background_refresh.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRENU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Refreshes the brenu desktop widget and reminders."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption apiBaseOption(QStringLiteral("api-base"),
                                           QStringLiteral("The service's address (also BRENU_API_BASE)."),
                                           QStringLiteral("URL"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Refresh every 15 minutes until stopped."));
    parser.addOption(apiBaseOption);
    parser.addOption(repeatOption);
    parser.process(app);

    QString apiBase = qEnvironmentVariable("BRENU_API_BASE");
    if (parser.isSet(apiBaseOption))
        apiBase = parser.value(apiBaseOption);
    if (!apiBase.isEmpty() && !AppConfig::setApiBase(apiBase)) {
        QTextStream(stderr) << "brenu-refresh: refusing the service address " << apiBase
                            << ": it must be https, or http to this machine\n";
        return 2;
    }

    KeychainSecureStorage keychain;
    const BackgroundTaskHandler handler = callbackDispatcher(QUrl(AppConfig::apiUrl()), &keychain);
    if (!parser.isSet(repeatOption)) {
        QCoro::waitFor(handler());
        return 0;
    }
    PeriodicBackgroundTask refresh(handler);
    refresh.start();
    return app.exec();
}
