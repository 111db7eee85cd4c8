#pragma once

#include <QCoroTask>
#include <QUrl>
#include <optional>

class ApiClient;
class SecureStorage;
class TodoProvider;

// What a tap on a task's circle in the desktop widget does: the widget opens
// brenu://toggle?id=N, and task N is completed on the service. The link always completes; it never
// reopens a task.

// The task id of a toggle link; none, with a log line saying why, for any other link and for an id
// that is missing, not a whole number or negative.
std::optional<int> toggleLinkTaskId(const QUrl& link);

// The link without the app: a client of its own on the stored tokens completes the task, then the
// widget feed and the reminders are rewritten from the service's tasks. Nothing happens while
// nobody is signed in; a failure (a task that is not the user's, no connection) changes nothing
// and is logged. Never fails.
QCoro::Task<> widgetInteractionCallback(std::optional<QUrl> link, QUrl apiUrl, SecureStorage* storage);

// The link in the running app: completes the task through the app's own client and reloads the
// task store, which rewrites the feed and the reminders and shows the tick. Never fails.
QCoro::Task<> completeFromLink(QUrl link, ApiClient* api, TodoProvider* todos);
