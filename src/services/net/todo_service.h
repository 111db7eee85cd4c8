// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/attachment.h"
#include "models/records/calendar_event.h"
#include "models/records/category.h"
#include "models/records/todo.h"
#include "services/net/todo_requests.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

// One operation per task, group, event and attachment endpoint, turning answers into records.
// Stateless besides the client it talks through, and it catches nothing: ApiException,
// TransportException and ParseException reach the caller, which words them.
class TodoService {
public:
    explicit TodoService(ApiClient* api)
        : m_api(api) {}

    // All tasks, or only those of one group.
    QCoro::Task<QList<Todo>> fetchTodos(std::optional<int> categoryId = std::nullopt);
    QCoro::Task<QList<Category>> fetchCategories();
    // Events of the whole local days from `from` to `to`.
    QCoro::Task<QList<CalendarEvent>> fetchEvents(QDateTime from, QDateTime to);

    // One task as the service has it now.
    QCoro::Task<Todo> fetchTodo(int id);
    QCoro::Task<Todo> createTodo(NewTodo todo);
    QCoro::Task<Todo> updateTodo(int id, TodoChanges changes);
    QCoro::Task<> deleteTodo(int id);

    // `parent` is none for a top-level group.
    QCoro::Task<Category> createCategory(QString name, QString color, std::optional<int> parent);
    QCoro::Task<Category> updateCategory(int id, QString name, QString color, std::optional<int> parent);
    // The group goes to the trash with its sub-groups and their tasks.
    QCoro::Task<> deleteCategory(int id);

    QCoro::Task<Attachment> attach(int todoId, QByteArray bytes, QString filename);
    QCoro::Task<> removeAttachment(int id);
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);

    // The events of an events answer: an object whose "events" list may be null or absent.
    static QList<CalendarEvent> eventsFromAnswer(const QJsonValue& answer);

private:
    ApiClient* m_api;
};
