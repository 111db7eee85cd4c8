#include "providers/change_steps.h"

#include "services/api_exception.h"
#include "services/todo_service.h"
#include "services/trash_service.h"

#include <algorithm>

namespace change_steps {

namespace {

constexpr qsizetype kLongestName = 40;

QList<QDateTime> reminderTimes(const Todo& todo) {
    QList<QDateTime> times;
    for (const Reminder& reminder : todo.reminders())
        times.append(reminder.remindAt().toUTC());
    std::sort(times.begin(), times.end());
    return times;
}

// What to send so that `current` becomes `target` again: only the fields that differ.
TodoChanges changesToMatch(const Todo& current, const Todo& target) {
    TodoChanges changes;
    if (current.title() != target.title())
        changes.title = target.title();
    if (current.notes() != target.notes())
        changes.notes = target.notes();
    if (current.category() != target.category()) {
        changes.categoryId = target.category();
        changes.clearCategory = !target.category();
    }
    if (current.priority() != target.priority())
        changes.priority = target.priority();
    if (current.dueDate() != target.dueDate()) {
        if (target.hasDueDate())
            changes.dueDate = target.dueDate();
        changes.clearDueDate = !target.hasDueDate();
    }
    if (current.dueTimeLabel() != target.dueTimeLabel()) {
        changes.dueTime = target.dueTimeLabel();
        changes.clearDueTime = !target.dueTimeLabel();
    }
    if (current.estimatedMinutes() != target.estimatedMinutes()) {
        changes.estimatedMinutes = target.estimatedMinutes();
        changes.clearEstimate = !target.estimatedMinutes();
    }
    if (current.autoComplete() != target.autoComplete())
        changes.autoComplete = target.autoComplete();
    if (current.completed() != target.completed())
        changes.completed = target.completed();
    if (reminderTimes(current) != reminderTimes(target))
        changes.reminderTimes = reminderTimes(target);
    if (current.recurrence() != target.recurrence() || current.recurrenceFrom() != target.recurrenceFrom()) {
        changes.recurrence = target.recurrence();
        changes.clearRecurrence = !target.recurrence();
        changes.recurrenceFrom = target.recurrenceFrom();
        changes.timeZone = userTimeZoneName();
    }
    return changes;
}

QString changedElsewhere(const QString& name) {
    return QStringLiteral("%1 was changed elsewhere since, so it was left as it is.").arg(quoted(name));
}

// The task as the service has it now, which must still be `expected`.
QCoro::Task<Todo> checkedTask(TodoService service, Todo expected) {
    std::optional<Todo> current;
    try {
        current = co_await service.fetchTodo(expected.id());
    } catch (const ApiException&) {
        throw ChangeConflict(QStringLiteral("%1 is no longer there.").arg(quoted(expected.title())));
    }
    if (!sameTaskContent(*current, expected))
        throw ChangeConflict(changedElsewhere(expected.title()));
    co_return *current;
}

QCoro::Task<Category> checkedGroup(TodoService service, Category expected) {
    const QList<Category> groups = co_await service.fetchCategories();
    const auto found = std::find_if(groups.cbegin(), groups.cend(),
                                    [&](const Category& group) { return group.id() == expected.id(); });
    if (found == groups.cend())
        throw ChangeConflict(QStringLiteral("The group %1 is no longer there.").arg(quoted(expected.name())));
    if (!sameGroupContent(*found, expected))
        throw ChangeConflict(changedElsewhere(expected.name()));
    co_return *found;
}

QCoro::Task<> changeTask(ApiClient* api, Todo from, Todo to, Reload reload) {
    TodoService service(api);
    const Todo current = co_await checkedTask(service, from);
    co_await service.updateTodo(current.id(), changesToMatch(current, to));
    co_await reload();
}

QCoro::Task<> deleteTask(ApiClient* api, Todo expected, Reload reload) {
    TodoService service(api);
    co_await checkedTask(service, expected);
    co_await service.deleteTodo(expected.id());
    co_await reload();
}

QCoro::Task<> restoreTask(ApiClient* api, int id, Reload reload) {
    co_await TrashService(api).restoreTodo(id);
    co_await reload();
}

QCoro::Task<> changeGroup(ApiClient* api, Category from, Category to, Reload reload) {
    TodoService service(api);
    co_await checkedGroup(service, from);
    co_await service.updateCategory(from.id(), to.name(), to.color(), to.parent());
    co_await reload();
}

QCoro::Task<> deleteGroup(ApiClient* api, Category expected, Reload reload) {
    TodoService service(api);
    co_await checkedGroup(service, expected);
    co_await service.deleteCategory(expected.id());
    co_await reload();
}

QCoro::Task<> restoreGroup(ApiClient* api, int id, Reload reload) {
    co_await TrashService(api).restoreCategory(id);
    co_await reload();
}

// The record made here as the service has it, once the outbox has sent it.
template <typename Record> Record sentRecord(const SentRecord& sent) {
    const std::optional<QJsonObject> record = sent();
    if (!record)
        throw TransportException(QStringLiteral("made on this device and not sent yet"));
    return Record::fromJson(*record);
}

QCoro::Task<> deleteTaskMadeHere(ApiClient* api, SentRecord sent, Reload reload) {
    co_await deleteTask(api, sentRecord<Todo>(sent), reload);
}

QCoro::Task<> restoreTaskMadeHere(ApiClient* api, SentRecord sent, Reload reload) {
    co_await restoreTask(api, sentRecord<Todo>(sent).id(), reload);
}

QCoro::Task<> deleteGroupMadeHere(ApiClient* api, SentRecord sent, Reload reload) {
    co_await deleteGroup(api, sentRecord<Category>(sent), reload);
}

QCoro::Task<> restoreGroupMadeHere(ApiClient* api, SentRecord sent, Reload reload) {
    co_await restoreGroup(api, sentRecord<Category>(sent).id(), reload);
}

} // namespace

QString quoted(const QString& name) {
    const QString shown = name.size() > kLongestName ? name.left(kLongestName - 1) + QChar(0x2026) : name;
    return QStringLiteral("'%1'").arg(shown);
}

bool sameTaskContent(const Todo& a, const Todo& b) {
    return a.id() == b.id() && a.title() == b.title() && a.notes() == b.notes() &&
           a.category() == b.category() && a.priority() == b.priority() && a.dueDate() == b.dueDate() &&
           a.dueTimeLabel() == b.dueTimeLabel() && a.estimatedMinutes() == b.estimatedMinutes() &&
           a.autoComplete() == b.autoComplete() && a.completed() == b.completed() &&
           reminderTimes(a) == reminderTimes(b) && a.recurrence() == b.recurrence() &&
           a.recurrenceFrom() == b.recurrenceFrom();
}

bool sameGroupContent(const Category& a, const Category& b) {
    return a.id() == b.id() && a.name() == b.name() && a.color() == b.color() && a.parent() == b.parent();
}

ChangeStep taskChanged(QString text, Todo before, Todo after, ApiClient* api, Reload reload) {
    return {std::move(text), [=] { return changeTask(api, after, before, reload); },
            [=] { return changeTask(api, before, after, reload); }};
}

ChangeStep taskCreated(Todo created, ApiClient* api, Reload reload) {
    return {QStringLiteral("Add %1").arg(quoted(created.title())),
            [=] { return deleteTask(api, created, reload); },
            [=] { return restoreTask(api, created.id(), reload); }};
}

ChangeStep taskDeleted(Todo deleted, ApiClient* api, Reload reload) {
    return {QStringLiteral("Delete %1").arg(quoted(deleted.title())),
            [=] { return restoreTask(api, deleted.id(), reload); },
            [=] { return deleteTask(api, deleted, reload); }};
}

ChangeStep taskRestored(Todo restored, ApiClient* api, Reload reload) {
    return {QStringLiteral("Restore %1").arg(quoted(restored.title())),
            [=] { return deleteTask(api, restored, reload); },
            [=] { return restoreTask(api, restored.id(), reload); }};
}

ChangeStep taskCreatedHere(const QString& title, SentRecord sent, ApiClient* api, Reload reload) {
    return {QStringLiteral("Add %1").arg(quoted(title)),
            [=] { return deleteTaskMadeHere(api, sent, reload); },
            [=] { return restoreTaskMadeHere(api, sent, reload); }};
}

ChangeStep groupCreatedHere(const QString& name, SentRecord sent, ApiClient* api, Reload reload) {
    return {QStringLiteral("Add group %1").arg(quoted(name)),
            [=] { return deleteGroupMadeHere(api, sent, reload); },
            [=] { return restoreGroupMadeHere(api, sent, reload); }};
}

ChangeStep groupCreated(Category created, ApiClient* api, Reload reload) {
    return {QStringLiteral("Add group %1").arg(quoted(created.name())),
            [=] { return deleteGroup(api, created, reload); },
            [=] { return restoreGroup(api, created.id(), reload); }};
}

ChangeStep groupChanged(QString text, Category before, Category after, ApiClient* api, Reload reload) {
    return {std::move(text), [=] { return changeGroup(api, after, before, reload); },
            [=] { return changeGroup(api, before, after, reload); }};
}

ChangeStep groupDeleted(Category deleted, ApiClient* api, Reload reload) {
    return {QStringLiteral("Delete group %1").arg(quoted(deleted.name())),
            [=] { return restoreGroup(api, deleted.id(), reload); },
            [=] { return deleteGroup(api, deleted, reload); }};
}

ChangeStep groupRestored(Category restored, ApiClient* api, Reload reload) {
    return {QStringLiteral("Restore group %1").arg(quoted(restored.name())),
            [=] { return deleteGroup(api, restored, reload); },
            [=] { return restoreGroup(api, restored.id(), reload); }};
}

} // namespace change_steps
