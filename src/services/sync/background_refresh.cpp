// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/background_refresh.h"

#include "models/records/parse_exception.h"
#include "platform/log_categories.h"
#include "platform/renewal_lock.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/widget_service.h"
#include "services/net/api_client.h"
#include "services/net/todo_service.h"
#include "services/sync/account_reminders.h"
#include "services/sync/local_accounts.h"
#include "services/sync/local_store.h"

#include <QFileInfo>
#include <QPointer>
#include <exception>
#include <optional>

namespace {

// One account's tasks as the service has them, or as its copy has them while that holds changes
// the service has not had yet (a task ticked on the train must not remind).
QCoro::Task<std::optional<QList<Todo>>> tasksOf(QUrl apiUrl, std::optional<qint64> account,
                                                SecureStorage* storage) {
    ApiClient api(apiUrl, storage);
    if (account)
        api.setService(apiUrl, account);
    api.setRenewalLockPath(renewal_lock::defaultPath());
    co_await api.loadTokens();
    if (!api.access() || !api.refresh())
        co_return std::nullopt;
    const std::optional<qint64> owner = account ? account : local_accounts::lastSignedIn(apiUrl);
    if (owner && account_reminders::copyHasWaitingChanges({apiUrl, *owner}))
        co_return account_reminders::tasksInCopy({apiUrl, *owner});
    co_return co_await TodoService(&api).fetchTodos();
}

} // namespace

QCoro::Task<bool> runBackgroundRefresh(QUrl apiUrl, SecureStorage* storage, WidgetService* widget) {
    const QList<local_accounts::SignedInAccount> accounts = local_accounts::signedInAccounts();
    if (accounts.isEmpty()) {
        // Signed in before accounts were listed: the service's last session.
        try {
            if (const std::optional<QList<Todo>> tasks = co_await tasksOf(apiUrl, std::nullopt, storage)) {
                co_await widget->update(*tasks);
                co_await NotificationService::instance().sync(*tasks);
            }
        } catch (const std::exception&) {
            // Quietly: the next period tries again.
        }
        co_return true;
    }
    // Every signed-in account's reminders and widget page; the widget opens on the account the
    // app shows.
    const std::optional<qint64> resumed = local_accounts::lastSignedIn(apiUrl);
    std::optional<QList<Todo>> shownTasks;
    ReminderOwner shownOwner;
    QList<WidgetService::AccountTasks> others;
    for (const local_accounts::SignedInAccount& account : accounts) {
        const bool shown = resumed && account == local_accounts::SignedInAccount{apiUrl, *resumed};
        try {
            const std::optional<QList<Todo>> tasks = co_await tasksOf(account.apiUrl, account.id, storage);
            if (!tasks)
                continue;
            const ReminderOwner owner = account_reminders::ownerOf(account, shown);
            if (shown) {
                shownTasks = tasks;
                shownOwner = owner;
            } else {
                others.append({owner.account, owner.label, *tasks});
            }
            co_await NotificationService::instance().sync(*tasks, owner);
        } catch (const std::exception& error) {
            // Quietly for the others: the next period tries again.
            qCDebug(lcSync).noquote() << "Background refresh of one account failed:" << error.what();
        }
    }
    if (shownTasks) {
        widget->setAccounts(shownOwner.account, shownOwner.label, others);
        co_await widget->update(*shownTasks);
    }
    co_return true;
}

BackgroundTaskHandler callbackDispatcher(QUrl apiUrl, SecureStorage* storage) {
    return [apiUrl, storage]() { return runBackgroundRefresh(apiUrl, storage, &WidgetService::instance()); };
}

PeriodicBackgroundTask::PeriodicBackgroundTask(BackgroundTaskHandler handler,
                                               std::chrono::milliseconds period, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, [this] { runOnce(); });
}

void PeriodicBackgroundTask::start() {
    m_timer.start();
    runOnce();
}

QCoro::Task<> PeriodicBackgroundTask::runOnce() {
    // A run slower than the period is not joined by a second one.
    if (m_running)
        co_return;
    m_running = true;
    QPointer<PeriodicBackgroundTask> self(this);
    const BackgroundTaskHandler handler = m_handler;
    co_await handler();
    if (!self)
        co_return;
    m_running = false;
    emit runFinished();
}
