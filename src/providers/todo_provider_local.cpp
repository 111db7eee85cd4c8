// The task store over the account's local copy: what it shows comes from the local store at once,
// every change is written there (and to its outbox) and shown before the service has it, and the
// sync engine takes changes out and brings the service's in behind the user's back.

#include "models/parse_exception.h"
#include "models/visible_text.h"
#include "platform/log_categories.h"
#include "providers/change_steps.h"
#include "providers/todo_provider.h"
#include "services/failure_sentence.h"
#include "services/local_edits.h"
#include "services/sync_engine.h"
#include "services/wire_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>
#include <utility>

namespace {

const QString todoKind = QStringLiteral("todo");
const QString groupKind = QStringLiteral("category");

QJsonObject objectOf(const JsonBody& body) {
    return QJsonDocument::fromJson(body.toJson()).object();
}

// What a record made here under `temporaryId` is at the service once a round has sent it: `shown`
// with the service's id, and with the service's id for the group it belongs to when that group
// was made here too. None until then.
change_steps::SentRecord sentLater(SyncEngine* sync, const QString& kind, qint64 temporaryId,
                                   QJsonObject shown) {
    return [engine = QPointer<SyncEngine>(sync), kind, temporaryId, shown]() -> std::optional<QJsonObject> {
        if (!engine || engine->currentId(kind, temporaryId) < 0)
            return std::nullopt;
        QJsonObject sent = shown;
        sent.insert(QStringLiteral("id"), engine->currentId(kind, temporaryId));
        const QString groupKey = kind == todoKind ? QStringLiteral("category") : QStringLiteral("parent");
        if (const QJsonValue group = sent.value(groupKey); group.isDouble() && group.toInteger() < 0) {
            const qint64 groupId = engine->currentId(groupKind, group.toInteger());
            if (groupId < 0)
                return std::nullopt;
            sent.insert(groupKey, groupId);
        }
        return sent;
    };
}

template <typename Record> QList<Record> readRecords(const LocalStore& store, const QString& kind) {
    QList<Record> records;
    for (const QJsonObject& json : store.records(kind)) {
        try {
            records.append(Record::fromJson(json));
        } catch (const ParseException& error) {
            qCDebug(lcSync).noquote() << QStringLiteral("Skipped a stored %1 that could not be read: %2")
                                             .arg(kind, QString::fromUtf8(error.what()));
        }
    }
    return records;
}

// Where a task made here sorts among those of the service: after them, in the order made.
qint64 orderId(int id) {
    return id < 0 ? (qint64(1) << 40) - id : id;
}

// As the service lists tasks: open first, then by due day and time (those without last), higher
// priority first, then oldest first.
void sortInReadingOrder(QList<Todo>& todos) {
    std::stable_sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) {
        if (a.completed() != b.completed())
            return b.completed();
        if (a.hasDueDate() != b.hasDueDate())
            return a.hasDueDate();
        if (a.hasDueDate() && a.dueDate() != b.dueDate())
            return a.dueDate() < b.dueDate();
        if (a.dueTime().has_value() != b.dueTime().has_value())
            return a.dueTime().has_value();
        if (a.dueTime() && *a.dueTime() != *b.dueTime())
            return *a.dueTime() < *b.dueTime();
        if (a.priority() != b.priority())
            return a.priority() > b.priority();
        return orderId(a.id()) < orderId(b.id());
    });
}

void sortGroups(QList<Category>& groups) {
    std::stable_sort(groups.begin(), groups.end(), [](const Category& a, const Category& b) {
        const int byName = a.name().compare(b.name(), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : orderId(a.id()) < orderId(b.id());
    });
}

} // namespace

