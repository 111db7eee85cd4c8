/*
 * Fetches the tasks in the background and passes them first to the widget and then to the
 * notifications. PeriodicBackgroundTask runs its handler once at start and again at each timeout,
 * and callbackDispatcher makes the handler that does the fetching. Errors derived from
 * std::exception end a refresh early, yet it still reports true. The storage is held as a plain
 * pointer, so it must outlive the handler.
 */
#include "services/background_refresh.h"

#include "platform/renewal_lock.h"
#include "services/api_client.h"
#include "services/notification_service.h"
#include "services/todo_service.h"
#include "services/widget_service.h"

#include <QPointer>
#include <exception>

QCoro::Task<bool> runBackgroundRefresh(QUrl apiUrl, SecureStorage* storage, WidgetService* widget) {
    try {
        ApiClient api(apiUrl, storage);
        api.setRenewalLockPath(renewal_lock::defaultPath());
        co_await api.loadTokens();
        // Without both tokens nobody is signed in, so the run ends before any request and leaves
        // the widget and reminders as they are.
        if (!api.access() || !api.refresh())
            co_return true;
        const QList<Todo> tasks = co_await TodoService(&api).fetchTodos();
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
    // The object may be destroyed while the handler is suspended. The guarded pointer reveals that
    // before a member is touched, and the local copy of the handler keeps its captures alive until
    // the run ends.
    QPointer<PeriodicBackgroundTask> self(this);
    const BackgroundTaskHandler handler = m_handler;
    co_await handler();
    if (!self)
        co_return;
    m_running = false;
    emit runFinished();
}
