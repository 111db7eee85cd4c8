#pragma once

#include "models/todo.h"

#include <QCoroTask>
#include <QList>

// The device's reminder notifications for the user's tasks. The one instance of the process is
// reached through instance().
class NotificationService {
public:
    static NotificationService& instance();

    // Brings the scheduled reminders in line with `tasks`, the whole truth: reminders of tasks not
    // in the list are cancelled. Never fails.
    QCoro::Task<> sync(QList<Todo> tasks);

private:
    NotificationService() = default;
};