void TodoProvider::attachSync(SyncEngine* engine) {
    if (m_sync)
        disconnect(m_sync, nullptr, this, nullptr);
    m_sync = engine;
    if (!m_sync)
        return;
    // Answers come one at a time during a round (a thousand, after a long day offline): the lists
    // are read again once, at its end. Changes made here are read at once by their own calls.
    connect(m_sync, &SyncEngine::recordsChanged, this, [this] {
        if (m_sync->syncing()) {
            m_readAfterRound = true;
            return;
        }
        if (!m_changingLocally)
            showStore();
    });
    connect(m_sync, &SyncEngine::roundFinished, this, [this] {
        if (std::exchange(m_readAfterRound, false))
            showStore();
    });
    connect(m_sync, &SyncEngine::stateChanged, this, [this] {
        m_offline = m_sync->offline();
        if (m_sync->lastSynced().isValid())
            m_lastLoaded = m_sync->lastSynced();
        notify();
    });
    connect(m_sync, &SyncEngine::conflictsChanged, this, &TodoProvider::notify);
    // A group made here and chosen stays chosen once the service gives it its own id.
    connect(m_sync, &SyncEngine::idAssigned, this,
            [this](const QString& kind, qint64 temporaryId, qint64 serverId) {
                if (kind == groupKind && m_categoryFilter == temporaryId)
                    m_categoryFilter = int(serverId);
            });
    connect(m_sync, &SyncEngine::changeRefused, this,
            [this](const QString&, qint64, const QString& sentence, bool kept) {
                emit changeRefused(kept ? QStringLiteral("Couldn't save: %1").arg(sentence) : sentence);
            });
    connect(m_sync, &SyncEngine::deleteDidNotHappen, this,
            [this](const QString&, qint64, const QString& sentence) { emit changeRefused(sentence); });
    connect(m_sync, &QObject::destroyed, this, [this] { m_sync = nullptr; });
    showStore();
}

void TodoProvider::showStore() {
    readStore();
    handOverTodos();
    notify();
}

int TodoProvider::waitingChanges() const {
    return m_sync ? m_sync->waitingCount() : 0;
}

void TodoProvider::syncNow() {
    if (m_sync)
        load();
}

QList<SyncConflict> TodoProvider::conflicts() const {
    return m_sync ? m_sync->store()->conflicts() : QList<SyncConflict>();
}

void TodoProvider::readStore() {
    const LocalStore& store = *m_sync->store();
    QList<Category> groups = readRecords<Category>(store, groupKind);
    sortGroups(groups);
    QList<Todo> todos = readRecords<Todo>(store, todoKind);
    sortInReadingOrder(todos);
    m_categories = std::move(groups);
    m_allTodos = std::move(todos);
    m_invitations = readRecords<Invitation>(store, QStringLiteral("invitation"));

    const bool groupGone = m_categoryFilter && !knownCategory(*m_categoryFilter);
    if (groupGone)
        m_categoryFilter.reset();
    if (!m_categoryFilter) {
        m_todos = m_allTodos;
        return;
    }
    // A group's list holds its own tasks and those of its sub-groups.
    const int group = *m_categoryFilter;
    m_todos.clear();
    for (const Todo& todo : m_allTodos) {
        if (!todo.category())
            continue;
        const std::optional<Category> own = knownCategory(*todo.category());
        if (*todo.category() == group || (own && own->parent() == group))
            m_todos.append(todo);
    }
}

QHash<int, QString> TodoProvider::parkedErrors() const {
    QHash<int, QString> errors;
    if (!m_sync)
        return errors;
    for (const OutboxOperation& operation : m_sync->store()->outbox()) {
        if (operation.parked && operation.kind == todoKind)
            errors.insert(int(operation.target),
                          QStringLiteral("Couldn't save: %1").arg(operation.lastError));
    }
    return errors;
}

// The lists already hold what the copy holds: every change to it is read as it happens, and what
// the round brings is read once at its end (see attachSync). Reading a thousand tasks again here
// would cost a start and every poll the time of a frame or two.
QCoro::Task<> TodoProvider::loadFromStore() {
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    m_loading = true;
    notify();
    co_await m_sync->syncNow();
    if (!self || generation != m_generation || !m_sync)
        co_return;
    m_offline = m_sync->offline();
    m_error = m_sync->offline() ? QString() : m_sync->error();
    // A copy that has never received the account's list holds nothing of it: offline, that is a
    // list that could not be loaded, not an empty one.
    if (m_offline && m_sync->store()->cursor().isEmpty())
        m_error = unreachableSentence();
    if (m_sync->lastSynced().isValid())
        m_lastLoaded = m_sync->lastSynced();
    m_loading = false;
    notify();
}

