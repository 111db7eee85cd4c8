// The task store's changes of tasks and groups: each is made in the local copy and its outbox,
// shown at once, becomes a step of the history, and goes to the service with the next round.

#include "models/text/visible_text.h"
#include "providers/change_steps.h"
#include "providers/todo_provider.h"
#include "services/net/api_exception.h"
#include "services/net/wire_format.h"
#include "services/sync/local_edits.h"
#include "services/sync/sync_engine.h"

#include <QJsonArray>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

namespace {

const QString todoKind = QStringLiteral("todo");
const QString groupKind = QStringLiteral("category");

QString groupStepText(const Category& before, const QString& name, std::optional<int> parent) {
    const bool renamed = before.name() != name;
    const bool moved = before.parent() != parent;
    return moved && !renamed ? QStringLiteral("Move group %1")
           : renamed         ? QStringLiteral("Rename group %1")
                             : QStringLiteral("Change group %1");
}

QString nameOf(const QJsonObject& record) {
    return record.value(QStringLiteral("title")).toString(record.value(QStringLiteral("name")).toString());
}

} // namespace

void TodoProvider::record(ChangeStep step) {
    m_history->record(std::move(step));
}

std::function<QCoro::Task<>()> TodoProvider::reloader() {
    return [store = QPointer<TodoProvider>(this)]() -> QCoro::Task<> {
        if (store)
            co_await store->load();
    };
}

std::optional<change_steps::StepRecord> TodoProvider::stepRecord(const QString& kind, qint64 id) const {
    if (const std::optional<QJsonObject> record =
            engine().store()->record(kind, engine().currentId(kind, id)))
        return change_steps::StepRecord{kind, *record};
    return std::nullopt;
}

void TodoProvider::changeLocally(const std::function<void()>& change) {
    SyncEngine& sync = engine();
    {
        const QScopedValueRollback<bool> local(m_changingLocally, true);
        change();
    }
    showStore();
    // Sent behind the user's back; what it brings arrives through recordsChanged.
    sync.syncNow();
}

void TodoProvider::createLocally(const QString& kind, const QString& name, const QJsonObject& shown,
                                 const QJsonObject& fields, const QString& stepLabel) {
    changeLocally([&] {
        const qint64 made = m_sync->create(kind, shown, fields);
        if (const auto created = stepRecord(kind, made))
            record(
                change_steps::recordCreated(stepLabel.arg(change_steps::quoted(withoutHiddenControls(name))),
                                            *created, m_sync, reloader()));
    });
}

void TodoProvider::updateLocally(const QString& kind, qint64 id, const QJsonObject& fields,
                                 const QString& stepLabel) {
    changeLocally([&] {
        const auto before = stepRecord(kind, id);
        m_sync->update(kind, id, fields);
        const auto after = stepRecord(kind, id);
        if (before && after && !stepLabel.isEmpty())
            record(change_steps::recordChanged(
                stepLabel.arg(change_steps::quoted(withoutHiddenControls(nameOf(after->fields)))), *before,
                *after, m_sync, reloader()));
    });
}

void TodoProvider::removeLocally(const QString& kind, qint64 id, const QString& stepLabel) {
    changeLocally([&] {
        const auto removed = stepRecord(kind, id);
        m_sync->remove(kind, id);
        if (removed)
            record(change_steps::recordDeleted(
                stepLabel.arg(change_steps::quoted(withoutHiddenControls(nameOf(removed->fields)))), *removed,
                m_sync, reloader()));
    });
}

