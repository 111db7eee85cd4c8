// The task store's group changes, its restores from the trash, and how every change it makes
// becomes a step of the history.

#include "providers/change_steps.h"
#include "providers/todo_provider.h"
#include "services/sync_engine.h"
#include "services/trash_service.h"

#include <QPointer>

namespace {

// Taking the guarded pointer by value gives the coroutine its own copy, so a history step that
// outlives the store finds it null and does nothing.
QCoro::Task<> reloadStore(QPointer<TodoProvider> store) {
    if (store)
        co_await store->load();
}

// Both parameters are copied into the coroutine's frame, so they stay valid across the wait even
// if the closure that started it is gone. Without an engine the step runs straight away.
QCoro::Task<> runAfterSync(QPointer<SyncEngine> engine, std::function<QCoro::Task<>()> step) {
    if (engine)
        co_await engine->syncNow();
    co_await step();
}

// A step undoes or redoes what the service has, so what still waits to be sent goes out first.
std::function<QCoro::Task<>()> afterSync(SyncEngine* engine, std::function<QCoro::Task<>()> step) {
    return [engine = QPointer<SyncEngine>(engine), step] { return runAfterSync(engine, step); };
}

// A new name takes precedence over a new parent: changing both gives "Rename group", a new parent
// alone "Move group", and a change of neither, such as a new colour, "Change group". The text ends
// with the name after the change.
QString groupStepText(const Category& before, const Category& after) {
    const bool renamed = before.name() != after.name();
    const bool moved = before.parent() != after.parent();
    const QString verb = moved && !renamed ? QStringLiteral("Move group")
                         : renamed         ? QStringLiteral("Rename group")
                                           : QStringLiteral("Change group");
    return QStringLiteral("%1 %2").arg(verb, change_steps::quoted(after.name()));
}

} // namespace

// Undo and redo are wrapped once, when the step is recorded, so a step recorded with no engine
// attached keeps running directly.
void TodoProvider::record(ChangeStep step) {
    if (m_sync) {
        step.undo = afterSync(m_sync, std::move(step.undo));
        step.redo = afterSync(m_sync, std::move(step.redo));
    }
    m_history->record(std::move(step));
}

void TodoProvider::recordGroupChange(const Category& before, const Category& after) {
    record(change_steps::groupChanged(groupStepText(before, after), before, after, m_api, reloader()));
}

void TodoProvider::recordGroupDeleted(const Category& deleted) {
    record(change_steps::groupDeleted(deleted, m_api, reloader()));
}

// If a change starts at generation 3 and reset() makes it 4 before the answer comes, the numbers
// differ and the step is dropped.
void TodoProvider::recordFor(int generation, ChangeStep step) {
    if (generation == m_generation)
        record(std::move(step));
}

std::function<QCoro::Task<>()> TodoProvider::reloader() {
    return [store = QPointer<TodoProvider>(this)] { return reloadStore(store); };
}

// The account-wide list is searched first, so its copy wins when both lists hold the task.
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
    // Copied before the wait, because the list may be reloaded meanwhile and undo needs the old
    // values.
    const std::optional<Category> before = knownCategory(id);
    const Category after =
        co_await m_todoService.updateCategory(id, std::move(name), std::move(color), parent);
    // The store can be destroyed during the wait; no member may be touched before this check.
    if (!self)
        co_return;
    if (before && generation == m_generation)
        recordGroupChange(*before, after);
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
    // An exception from the service leaves here, so neither a step nor a reload follows.
    co_await m_todoService.deleteCategory(id);
    if (!self)
        co_return;
    if (deleted && generation == m_generation)
        recordGroupDeleted(*deleted);
    // A list that showed the group shows every task once the load finds it gone.
    co_await load();
}

QCoro::Task<> TodoProvider::restoreTodo(int id) {
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    // The temporary service object lives until the whole awaited expression ends, so it survives
    // the suspension. This goes straight to the service even with a sync engine attached.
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
    // The step is built from the group the service returned, so no earlier copy has to be looked
    // up.
    recordFor(generation, change_steps::groupRestored(restored, m_api, reloader()));
    co_await load();
}