void TodoProvider::changedLocally() {
    showStore();
    // Sent behind the user's back; what it brings arrives through recordsChanged.
    m_sync->syncNow();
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

void TodoProvider::changeLocally(const std::function<void()>& change) {
    {
        const QScopedValueRollback<bool> local(m_changingLocally, true);
        change();
    }
    changedLocally();
}

void TodoProvider::addTodoLocally(const NewTodo& todo) {
    const QJsonObject fields = objectOf(todo_requests::createTodoBody(todo));
    const QJsonObject shown = newTaskRecord(fields);
    changeLocally([&] {
        const qint64 made = m_sync->create(todoKind, shown, fields);
        record(change_steps::taskCreatedHere(withoutHiddenControls(todo.title),
                                             sentLater(m_sync, todoKind, made, shown), m_api, reloader()));
    });
}

void TodoProvider::updateTodoLocally(int id, const TodoChanges& changes, const QString& stepLabel) {
    changeLocally([&] {
        const std::optional<Todo> before = knownTodo(id);
        m_sync->update(todoKind, id, objectOf(todo_requests::updateTodoBody(changes)));
        readStore();
        const std::optional<Todo> after = knownTodo(id);
        // Undo talks to the service about a task it knows by the service's id.
        if (before && after && id > 0 && !stepLabel.isEmpty())
            record(change_steps::taskChanged(stepLabel.arg(change_steps::quoted(after->title())), *before,
                                             *after, m_api, reloader()));
    });
}

void TodoProvider::deleteTodoLocally(int id) {
    changeLocally([&] {
        const std::optional<Todo> removed = knownTodo(id);
        m_sync->remove(todoKind, id);
        if (removed && id > 0)
            record(change_steps::taskDeleted(*removed, m_api, reloader()));
    });
}

void TodoProvider::toggleLocally(const Todo& todo) {
    if (!todo.canEdit() || !knownTodo(todo.id()))
        return;
    TodoChanges changes;
    changes.completed = !todo.completed();
    if (*changes.completed && todo.repeats() && todo.hasDueDate())
        changes.occurrence = todo.dueDate();
    updateTodoLocally(todo.id(), changes,
                      *changes.completed ? QStringLiteral("Tick %1") : QStringLiteral("Untick %1"));
}

void TodoProvider::retryParked(int todoId) {
    changeLocally([&] { m_sync->retry(todoKind, todoId); });
}

void TodoProvider::discardParked(int todoId) {
    // Every waiting change of the task goes at once; the round after brings it as the service has it.
    changeLocally([&] { m_sync->discard(todoKind, todoId); });
}

void TodoProvider::addCategoryLocally(const QString& name, const QString& color, std::optional<int> parent) {
    const QJsonObject fields = objectOf(todo_requests::createCategoryBody(name, color, parent));
    QJsonObject shown = fields;
    shown.insert(QStringLiteral("access"), QStringLiteral("owner"));
    shown.insert(QStringLiteral("is_shared"), false);
    shown.insert(QStringLiteral("share_count"), 0);
    shown.insert(QStringLiteral("todo_count"), 0);
    shown.insert(QStringLiteral("owner_name"), QJsonValue::Null);
    if (!shown.value(QStringLiteral("color")).isString())
        shown.insert(QStringLiteral("color"), QStringLiteral("#14b8a6"));
    changeLocally([&] {
        const qint64 made = m_sync->create(groupKind, shown, fields);
        record(change_steps::groupCreatedHere(withoutHiddenControls(name),
                                              sentLater(m_sync, groupKind, made, shown), m_api, reloader()));
    });
}

void TodoProvider::editCategoryLocally(int id, const QString& name, const QString& color,
                                       std::optional<int> parent) {
    changeLocally([&] {
        const std::optional<Category> before = knownCategory(id);
        m_sync->update(groupKind, id, objectOf(todo_requests::updateCategoryBody(name, color, parent)));
        readStore();
        const std::optional<Category> after = knownCategory(id);
        // Undo talks to the service about a group it knows by the service's id.
        if (before && after && id > 0)
            recordGroupChange(*before, *after);
    });
}

void TodoProvider::deleteCategoryLocally(int id) {
    changeLocally([&] {
        const std::optional<Category> deleted = knownCategory(id);
        m_sync->remove(groupKind, id);
        if (deleted && id > 0)
            recordGroupDeleted(*deleted);
    });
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
        const QString name = shown ? shown->value(QStringLiteral("title"))
                                         .toString(shown->value(QStringLiteral("name")).toString())
                                   : QString();
        found.append(QVariantMap{{QStringLiteral("kind"), operation.kind},
                                 {QStringLiteral("id"), operation.target},
                                 {QStringLiteral("name"), withoutHiddenControls(name)},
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