QJsonObject TodoProvider::newTaskRecord(const QJsonObject& fields) const {
    QJsonObject record{{QStringLiteral("access"), QStringLiteral("owner")},
                       {QStringLiteral("attachments"), QJsonArray()},
                       {QStringLiteral("completed"), false},
                       {QStringLiteral("completions"), QJsonArray()},
                       {QStringLiteral("is_shared"), false},
                       {QStringLiteral("later_occurrences"), QJsonArray()},
                       {QStringLiteral("owner_name"), QJsonValue::Null},
                       {QStringLiteral("priority"), 2},
                       {QStringLiteral("recurrence_from"), QStringLiteral("due")},
                       {QStringLiteral("reminders"), QJsonArray()},
                       {QStringLiteral("share_count"), 0}};
    record = withFieldsApplied(todoKind, record, fields);
    if (const QJsonValue group = fields.value(QStringLiteral("category")); group.isDouble()) {
        if (const auto category = knownCategory(group.toInt())) {
            record.insert(QStringLiteral("category_name"), category->name());
            record.insert(QStringLiteral("category_color"), category->color());
        }
    }
    return record;
}

QCoro::Task<> TodoProvider::addTodo(NewTodo todo) {
    // Said at once, in the service's words, rather than parked on a row with no title.
    if (withoutHiddenControls(todo.title).trimmed().isEmpty())
        throw ApiException(QStringLiteral("Give the task a title."));
    const QJsonObject fields = todo_requests::createTodoBody(todo).toObject();
    createLocally(todoKind, todo.title, newTaskRecord(fields), fields, QStringLiteral("Add %1"));
    co_return;
}

QCoro::Task<> TodoProvider::editTodo(int id, TodoChanges changes) {
    changes.completed = std::nullopt;
    updateLocally(todoKind, id, todo_requests::updateTodoBody(changes).toObject(), QStringLiteral("Edit %1"));
    co_return;
}

QCoro::Task<> TodoProvider::deleteTodo(int id) {
    removeLocally(todoKind, id, QStringLiteral("Delete %1"));
    co_return;
}

QCoro::Task<> TodoProvider::toggle(Todo todo) {
    if (!todo.canEdit() || !knownTodo(todo.id()))
        co_return;
    TodoChanges changes;
    changes.completed = !todo.completed();
    // A repeating task names the occurrence it ticks: sent again after a failure, or from another
    // device meanwhile, the tick then moves the task on once.
    if (*changes.completed && todo.repeats() && todo.hasDueDate())
        changes.occurrence = todo.dueDate();
    updateLocally(todoKind, todo.id(), todo_requests::updateTodoBody(changes).toObject(),
                  *changes.completed ? QStringLiteral("Tick %1") : QStringLiteral("Untick %1"));
}

QCoro::Task<> TodoProvider::reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes) {
    if (!todo.canEdit())
        co_return;
    TodoChanges changes;
    changes.dueDate = when.date();
    changes.dueTime = wire::clockTime(when);
    changes.estimatedMinutes = estimatedMinutes; // none leaves the key out: the old estimate stays
    const Todo shown = knownTodo(todo.id()).value_or(todo.openOccurrence());
    const bool moving = shown.dueDate() != when.date() || shown.dueTimeLabel() != changes.dueTime;
    updateLocally(todoKind, todo.id(), todo_requests::updateTodoBody(changes).toObject(),
                  moving ? QStringLiteral("Move %1") : QStringLiteral("Resize %1"));
}

QCoro::Task<> TodoProvider::retrySave(int todoId) {
    retryRefused(todoKind, todoId);
    co_return;
}

void TodoProvider::discardUnsaved(int todoId) {
    // Every waiting change of the task goes at once; the round after brings it as the service has it.
    discardRefused(todoKind, todoId);
}

QCoro::Task<> TodoProvider::addCategory(QString name, QString color, std::optional<int> parent) {
    if (withoutHiddenControls(name).trimmed().isEmpty())
        throw ApiException(QStringLiteral("Give the group a name."));
    const QJsonObject fields = todo_requests::createCategoryBody(name, color, parent).toObject();
    QJsonObject shown = fields;
    shown.insert(QStringLiteral("access"), QStringLiteral("owner"));
    shown.insert(QStringLiteral("is_shared"), false);
    shown.insert(QStringLiteral("share_count"), 0);
    shown.insert(QStringLiteral("todo_count"), 0);
    shown.insert(QStringLiteral("owner_name"), QJsonValue::Null);
    if (!shown.value(QStringLiteral("color")).isString())
        shown.insert(QStringLiteral("color"), QStringLiteral("#14b8a6"));
    createLocally(groupKind, name, shown, fields, QStringLiteral("Add group %1"));
    co_return;
}

