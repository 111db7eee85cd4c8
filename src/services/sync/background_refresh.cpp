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
#include "services/sync/local_accounts.h"
#include "services/sync/local_store.h"

#include <QFileInfo>
#include <QPointer>
#include <exception>
#include <optional>

namespace {

// The account's local copy, when the app left changes in it that the service has not had yet:
// then the copy is truer than the service's list (a task ticked on the train must not remind).
std::optional<QList<Todo>> tasksWithWaitingChanges(const QUrl& apiUrl) {
    const std::optional<qint64> account = local_accounts::lastSignedIn(apiUrl);
    if (!account || !QFileInfo::exists(LocalStore::pathFor(apiUrl, *account)))
        return std::nullopt;
    try {
        const LocalStore copy(LocalStore::pathFor(apiUrl, *account));
        if (copy.waitingCount() == 0)
            return std::nullopt;
        QList<Todo> tasks;
        for (const QJsonObject& json : copy.records(QStringLiteral("todo"))) {
            try {
                tasks.append(Todo::fromJson(json));
            } catch (const ParseException&) {
                // Left out, as the app leaves it out.
            }
        }
        return tasks;
    } catch (const LocalStoreError& error) {
        qCDebug(lcSync).noquote() << "Background refresh: the local copy could not be read:" << error.what();
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<bool> runBackgroundRefresh(QUrl apiUrl, SecureStorage* storage, WidgetService* widget) {
    try {
        ApiClient api(apiUrl, storage);
        api.setRenewalLockPath(renewal_lock::defaultPath());
        co_await api.loadTokens();
        if (!api.access() || !api.refresh())
            co_return true;
        QList<Todo> tasks;
        if (const std::optional<QList<Todo>> local = tasksWithWaitingChanges(apiUrl))
            tasks = *local;
        else
            tasks = co_await TodoService(&api).fetchTodos();
        co_await widget->update(tasks);
        co_await NotificationService::instance().sync(tasks);
    } catch (const std::exception&) {
        // Quietly: the next period tries again.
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
