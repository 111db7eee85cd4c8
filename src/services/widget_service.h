#pragma once

#include "models/todo.h"

#include <QCoroTask>
#include <QList>

// The feed of the home-screen widget in the key-value store it shares with the app. The one
// instance of the process is reached through instance().
class WidgetService {
public:
    static WidgetService& instance();

    // Rewrites the widget feed from `tasks` and asks the widget to redraw. Never fails.
    QCoro::Task<> update(QList<Todo> tasks);
    // Redraws the widget from the last tasks, after one of its settings changed. Never fails.
    QCoro::Task<> refresh();

private:
    WidgetService() = default;
};
