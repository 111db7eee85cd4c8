// The task store's group changes, its restores from the trash, and how every change it makes
// becomes a step of the history.

#include "providers/change_steps.h"
#include "providers/todo_provider.h"
#include "services/trash_service.h"

#include <QPointer>

namespace {

QCoro::Task<> reloadStore(QPointer<TodoProvider> store) {
    if (store)
        co_await store->load();
}

} // namespace

void TodoProvider::record(ChangeStep step) {
    m_history->record(std::move(step));
}

void TodoProvider::recordFor(int generation, ChangeStep step) {
    if (generation == m_generation)
        record(std::move(step));
}

std::function<QCoro::Task<>()> TodoProvider::reloader() {
    return [store = QPointer<TodoProvider>(this)] { return reloadStore(store); };
}

std::optional<Todo> TodoProvider::knownTodo(int id) const {
    for (const QList<Todo>* list : {&m_allTodos, &m_todos}) {
        for (const Todo& todo : *list) {
            if (todo.id() == id)
                return todo;
        }
    }
    return std::nullopt;
}

std::optional<Category> TodoProvider::knownCategory(int id) const {
    for (const Category& category : m_categories) {
        if (category.id() == id)
            return category;
    }
    return std::nullopt;
}

QCoro::Task<> TodoProvider::editCategory(int id, QString name, QString color, std::optional<int> parent) {
    if (m_sync) {
        editCategoryLocally(id, name, color, parent);
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const std::optional<Category> before = knownCategory(id);
    const Category after =
        co_await m_todoService.updateCategory(id, std::move(name), std::move(color), parent);
    if (!self)
        co_return;
    if (before) {
        const bool renamed = before->name() != after.name();
        const bool moved = before->parent() != after.parent();
        const QString verb = moved && !renamed ? QStringLiteral("Move group")
                             : renamed         ? QStringLiteral("Rename group")
                                               : QStringLiteral("Change group");
        recordFor(generation, change_steps::groupChanged(
                                  QStringLiteral("%1 %2").arg(verb, change_steps::quoted(after.name())),
                                  *before, after, m_api, reloader()));
    }
    co_await load();
}

QCoro::Task<> TodoProvider::deleteCategory(int id) {
    if (m_sync) {
        deleteCategoryLocally(id);
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const std::optional<Category> deleted = knownCategory(id);
    co_await m_todoService.deleteCategory(id);
    if (!self)
        co_return;
    if (deleted)
        recordFor(generation, change_steps::groupDeleted(*deleted, m_api, reloader()));
    // A list that showed the group shows every task once the load finds it gone.
    co_await load();
}

QCoro::Task<> TodoProvider::restoreTodo(int id) {
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const Todo restored = co_await TrashService(m_api).restoreTodo(id);
    if (!self)
        co_return;
    recordFor(generation, change_steps::taskRestored(restored, m_api, reloader()));
    co_await load();
}

QCoro::Task<> TodoProvider::restoreCategory(int id) {
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const Category restored = co_await TrashService(m_api).restoreCategory(id);
    if (!self)
        co_return;
    recordFor(generation, change_steps::groupRestored(restored, m_api, reloader()));
    co_await load();
}
