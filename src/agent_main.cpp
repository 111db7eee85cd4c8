// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// brenu-agent: the resident helper without a window that shows reminders while the app is closed,
// and refreshes the widget feed and the reminders every 15 minutes.

#include "build_config.h"
#include "config.h"
#include "platform/keychain_secure_storage.h"
#include "platform/log_categories.h"
#include "platform/pending_reminder_file.h"
#include "platform/reminder_agent.h"
#include "services/sync/background_refresh.h"
#include "services/sync/local_accounts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    // The app that started this agent may be gone, and with it the pipe our log lines go to: a
    // write there must fail quietly instead of ending the agent and every reminder with it.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenu"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRENU_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows brenu's reminders while the app is closed and refreshes the widget's tasks "
                       "every 15 minutes. The app starts it, and at login its autostart entry does."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    ReminderAgent reminders(PendingReminderFile(),
                            QCoreApplication::applicationDirPath() + QStringLiteral("/brenu"));
    if (!reminders.start()) {
        qCDebug(lcDesktop) << "Reminder agent already running";
        return 0;
    }

    // The app that started this agent hands down the service it talks to; a start at login uses
    // the built-in one.
    const QString apiBase = qEnvironmentVariable("BRENU_API_BASE");
    if (!apiBase.isEmpty() && !AppConfig::setApiBase(apiBase))
        qCDebug(lcDesktop).noquote() << "Background refresh: refusing the service address" << apiBase;
    if (apiBase.isEmpty())
        local_accounts::resumeLastServer();
    KeychainSecureStorage keychain;
    PeriodicBackgroundTask refresh(callbackDispatcher(QUrl(AppConfig::apiUrl()), &keychain));
    refresh.start();

    return app.exec();
}
