// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/todo_provider.h"

#include "models/records/optional_variant.h"
#include "models/records/parse_exception.h"
#include "providers/copy_reading.h"
#include "services/net/api_exception.h"
#include "services/net/failure_sentence.h"
#include "services/sync/sync_engine.h"

#include <QDate>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

// Turns the account's local copy into the lists and state that views read. readStore() fills the
// groups and all tasks from the copy and narrows them to the chosen group, visibleTodos() narrows
// that by the filter, and notify() puts the result and its notes into the list model before
// emitting changed(). load() runs a sync round and sets only the loading, offline and error state;
// the lists themselves are read again through showCopy(). sync() may be null, so whatever touches
// the copy tests it first or relies on its caller having done so.
const QString todoKind = QStringLiteral("todo");
const QString groupKind = QStringLiteral("category");

// A field of a task as a conflict note names it.
QString readableFieldName(const QString& field) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("title"), QStringLiteral("title")},
        {QStringLiteral("notes"), QStringLiteral("notes")},
        {QStringLiteral("priority"), QStringLiteral("priority")},
        {QStringLiteral("due_date"), QStringLiteral("due date")},
        {QStringLiteral("due_time"), QStringLiteral("due time")},
        {QStringLiteral("estimated_minutes"), QStringLiteral("estimate")},
        {QStringLiteral("reminder_times"), QStringLiteral("reminders")},
        {QStringLiteral("completed"), QStringLiteral("done")},
        {QStringLiteral("category"), QStringLiteral("group")},
        {QStringLiteral("recurrence"), QStringLiteral("repeat")},
        {QStringLiteral("recurrence_from"), QStringLiteral("repeat from")},
        {QStringLiteral("auto_complete"), QStringLiteral("auto-complete")},
    };
    // A field missing from the table is shown under its raw name rather than as an empty label.
    return names.value(field, field);
}

} // namespace

TodoProvider::TodoProvider(QObject* parent)
    : CopyStore(parent)
    , m_visibleTodos(new TodoListModel(this))
    , m_history(new ChangeHistory(this)) {
    setHistory(m_history, reloader());
}

void TodoProvider::followEngine(SyncEngine* engine) {
    connect(engine, &SyncEngine::stateChanged, this, [this, engine] {
        m_offline = engine->offline();
        // An invalid time leaves the earlier one standing, so a state change without a finished
        // round does not wipe it.
        if (engine->lastSynced().isValid())
            m_lastLoaded = engine->lastSynced();
        notify();
    });
    connect(engine, &SyncEngine::conflictsChanged, this, &TodoProvider::notify);
    // A group made here and chosen stays chosen once the service gives it its own id.
    connect(engine, &SyncEngine::idAssigned, this,
            [this](const QString& kind, qint64 temporaryId, qint64 serverId) {
                // Without this, the next readStore() would not find the temporary id among the
                // groups and would fall back to showing all tasks.
                if (kind == groupKind && m_categoryFilter == temporaryId)
                    m_categoryFilter = int(serverId);
            });
    connect(engine, &SyncEngine::changeRefused, this,
            [this](const QString&, qint64, const QString& sentence, bool kept) {
                // A kept change gets the same prefix that parkedErrors() puts on its row; a
                // dropped one is told by its bare sentence.
                emit changeRefused(kept ? QStringLiteral("Couldn't save: %1").arg(sentence) : sentence);
            });
    connect(engine, &SyncEngine::deleteDidNotHappen, this,
            [this](const QString&, qint64, const QString& sentence) { emit changeRefused(sentence); });
}

int TodoProvider::waitingChanges() const {
    return sync() ? sync()->waitingCount() : 0;
}

bool TodoProvider::copyInMemory() const {
    return sync() && sync()->store()->isInMemory();
}

void TodoProvider::syncNow() {
    load();
}

QList<SyncConflict> TodoProvider::conflicts() const {
    return sync() ? sync()->store()->conflicts() : QList<SyncConflict>();
}