QCoro::Task<> TodoProvider::editCategory(int id, QString name, QString color, std::optional<int> parent) {
    const std::optional<Category> before = knownCategory(id);
    updateLocally(groupKind, id, todo_requests::updateCategoryBody(name, color, parent).toObject(),
                  before ? groupStepText(*before, name, parent) : QString());
    co_return;
}

QCoro::Task<> TodoProvider::deleteCategory(int id) {
    removeLocally(groupKind, id, QStringLiteral("Delete group %1"));
    co_return;
}

QCoro::Task<> TodoProvider::restoreTodo(int id) {
    co_await restore(todoKind, id, QStringLiteral("Restore %1"));
}

QCoro::Task<> TodoProvider::restoreCategory(int id) {
    co_await restore(groupKind, id, QStringLiteral("Restore group %1"));
}

QCoro::Task<> TodoProvider::restore(QString kind, qint64 id, QString stepLabel) {
    QPointer<TodoProvider> self(this);
    QPointer<SyncEngine> sync(&engine());
    // The service's word on this restore, when it does not take it.
    auto refusal = std::make_shared<QString>();
    const QMetaObject::Connection hearing =
        connect(sync, &SyncEngine::changeRefused, this,
                [=](const QString& refusedKind, qint64 refusedId, const QString& sentence, bool) {
                    if (refusedKind == kind && refusedId == id)
                        *refusal = sentence;
                });
    changeLocally([&] { m_sync->restore(kind, id, std::nullopt); });
    co_await load();
    disconnect(hearing);
    if (!self || !sync)
        co_return;
    if (!refusal->isEmpty()) {
        // Nothing to retry: the trash is gone or the record is not the user's to take back.
        changeLocally([&] { m_sync->discard(kind, id); });
        throw ApiException(*refusal);
    }
    // Offline, the restore waits in the outbox; the step comes with the record.
    if (const auto restored = stepRecord(kind, id))
        record(change_steps::recordRestored(
            stepLabel.arg(change_steps::quoted(withoutHiddenControls(nameOf(restored->fields)))), *restored,
            m_sync, reloader()));
}

QVariantList TodoProvider::refusalList() const {
    QVariantList found;
    if (!m_sync)
        return found;
    const LocalStore& store = *m_sync->store();
    QSet<QPair<QString, qint64>> listed;
    for (const OutboxOperation& operation : store.outbox()) {
        if (!operation.parked || listed.contains({operation.kind, operation.target}))
            continue;
        listed.insert({operation.kind, operation.target});
        const auto shown = store.record(operation.kind, operation.target)
                               ? store.record(operation.kind, operation.target)
                               : store.base(operation.kind, operation.target);
        found.append(
            QVariantMap{{QStringLiteral("kind"), operation.kind},
                        {QStringLiteral("id"), operation.target},
                        {QStringLiteral("name"), withoutHiddenControls(shown ? nameOf(*shown) : QString())},
                        {QStringLiteral("sentence"), operation.lastError},
                        {QStringLiteral("dependents"),
                         int(store.dependentsOf(operation.kind, operation.target).size())}});
    }
    return found;
}

void TodoProvider::retryRefused(QString kind, qint64 id) {
    if (m_sync)
        changeLocally([&] { m_sync->retry(kind, id); });
}

void TodoProvider::discardRefused(QString kind, qint64 id) {
    if (m_sync)
        changeLocally([&] { m_sync->discard(kind, id); });
}

void TodoProvider::keepMine(QString kind, qint64 id, QString field) {
    if (m_sync)
        changeLocally([&] { m_sync->keepMine(kind, id, field); });
}

void TodoProvider::dismissConflict(QString kind, qint64 id, QString field) {
    if (m_sync)
        m_sync->dismissConflict(kind, id, field);
}
