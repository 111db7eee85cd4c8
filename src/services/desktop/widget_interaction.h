// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QDate>
#include <QUrl>
#include <optional>

class ApiClient;
class SecureStorage;

// What a tap on a task's circle in the desktop widget does: the widget starts
// `brenu --complete-task N`, and task N is completed on the service. It always completes; it never
// reopens a task. brenu:// links are another matter: anyone can make the desktop open one, from a
// web page or a chat, so a link only ever opens the task it names.

// The task a brenu:// link names ("brenu://open?id=N", or the older "brenu://toggle?id=N", which
// opens too); none, with a log line saying why, for any other link and for an id that is missing,
// not a whole number or not positive.
std::optional<int> linkTaskId(const QUrl& link);
// The signed-in account a link's task belongs to, when the link names its server
// ("brenu://open?id=N&server=todo.example.org", the server as a user types it): the first account
// signed in here on that server. Empty `key` for a link that names none (the account shown); false
// for one naming a server no account here is signed in to, which opens nothing.
bool linkAccount(const QUrl& link, QString* key);

// The task id given to --complete-task; none, with a log line, unless it is a positive number.
std::optional<int> completionTaskId(const QString& text);

// The occurrence given to --occurrence (the due date the widget showed for a repeating task); none,
// with a log line, unless it is a YYYY-MM-DD date.
std::optional<QDate> completionOccurrence(const QString& text);

// The widget's tick without the app: a client of its own on the stored tokens completes the task,
// then the widget feed and the reminders are rewritten from the service's tasks. Nothing happens
// while nobody is signed in; a failure (a task that is not the user's, no connection) changes
// nothing and is logged. Never fails. `account`: the signed-in account of that service whose task
// it is; unset, the one the service's start resumes.
// `occurrence`, when given, is the occurrence of a repeating task the tick completes: a second tap
// on the same one moves the task on once.
QCoro::Task<> completeWithoutTheApp(int taskId, std::optional<QDate> occurrence, QUrl apiUrl,
                                    SecureStorage* storage, std::optional<qint64> account = std::nullopt);

// The widget's tick in the running app: completes the task through the app's own client. True when
// it was completed; false, with a log line, while nobody is signed in or when the service refused.
// Never fails. The caller reloads its tasks, which rewrites the feed and the reminders.
QCoro::Task<bool> completeInTheApp(int taskId, std::optional<QDate> occurrence, ApiClient* api);