// The lists already hold what the copy holds: every change to it is read as it happens, and what
// the round brings is read once at its end (see CopyStore::attachSync). Reading a thousand tasks again here
// would cost a start and every poll the time of a frame or two.
QCoro::Task<> TodoProvider::load() {
    if (!sync()) {
        // Signed in, and the service could not even say who is: nothing to show yet.
        m_error = unreachableSentence();
        m_offline = true;
        notify();
        emit accountUnknown();
        co_return;
    }
    // Both are taken before the wait, as the store may be destroyed or reset while the round runs.
    // If the generation is 3 here and reset() makes it 4, the resumed load writes nothing into the
    // new session's state.
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    m_loading = true;
    notify();
    co_await sync()->syncNow();
    // The pointer is tested first: the other two tests read members, which are gone if the store
    // is.
    if (!self || generation != m_generation || !sync())
        co_return;
    m_offline = sync()->offline();
    // Being offline is not an error while there is a copy to show, so the sentence is blanked and
    // m_offline alone tells of it.
    m_error = sync()->offline() ? QString() : sync()->error();
    // A copy that has never received the account's list holds nothing of it: offline, that is a
    // list that could not be loaded, not an empty one.
    if (m_offline && sync()->store()->cursor().isEmpty())
        m_error = unreachableSentence();
    if (sync()->lastSynced().isValid())
        m_lastLoaded = sync()->lastSynced();
    m_loading = false;
    notify();
}

void TodoProvider::setFilter(TodoFilters::TodoFilter filter) {
    m_filter = filter;
    notify();
}

QCoro::Task<> TodoProvider::setCategoryFilter(std::optional<int> groupId) {
    m_categoryFilter = groupId;
    // Without a copy the choice is still kept, and the next readStore() applies it.
    if (sync())
        readStore();
    notify();
    co_return;
}

void TodoProvider::readStore() {
    const LocalStore& store = *sync()->store();
    QList<Category> groups = copy_reading::records<Category>(store, groupKind);
    copy_reading::sortGroups(groups);
    QList<Todo> todos = copy_reading::records<Todo>(store, todoKind);
    copy_reading::sortInReadingOrder(todos);
    // Both lists must be in place before the filter is looked at, since knownCategory() searches
    // m_groups.
    m_groups = std::move(groups);
    m_allTodos = std::move(todos);

    // A chosen group that is gone (deleted here, by an undo, or on another device) leaves every
    // task shown rather than an error.
    if (m_categoryFilter && !knownCategory(*m_categoryFilter))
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
        // With group 4 chosen, a task in group 9 is shown when 9 has 4 as its parent. Only one
        // level is followed: a group under 9 would not count. A task whose group is unknown
        // matches by its own group id alone.
        if (*todo.category() == group || (own && own->parent() == group))
            m_todos.append(todo);
    }
}

void TodoProvider::showCopy() {
    if (!sync())
        return;
    readStore();
    // Follows the read, because it passes on m_allTodos; before it, the receiver would get the
    // previous list.
    handOverTodos();
    notify();
}

QList<Todo> TodoProvider::visibleTodos() const {
    // Taken once, so that a midnight passing during the loop cannot judge tasks by two different
    // days.
    const QDate today = QDate::currentDate();
    QList<Todo> visible;
    visible.reserve(m_todos.size());
    for (const Todo& todo : m_todos) {
        bool shown = true;
        switch (m_filter) {
        case TodoFilter::All:
            break;
        case TodoFilter::Today:
            // An overdue task is not part of Today: one due on the 3rd is missing here on the 4th,
            // though Active still shows it.
            shown = !todo.completed() && todo.hasDueDate() && todo.dueDate() == today;
            break;
        case TodoFilter::Active:
            shown = !todo.completed();
            break;
        case TodoFilter::Completed:
            shown = todo.completed();
            break;
        }
        if (shown)
            visible.append(todo);
    }
    return visible;
}

