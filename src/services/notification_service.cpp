#include "services/notification_service.h"

NotificationService& NotificationService::instance() {
    static NotificationService service;
    return service;
}

QCoro::Task<> NotificationService::sync(QList<Todo> tasks) {
    // The task store already hands its list over after every load, tick and delete; the
    // scheduling itself arrives with the notification scheduler in a later change.
    Q_UNUSED(tasks);
    co_return;
}
