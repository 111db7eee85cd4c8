// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link_command.h"

#include "config.h"
#include "platform/completion_handoff.h"
#include "platform/keychain_secure_storage.h"
#include "platform/log_categories.h"
#include "providers/todo_provider.h"
#include "services/desktop/widget_interaction.h"
#include "services/net/api_client.h"
#include "services/sync/local_accounts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTextStream>

namespace {

// Recognizes a link or a widget's tick on the command line and carries out the tick. A tick is
// checked first, then offered to the running app, and completed by this process when the app does
// not take it. In the app, the receiver's handlers complete a tick through the app's own client
// and reload the task store, or, for another signed-in account, use that account's address and id.
// On both sides an empty occurrence text means that the tick names no date.
const char* linkScheme = "brenu:";
const char* completionFlag = "--complete-task";

// A tick handed over by the widget: completed through the app's client, then the task store
// reloads, which shows the tick and rewrites the feed and the reminders.
QCoro::Task<> completeAndReload(int taskId, std::optional<QDate> occurrence, ApiClient* api,
                                TodoProvider* todos) {
    // The store may be destroyed while the completion is awaited; the pointer is then null and the
    // reload is skipped, as it is after a completion that reports false.
    QPointer<TodoProvider> store(todos);
    if (co_await completeInTheApp(taskId, occurrence, api) && store)
        co_await store->load();
}

} // namespace

std::optional<QUrl> linkArgument(int argc, char* argv[]) {
    // Starts at 1 to skip the program's name; the first argument with the prefix wins.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String(linkScheme)))
            return QUrl(argument);
    }
    return std::nullopt;
}

bool isCompletionCommand(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        // Matches both "--complete-task 5" and "--complete-task=5"; requiring the equals sign
        // keeps a longer option with the same beginning from matching.
        if (qstrcmp(argv[i], completionFlag) == 0 ||
            QByteArray(argv[i]).startsWith(QByteArray(completionFlag) + '='))
            return true;
    }
    return false;
}

// Creates its own application object, so none may exist yet. Exits with 2 for a refused address, 1
// for a bad id, date or account, and 0 once the tick was handed over or its completion here has
// ended.
int runCompletionCommand(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenu"));

    QCommandLineParser parser;
    const QCommandLineOption apiBaseOption(QStringLiteral("api-base"),
                                           QStringLiteral("The service's address (also BRENU_API_BASE)."),
                                           QStringLiteral("URL"));
    const QCommandLineOption completeOption(
        QStringLiteral("complete-task"),
        QStringLiteral("Complete the task with this id (the widget's tick)."), QStringLiteral("ID"));
    const QCommandLineOption occurrenceOption(
        QStringLiteral("occurrence"),
        QStringLiteral("With --complete-task: the due date of the repeating task's occurrence."),
        QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption accountOption(
        QStringLiteral("account"),
        QStringLiteral("With --complete-task: the signed-in account the task belongs to."),
        QStringLiteral("KEY"));
    parser.addOption(apiBaseOption);
    parser.addOption(completeOption);
    parser.addOption(occurrenceOption);
    parser.addOption(accountOption);
    // Ends the process itself on an unknown option or a missing value, so the code below sees
    // well-formed options.
    parser.process(app);

    // The option beats the environment variable, even when its value is empty: that leads to the
    // last server used.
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

    // Checked here too, so a broken id never wakes the running app.
    const std::optional<int> taskId = completionTaskId(parser.value(completeOption));
    if (!taskId)
        return 1;
    // A missing date is fine and stays unset; one that is given but unreadable stops the tick.
    std::optional<QDate> occurrence;
    if (parser.isSet(occurrenceOption)) {
        occurrence = completionOccurrence(parser.value(occurrenceOption));
        if (!occurrence)
            return 1;
    }
    // A tick names its account when several are signed in; one no longer signed in ticks nothing.
    const QString account = parser.value(accountOption);
    const std::optional<local_accounts::SignedInAccount> named =
        account.isEmpty() ? std::nullopt : local_accounts::signedInByKey(account);
    if (!account.isEmpty() && !named) {
        qCDebug(lcDesktop) << "Widget tick ignored: its account is not signed in here";
        return 1;
    }
    // The handoff carries the date as ISO text, such as "2026-03-05", which the receiving side
    // parses again.
    const QString occurrenceText = occurrence ? occurrence->toString(Qt::ISODate) : QString();
    if (CompletionHandoff::sendToRunningApp(*taskId, occurrenceText, account))
        return 0;
    KeychainSecureStorage keychain;
    // A named account's own address takes precedence over the option and the environment variable;
    // without a name, the configured address is used and no owner is passed.
    const QUrl apiUrl = named ? named->apiUrl : QUrl(AppConfig::apiUrl());
    const std::optional<qint64> owner = named ? std::optional<qint64>(named->id) : std::nullopt;
    // Blocks while serving events until the completion ends, which also keeps the keychain on this
    // stack frame alive for as long as the coroutine uses it.
    QCoro::waitFor(completeWithoutTheApp(*taskId, occurrence, apiUrl, &keychain, owner));
    return 0;
}

// The receiver is the context of both connections, so destroying it ends them. The client and the
// store are captured as plain pointers and must outlive it. Returns null when listening fails.
std::unique_ptr<CompletionReceiver> listenForCompletions(ApiClient* api, TodoProvider* todos,
                                                         std::function<QString()> shownAccount) {
    auto receiver = std::make_unique<CompletionReceiver>();
    // A tick of another signed-in account's task goes to that account's server on its own session;
    // the shown account's goes through the app.
    QObject::connect(receiver.get(), &CompletionReceiver::accountCompletionRequested, receiver.get(),
                     [api, todos, shownAccount](const QString& account, int taskId, const QString& text) {
                         std::optional<QDate> occurrence;
                         if (!text.isEmpty() && !(occurrence = completionOccurrence(text)))
                             return;
                         // Asked anew for each tick, since the user may have switched accounts
                         // since the listener was set up.
                         if (account == shownAccount()) {
                             // The task is not awaited: it starts at once and goes on after this
                             // handler returns.
                             completeAndReload(taskId, occurrence, api, todos);
                             return;
                         }
                         const std::optional<local_accounts::SignedInAccount> named =
                             local_accounts::signedInByKey(account);
                         if (!named) {
                             qCDebug(lcDesktop) << "Widget tick ignored: its account is not signed in here";
                             return;
                         }
                         completeWithoutTheApp(taskId, occurrence, named->apiUrl, api->secureStorage(),
                                               named->id);
                     });
    QObject::connect(receiver.get(), &CompletionReceiver::completionRequested, receiver.get(),
                     [api, todos](int taskId, const QString& text) {
                         // Sent by our own program; an occurrence that is no date drops the tick.
                         std::optional<QDate> occurrence;
                         if (!text.isEmpty() && !(occurrence = completionOccurrence(text)))
                             return;
                         completeAndReload(taskId, occurrence, api, todos);
                     });
    // Listening starts after both handlers are connected, so the first tick to arrive already
    // finds them.
    if (!receiver->listen())
        return nullptr;
    return receiver;
}