int TodoProvider::openCount() const {
    // Counts the chosen group's tasks whatever the filter, so switching from Active to Completed
    // leaves both counts as they were. With 5 tasks of which 2 are open, doneCount() gives 3.
    return int(
        std::count_if(m_todos.begin(), m_todos.end(), [](const Todo& todo) { return !todo.completed(); }));
}

int TodoProvider::doneCount() const {
    return int(m_todos.size()) - openCount();
}

std::optional<Category> TodoProvider::activeCategory() const {
    // Also none when a group is chosen that m_groups does not hold.
    return m_categoryFilter ? knownCategory(*m_categoryFilter) : std::nullopt;
}

std::optional<Todo> TodoProvider::loadedTodo(int id) const {
    for (const Todo& todo : m_todos) {
        if (todo.id() == id)
            return todo;
    }
    return std::nullopt;
}

std::optional<Todo> TodoProvider::knownTodo(int id) const {
    // The account's whole list comes first, so a task outside the chosen group is found here,
    // while loadedTodo() would miss it.
    for (const QList<Todo>* list : {&m_allTodos, &m_todos}) {
        for (const Todo& todo : *list) {
            if (todo.id() == id)
                return todo;
        }
    }
    return std::nullopt;
}

std::optional<Category> TodoProvider::knownCategory(int id) const {
    for (const Category& category : m_groups) {
        if (category.id() == id)
            return category;
    }
    return std::nullopt;
}

QHash<int, QString> TodoProvider::parkedErrors() const {
    QHash<int, QString> errors;
    if (!sync())
        return errors;
    for (const OutboxOperation& operation : sync()->store()->outbox()) {
        if (operation.parked && operation.kind == todoKind)
            errors.insert(int(operation.target),
                          QStringLiteral("Couldn't save: %1").arg(operation.lastError));
    }
    return errors;
}

QString TodoProvider::unsavedError(int todoId) const {
    return parkedErrors().value(todoId);
}

void TodoProvider::reset() {
    // Makes a load() still waiting for its round return without touching the state cleared below.
    ++m_generation;
    m_todos.clear();
    m_allTodos.clear();
    m_groups.clear();
    // Has to be cleared here, because the load cut off by the new generation returns before its
    // own line that does so.
    m_loading = false;
    m_error.clear();
    m_filter = TodoFilter::All;
    m_categoryFilter.reset();
    m_offline = false;
    m_lastLoaded = QDateTime();
    m_history->clear();
    // Nothing of the account stays in the reminders or on the widget.
    handOverTodos();
    notify();
}

void TodoProvider::notify() {
    // Rows go in before the notes, so that the notes' change signals reach the rows now shown.
    // changed() comes last, when the model already agrees with the other properties.
    m_visibleTodos->setTodos(visibleTodos());
    m_visibleTodos->setUnsaved(parkedErrors());
    QHash<int, QVariantList> conflicts;
    for (const SyncConflict& conflict : this->conflicts()) {
        // The kind is tested because the model looks notes up by task id alone, and a group's
        // conflict would land on the task with the same number. Two conflicting fields of task 7
        // make two entries in its one list.
        if (conflict.kind == u"todo")
            conflicts[int(conflict.id)].append(QVariantMap{
                {QStringLiteral("field"), conflict.field},
                {QStringLiteral("label"), readableFieldName(conflict.field)},
                {QStringLiteral("message"),
                 QStringLiteral("Changed on another device: %1").arg(readableFieldName(conflict.field))}});
    }
    m_visibleTodos->setConflicts(conflicts);
    emit changed();
}

void TodoProvider::handOverTodos() {
    // Empty until setHandOver() is called, and calling an empty std::function throws.
    if (m_handOver)
        m_handOver(m_allTodos);
}

QVariantList TodoProvider::todoList() const {
    return variantList(m_todos);
}

QVariant TodoProvider::categoryFilterOrNull() const {
    return variantOrNull(m_categoryFilter);
}

QVariant TodoProvider::activeCategoryOrNull() const {
    return variantOrNull(activeCategory());
}
