#include "link_command.h"

#include "config.h"
#include "platform/keychain_secure_storage.h"
#include "platform/link_handoff.h"
#include "services/widget_interaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>
#include <QTextStream>

namespace {

const char* linkScheme = "brenu:";

} // namespace

std::optional<QUrl> linkArgument(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String(linkScheme)))
            return QUrl(argument);
    }
    return std::nullopt;
}

int runLinkCommand(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenu"));

    QCommandLineParser parser;
    const QCommandLineOption apiBaseOption(QStringLiteral("api-base"),
                                           QStringLiteral("The service's address (also BRENU_API_BASE)."),
                                           QStringLiteral("URL"));
    parser.addOption(apiBaseOption);
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A brenu:// link to open."));
    parser.process(app);

    QString apiBase = qEnvironmentVariable("BRENU_API_BASE");
    if (parser.isSet(apiBaseOption))
        apiBase = parser.value(apiBaseOption);
    if (!apiBase.isEmpty() && !AppConfig::setApiBase(apiBase)) {
        QTextStream(stderr) << "brenu: refusing the service address " << apiBase
                            << ": it must be https, or http to this machine\n";
        return 2;
    }

    const QUrl link = *linkArgument(argc, argv);
    // Checked here too, so a broken link never wakes the running app.
    if (!toggleLinkTaskId(link))
        return 1;
    if (LinkHandoff::sendToRunningApp(link))
        return 0;
    KeychainSecureStorage keychain;
    QCoro::waitFor(widgetInteractionCallback(link, QUrl(AppConfig::apiUrl()), &keychain));
    return 0;
}

std::unique_ptr<LinkReceiver> listenForLinks(ApiClient* api, TodoProvider* todos) {
    auto receiver = std::make_unique<LinkReceiver>();
    QObject::connect(receiver.get(), &LinkReceiver::linkReceived, receiver.get(),
                     [api, todos](const QUrl& link) { completeFromLink(link, api, todos); });
    if (!receiver->listen())
        return nullptr;
    return receiver;
}
