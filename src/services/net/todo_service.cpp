// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/todo_service.h"

#include "models/records/json_reader.h"
#include "platform/log_categories.h"
#include "services/net/api_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

// None of these touches `this` after its first co_await, so a service that goes away while a
// request is out leaves nothing dangling.

QCoro::Task<QList<Todo>> TodoService::fetchTodos(std::optional<int> categoryId) {
    // With no category this is the plain collection path that createTodo() posts to. A failed
    // request throws out of the co_await, so the caller never gets a partial list.
    const QJsonValue answer = co_await m_api->get(todo_requests::todosPath(categoryId));
    co_return recordsFromJsonArray<Todo>(answer, "task");
}

QCoro::Task<QList<Category>> TodoService::fetchCategories() {
    const QJsonValue answer = co_await m_api->get(todo_requests::categoriesPath());
    co_return recordsFromJsonArray<Category>(answer, "group");
}

// The arguments are taken by value because they must live in the coroutine's own frame: a
// reference to a caller's temporary could be gone once the request suspends it.
QCoro::Task<QList<CalendarEvent>> TodoService::fetchEvents(QDateTime from, QDateTime to) {
    const QJsonValue answer = co_await m_api->get(todo_requests::eventsPath(from, to));
    co_return eventsFromAnswer(answer);
}

QList<CalendarEvent> TodoService::eventsFromAnswer(const QJsonValue& answer) {
    const QJsonValue events = requireObject(answer, "the events answer").value(QLatin1String("events"));
    // value() gives undefined for a missing key, so both {} and {"events": null} mean "no events".
    // A value of another type, such as {"events": 5}, goes on to the check below and throws.
    if (events.isNull() || events.isUndefined())
        return {};
    // Thrown outside the per-event try, so a malformed answer as a whole reaches the caller
    // instead of passing for an empty calendar.
    if (!events.isArray())
        throw ParseException(QStringLiteral("Expected a list of events"));
    // Events come from the user's calendar feeds, which we do not control: one event we cannot
    // read costs only that event, never the others of the answer.
    QList<CalendarEvent> records;
    for (const QJsonValue& element : events.toArray()) {
        // The try stands inside the loop to keep a failure to one element: from [event, 7, event]
        // the 7 throws, is caught here, and the two events are returned in their order.
        try {
            if (!element.isObject())
                throw ParseException(QStringLiteral("Expected every event to be an object"));
            records.append(CalendarEvent::fromJson(element.toObject()));
        } catch (const ParseException& error) {
            // Only ParseException is absorbed. An exception of another type leaves the function
            // and the records read so far are lost.
            qCDebug(lcNet).noquote() << "Calendar event skipped:" << error.what();
        }
    }
    return records;
}

QCoro::Task<Todo> TodoService::fetchTodo(int id) {
    const QJsonValue answer = co_await m_api->get(todo_requests::todoPath(id));
    // Here there is a single record and nothing to skip to, so one that cannot be read throws to
    // the caller, unlike an event in a list.
    co_return Todo::fromJson(requireObject(answer, "the task"));
}

QCoro::Task<Todo> TodoService::createTodo(NewTodo todo) {
    const QJsonValue answer = co_await m_api->post(todo_requests::todosPath(std::nullopt),
                                                   todo_requests::createTodoBody(todo).toJson());
    co_return Todo::fromJson(requireObject(answer, "the new task"));
}

QCoro::Task<Todo> TodoService::updateTodo(int id, TodoChanges changes) {
    const QJsonValue answer =
        co_await m_api->patch(todo_requests::todoPath(id), todo_requests::updateTodoBody(changes).toJson());
    co_return Todo::fromJson(requireObject(answer, "the changed task"));
}

// The answer is dropped: finishing without an exception is the only sign that the delete went
// through.
QCoro::Task<> TodoService::deleteTodo(int id) {
    co_await m_api->del(todo_requests::todoPath(id));
}

QCoro::Task<Category> TodoService::createCategory(QString name, QString color, std::optional<int> parent) {
    const QJsonValue answer = co_await m_api->post(
        todo_requests::categoriesPath(), todo_requests::createCategoryBody(name, color, parent).toJson());
    co_return Category::fromJson(requireObject(answer, "the new group"));
}

// Takes name, color and parent together, not a set of changes as updateTodo() does, so a caller
// altering one of them still has to supply the other two.
QCoro::Task<Category> TodoService::updateCategory(int id, QString name, QString color,
                                                  std::optional<int> parent) {
    const QJsonValue answer = co_await m_api->patch(
        todo_requests::categoryPath(id), todo_requests::updateCategoryBody(name, color, parent).toJson());
    co_return Category::fromJson(requireObject(answer, "the changed group"));
}

QCoro::Task<> TodoService::deleteCategory(int id) {
    co_await m_api->del(todo_requests::categoryPath(id));
}

// The id here is the task's, while removeAttachment() takes the attachment's own; both are plain
// ints, so the compiler will not notice a mix-up.
QCoro::Task<Attachment> TodoService::attach(int todoId, QByteArray bytes, QString filename) {
    const QJsonValue answer = co_await m_api->upload(todo_requests::attachmentsPath(todoId), bytes, filename);
    co_return Attachment::fromJson(requireObject(answer, "the new attachment"));
}

QCoro::Task<> TodoService::removeAttachment(int id) {
    co_await m_api->del(todo_requests::attachmentPath(id));
}

QCoro::Task<QByteArray> TodoService::downloadAttachment(Attachment attachment) {
    co_return co_await m_api->fetchBytes(QUrl(attachment.url()));
}
