#include "services/widget_service.h"

WidgetService& WidgetService::instance() {
    static WidgetService service;
    return service;
}

// The task store and the settings already call these at the right moments; writing the feed and
// the redraw request arrive with the widget bridge in a later change.
QCoro::Task<> WidgetService::update(QList<Todo> tasks) {
    Q_UNUSED(tasks);
    co_return;
}

QCoro::Task<> WidgetService::refresh() {
    co_return;
}
