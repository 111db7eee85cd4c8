// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/widget_interaction.h"

#include "config.h"
#include "platform/log_categories.h"
#include "platform/renewal_lock.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/widget_service.h"
#include "services/net/api_client.h"
#include "services/net/server_discovery.h"
#include "services/net/todo_service.h"
#include "services/sync/background_refresh.h"
#include "services/sync/local_accounts.h"

#include <QPointer>
#include <QUrlQuery>
#include <exception>

namespace {

// Checks the texts that arrive from links and command-line arguments, and completes tasks with or
// without the running app. The parsers turn bad input into nullopt or false plus a debug line.
// Both completion coroutines send the change through complete() and log a std::exception instead
// of passing it on. Without the app, a client is built and its tokens loaded before the request,
// and the feed and reminders are refreshed after it; in the app, that refresh is left to the
// caller.
void ignore(const QString& why) {
    qCDebug(lcDesktop).noquote() << QStringLiteral("Link ignored: %1").arg(why);
}

void logFailure(const std::exception& error) {
    qCDebug(lcDesktop).noquote()
        << QStringLiteral("Widget tick failed: %1").arg(QString::fromUtf8(error.what()));
}

// The service is taken by reference and must live until the update has finished; both callers hold
// it in their own coroutine and await this at once.
QCoro::Task<> complete(TodoService& todos, int id, std::optional<QDate> occurrence) {
    TodoChanges changes;
    changes.completed = true;
    changes.occurrence = occurrence;
    co_await todos.updateTodo(id, changes);
}

} // namespace

std::optional<int> completionTaskId(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    // toInt also fails beyond the range of int, so "99999999999" is refused like "abc". The sign
    // test turns away the -1 that the widget feed carries for a task the user may not edit.
    if (text.isEmpty() || !ok || id <= 0) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Widget tick ignored: %1 is not a task number").arg(text.left(20));
        return std::nullopt;
    }
    return id;
}

std::optional<QDate> completionOccurrence(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The length test is needed because Qt's ISO parsing can accept a date followed by more text,
    // such as a time. An impossible day such as 2026-02-30 has the right length but is not valid.
    if (text.size() != 10 || !day.isValid()) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Widget tick ignored: %1 is not a date").arg(text.left(20));
        return std::nullopt;
    }
    return day;
}

std::optional<int> linkTaskId(const QUrl& link) {
    if (!link.isValid() || (link.host() != QLatin1String("open") && link.host() != QLatin1String("toggle"))) {
        ignore(QStringLiteral("not a task link"));
        return std::nullopt;
    }
    const QString text = QUrlQuery(link).queryItemValue(QStringLiteral("id"));
    if (text.isEmpty()) {
        ignore(QStringLiteral("no task id"));
        return std::nullopt;
    }
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok || id <= 0) {
        ignore(QStringLiteral("the task id %1 is not a task number").arg(text.left(20)));
        return std::nullopt;
    }
    return id;
}

bool linkAccount(const QUrl& link, QString* key) {
    // Cleared first, so the key is empty on every path except a match and an old value of the
    // caller's cannot be mistaken for an account.
    key->clear();
    const QString server = QUrlQuery(link).queryItemValue(QStringLiteral("server"), QUrl::FullyDecoded);
    if (server.isEmpty())
        return true;
    QString refusal;
    const std::optional<server_discovery::ServerAddress> address =
        server_discovery::readAddress(server, &refusal);
    if (!address) {
        ignore(QStringLiteral("the server it names is refused"));
        return false;
    }
    for (const local_accounts::SignedInAccount& account : local_accounts::signedInAccounts()) {
        // Both addresses go through serviceFolder, so they are compared in the same form and not
        // as they were typed or stored.
        if (local_accounts::serviceFolder(account.apiUrl) == local_accounts::serviceFolder(address->base)) {
            *key = local_accounts::keyOf(account);
            return true;
        }
    }
    ignore(QStringLiteral("no account is signed in here to %1").arg(address->shown));
    return false;
}

QCoro::Task<> completeWithoutTheApp(int taskId, std::optional<QDate> occurrence, QUrl apiUrl,
                                    SecureStorage* storage, std::optional<qint64> account) {
    try {
        ApiClient api(apiUrl, storage);
        // The account is chosen before loadTokens(), so that the client knows whose tokens it is
        // to load.
        if (account)
            api.setService(apiUrl, account);
        api.setRenewalLockPath(renewal_lock::defaultPath());
        co_await api.loadTokens();
        // Both tokens must be present here, while completeInTheApp asks only for the access token.
        if (!api.access() || !api.refresh()) {
            qCDebug(lcDesktop).noquote() << "Widget tick ignored: nobody is signed in";
            co_return;
        }
        TodoService todos(&api);
        co_await complete(todos, taskId, occurrence);
        // The feed and the reminders of every signed-in account, each under its own name.
        const QUrl resumed(AppConfig::apiUrl());
        // Reached only when the update did not throw, so a failed tick leaves the feed and
        // reminders alone. With no signed-in account listed, the refresh uses the address this
        // tick was given; otherwise it starts from the configured one, even when the task belongs
        // to an account on another server.
        co_await runBackgroundRefresh(local_accounts::signedInAccounts().isEmpty() ? apiUrl : resumed,
                                      storage, &WidgetService::instance());
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

// The client belongs to the caller and must stay alive until the task has finished.
QCoro::Task<bool> completeInTheApp(int taskId, std::optional<QDate> occurrence, ApiClient* api) {
    if (!api->access()) {
        qCDebug(lcDesktop).noquote() << "Widget tick ignored: nobody is signed in";
        co_return false;
    }
    try {
        TodoService service(api);
        co_await complete(service, taskId, occurrence);
    } catch (const std::exception& error) {
        logFailure(error);
        co_return false;
    }
    co_return true;
}
