#include "providers/todo_provider.h"

#include "models/optional_variant.h"
#include "models/parse_exception.h"
#include "platform/log_categories.h"
#include "providers/change_steps.h"
#include "services/api_exception.h"
#include "services/failure_sentence.h"
#include "services/notification_service.h"
#include "services/settings_service.h"
#include "services/sync_engine.h"
#include "services/widget_service.h"
#include "services/wire_format.h"

#include <QDate>
#include <QPointer>
#include <algorithm>
#include <exception>

namespace {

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
    return names.value(field, field);
}

QString loadFailureSentence(const std::exception_ptr& failure) {
    return failureSentence(failure, u"Loading tasks");
}

bool isUnreachable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TransportException&) {
        return true;
    } catch (...) {
    }
    return false;
}

// The row's note for a change the service did not take.
QString saveFailureSentence(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        qCDebug(lcStore).noquote() << QStringLiteral("Tick not saved: %1").arg(error.message());
        return QStringLiteral("Couldn't save: %1").arg(error.message());
    } catch (const std::exception& error) {
        qCDebug(lcStore).noquote()
            << QStringLiteral("Tick not saved: %1").arg(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    return QStringLiteral("Couldn't save");
}

QString describe(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Invitations are a side dish of every load: when they cannot be had the tasks still arrive.
QCoro::Task<Listing<Invitation>> invitationsOrNone(QCoro::Task<Listing<Invitation>> request) {
    try {
        co_return co_await request;
    } catch (const std::exception& error) {
        qCDebug(lcStore).noquote() << QStringLiteral("Could not load invitations: %1").arg(describe(error));
    }
    co_return Listing<Invitation>{QList<Invitation>{}, QByteArray()};
}

} // namespace

TodoProvider::TodoProvider(ApiClient* api, QObject* parent)
    : TodoProvider(api, &SettingsService::instance(), parent) {}

TodoProvider::TodoProvider(ApiClient* api, SettingsService* settings, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_todoService(api)
    , m_shareService(api)
    , m_settings(settings)
    , m_visibleTodos(new TodoListModel(this))
    , m_history(new ChangeHistory(this))
    , m_handOver([](const QList<Todo>& todos) {
        // Started and not awaited: reminders and the widget catch their own failures, and a later
        // hand-over may overtake this one.
        NotificationService::instance().sync(todos);
        WidgetService::instance().update(todos);
    }) {}

QList<Todo> TodoProvider::visibleTodos() const {
    const QDate today = QDate::currentDate();
    QList<Todo> visible;
    visible.reserve(m_todos.size());
    for (const Todo& todo : m_todos) {
        bool shown = true;
        switch (m_filter) {
        case TodoFilter::all:
            break;
        case TodoFilter::today:
            shown = !todo.completed() && todo.hasDueDate() && todo.dueDate() == today;
            break;
        case TodoFilter::active:
            shown = !todo.completed();
            break;
        case TodoFilter::completed:
            shown = todo.completed();
            break;
        }
        if (shown)
            visible.append(todo);
    }
    return visible;
}

int TodoProvider::openCount() const {
    return int(
        std::count_if(m_todos.begin(), m_todos.end(), [](const Todo& todo) { return !todo.completed(); }));
}

int TodoProvider::doneCount() const {
    return int(m_todos.size()) - openCount();
}

std::optional<Category> TodoProvider::activeCategory() const {
    if (!m_categoryFilter)
        return std::nullopt;
    for (const Category& category : m_categories) {
        if (category.id() == *m_categoryFilter)
            return category;
    }
    return std::nullopt;
}

QCoro::Task<> TodoProvider::load() {
    if (m_sync) {
        co_await loadFromStore();
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const int ticket = ++m_newestLoad;
    // A failure stays said until a load gets through: a retry does not put a spinner in its place.
    m_loading = true;
    notify();

    // Every request is on its way before the first is awaited. Each names the answer the store
    // holds, so an answer that did not change is neither sent again nor read again. The whole
    // list is always asked for, since reminders and the widget follow every task; the chosen
    // group's tasks come on their own, as the service sorts them.
    const std::optional<int> group = m_categoryFilter;
    const std::optional<int> everyGroup;
    QCoro::Task<Listing<Todo>> allRequest = m_todoService.fetchTodosSince(everyGroup, m_allTodosTag);
    std::optional<QCoro::Task<Listing<Todo>>> groupRequest;
    if (group)
        groupRequest.emplace(m_todoService.fetchTodosSince(group, m_todosTag));
    QCoro::Task<Listing<Category>> categoriesRequest = m_todoService.fetchCategoriesSince(m_categoriesTag);
    QCoro::Task<Listing<Invitation>> invitationsRequest =
        invitationsOrNone(m_shareService.fetchInvitationsSince(m_invitationsTag));

    std::exception_ptr failure;
    const auto keepFirstFailure = [&failure] {
        if (!failure)
            failure = std::current_exception();
    };
    Listing<Todo> all;
    Listing<Todo> grouped;
    Listing<Category> categories;
    try {
        all = co_await allRequest;
    } catch (...) {
        keepFirstFailure();
    }
    std::exception_ptr groupFailure;
    if (groupRequest) {
        try {
            grouped = co_await *groupRequest;
        } catch (...) {
            groupFailure = std::current_exception();
        }
    }
    try {
        categories = co_await categoriesRequest;
    } catch (...) {
        keepFirstFailure();
    }
    // A chosen group that is gone (deleted here, by an undo, or on another device) leaves every
    // task shown rather than an error.
    const bool groupGone = group && categories.records &&
                           std::none_of(categories.records->cbegin(), categories.records->cend(),
                                        [&](const Category& category) { return category.id() == *group; });
    if (groupFailure && !groupGone && !failure)
        failure = groupFailure;
    Listing<Invitation> invitations = co_await invitationsRequest;
    // An answer for an account that has signed out since, or one that a newer load has overtaken,
    // leaves nothing behind: the newer load reports for both.
    if (!self || generation != m_generation || ticket != m_newestLoad)
        co_return;

    if (failure) {
        m_error = loadFailureSentence(failure);
        m_offline = isUnreachable(failure);
    } else {
        const bool wasOffline = m_offline;
        m_offline = false;
        m_error = QString();
        m_lastLoaded = QDateTime::currentDateTime();
        if (categories.records)
            m_categories = std::move(*categories.records);
        m_categoriesTag = categories.tag;
        if (invitations.records)
            m_invitations = std::move(*invitations.records);
        m_invitationsTag = invitations.tag;
        m_allTodosTag = all.tag;
        if (all.records)
            m_allTodos = withLocalChanges(std::move(*all.records));
        if (group && !groupGone) {
            m_todosTag = grouped.tag;
            if (grouped.records)
                m_todos = withLocalChanges(std::move(*grouped.records));
        } else {
            if (groupGone && m_categoryFilter == group)
                m_categoryFilter.reset();
            m_todosTag = all.tag;
            m_todos = m_allTodos;
        }
        // Reminders and the widget follow the tasks; unchanged tasks leave them as they are.
        if (all.records)
            handOverTodos();
        if (wasOffline)
            resendUnreachableTicks();
    }
    m_loading = false;
    notify();
}

QCoro::Task<> TodoProvider::loadEvents(QDateTime from, QDateTime to) {
    if (m_sync) {
        // The change feed brings every event; the planner asks for the days it shows.
        QList<CalendarEvent> events;
        for (const QJsonObject& json : m_sync->store()->records(QStringLiteral("event"))) {
            try {
                const CalendarEvent event = CalendarEvent::fromJson(json);
                if (event.endsAt() >= from && event.startsAt() < to)
                    events.append(event);
            } catch (const ParseException&) {
            }
        }
        std::sort(events.begin(), events.end(),
                  [](const CalendarEvent& a, const CalendarEvent& b) { return a.startsAt() < b.startsAt(); });
        m_events = std::move(events);
        notify();
        co_return;
    }
    QPointer<TodoProvider> self(this);
    QList<CalendarEvent> events;
    try {
        events = co_await m_todoService.fetchEvents(from, to);
    } catch (const std::exception& error) {
        qCDebug(lcStore).noquote() << QStringLiteral("Could not load events: %1").arg(describe(error));
    }
    if (!self)
        co_return;
    m_events = std::move(events);
    notify();
}

void TodoProvider::loadCollapsedGroups() {
    m_collapsedGroups = m_settings->collapsedGroups();
    notify();
}

void TodoProvider::setFilter(TodoFilters::TodoFilter filter) {
    m_filter = filter;
    notify();
}

QCoro::Task<> TodoProvider::setCategoryFilter(std::optional<int> groupId) {
    m_categoryFilter = groupId;
    if (m_sync) {
        readStore();
        notify();
        co_return;
    }
    // The tag held belongs to the list of the group chosen before.
    m_todosTag.clear();
    co_await load();
}

void TodoProvider::toggleGroupExpanded(int groupId) {
    if (!m_collapsedGroups.remove(groupId))
        m_collapsedGroups.insert(groupId);
    notify();
    m_settings->setCollapsedGroups(m_collapsedGroups);
}

QCoro::Task<> TodoProvider::addTodo(NewTodo todo) {
    if (m_sync) {
        addTodoLocally(todo);
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const Todo created = co_await m_todoService.createTodo(std::move(todo));
    if (!self)
        co_return;
    recordFor(generation, change_steps::taskCreated(created, m_api, reloader()));
    co_await load();
}

QCoro::Task<> TodoProvider::editTodo(int id, TodoChanges changes) {
    QPointer<TodoProvider> self(this);
    changes.completed = std::nullopt;
    if (m_sync) {
        updateTodoLocally(id, changes, QStringLiteral("Edit %1"));
        co_return;
    }
    const int generation = m_generation;
    const std::optional<Todo> before = knownTodo(id);
    const Todo after = co_await m_todoService.updateTodo(id, std::move(changes));
    if (!self)
        co_return;
    if (before)
        recordFor(generation, change_steps::taskChanged(
                                  QStringLiteral("Edit %1").arg(change_steps::quoted(after.title())), *before,
                                  after, m_api, reloader()));
    co_await load();
}

std::optional<Todo> TodoProvider::loadedTodo(int id) const {
    for (const Todo& todo : m_todos) {
        if (todo.id() == id)
            return todo;
    }
    return std::nullopt;
}

QCoro::Task<> TodoProvider::deleteTodo(int id) {
    if (m_sync) {
        deleteTodoLocally(id);
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const auto byId = [id](const Todo& todo) { return todo.id() == id; };
    const qsizetype allAt = std::find_if(m_allTodos.cbegin(), m_allTodos.cend(), byId) - m_allTodos.cbegin();
    const qsizetype shownAt = std::find_if(m_todos.cbegin(), m_todos.cend(), byId) - m_todos.cbegin();
    const bool wasShown = shownAt < m_todos.size();
    std::optional<Todo> removed;
    if (allAt < m_allTodos.size())
        removed = m_allTodos.at(allAt);
    else if (shownAt < m_todos.size())
        removed = m_todos.at(shownAt);
    m_deleting.insert(id);
    m_todos.removeIf(byId);
    m_allTodos.removeIf(byId);
    m_todosTag.clear();
    m_allTodosTag.clear();
    notify();

    std::exception_ptr failure;
    try {
        co_await m_todoService.deleteTodo(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    m_deleting.remove(id);
    if (!failure) {
        // Only now do its reminders go.
        handOverTodos();
        if (removed)
            record(change_steps::taskDeleted(*removed, m_api, reloader()));
        co_return;
    }
    // The service still has the task: it comes back where it was, and the caller says why.
    if (removed) {
        const auto putBack = [&](QList<Todo>& list, qsizetype at) {
            if (std::none_of(list.cbegin(), list.cend(), byId))
                list.insert(std::min(at, list.size()), *removed);
        };
        putBack(m_allTodos, allAt);
        if (wasShown)
            putBack(m_todos, shownAt);
    }
    notify();
    std::rethrow_exception(failure);
}

QCoro::Task<> TodoProvider::toggle(Todo todo) {
    if (m_sync) {
        toggleLocally(todo);
        co_return;
    }
    const int id = todo.id();
    const auto byId = [id](const Todo& t) { return t.id() == id; };
    const bool known = std::any_of(m_todos.begin(), m_todos.end(), byId) ||
                       std::any_of(m_allTodos.begin(), m_allTodos.end(), byId);
    if (!todo.canEdit() || !known)
        co_return;

    // What the service last said of the task, to go back to if the user gives up on the tick.
    const Todo original = m_unsaved.contains(id) ? m_unsaved.value(id).original : todo;
    const bool completed = !todo.completed();
    m_unsaved.remove(id);
    replaceTodo(id, todo.copyWith(completed));
    notify();
    co_await sendTick(id, completed, original);
}

QCoro::Task<> TodoProvider::sendTick(int id, bool completed, Todo original) {
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    // What the user wants now; a later tick of the same task replaces it.
    m_ticking.insert(id, completed);
    TodoChanges changes;
    changes.completed = completed;
    // A repeating task names the occurrence it ticks: sent again after a failure, or from another
    // device meanwhile, the tick then moves the task on once.
    if (completed && original.repeats() && original.hasDueDate())
        changes.occurrence = original.dueDate();
    std::optional<Todo> accepted;
    std::exception_ptr failure;
    try {
        accepted = co_await m_todoService.updateTodo(id, changes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    // The user may have ticked again meanwhile: only the newest intent counts.
    if (m_ticking.value(id) != completed)
        co_return;
    m_ticking.remove(id);

    // A load may have replaced the list meanwhile: only what still carries this id is touched.
    if (accepted) {
        m_unsaved.remove(id);
        replaceTodo(id, *accepted);
        handOverTodos();
        record(change_steps::taskChanged(
            QStringLiteral("%1 %2").arg(completed ? QStringLiteral("Tick") : QStringLiteral("Untick"),
                                        change_steps::quoted(original.title())),
            original, *accepted, m_api, reloader()));
    } else {
        // Kept on screen as the user left it, marked as not saved.
        m_unsaved.insert(
            id, UnsavedTick{completed, original, saveFailureSentence(failure), isUnreachable(failure)});
        if (isUnreachable(failure))
            m_offline = true;
    }
    notify();
}

QCoro::Task<> TodoProvider::retrySave(int todoId) {
    if (m_sync) {
        retryParked(todoId);
        co_return;
    }
    if (!m_unsaved.contains(todoId))
        co_return;
    const UnsavedTick tick = m_unsaved.value(todoId);
    co_await sendTick(todoId, tick.completed, tick.original);
}

void TodoProvider::discardUnsaved(int todoId) {
    if (m_sync) {
        discardParked(todoId);
        return;
    }
    if (!m_unsaved.contains(todoId))
        return;
    const UnsavedTick tick = m_unsaved.take(todoId);
    replaceTodo(todoId, tick.original);
    notify();
}

void TodoProvider::resendUnreachableTicks() {
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it) {
        if (it->unreachable)
            sendTick(it.key(), it->completed, it->original);
    }
}

QString TodoProvider::unsavedError(int todoId) const {
    if (m_sync)
        return parkedErrors().value(todoId);
    return m_unsaved.value(todoId).error;
}

QCoro::Task<> TodoProvider::reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes) {
    if (!todo.canEdit())
        co_return;
    QPointer<TodoProvider> self(this);
    TodoChanges changes;
    changes.dueDate = when.date();
    changes.dueTime = wire::clockTime(when);
    changes.estimatedMinutes = estimatedMinutes; // none leaves the key out: the old estimate stays
    if (m_sync) {
        const Todo shown = knownTodo(todo.id()).value_or(todo.openOccurrence());
        const bool moving = shown.dueDate() != when.date() || shown.dueTimeLabel() != changes.dueTime;
        updateTodoLocally(todo.id(), changes,
                          moving ? QStringLiteral("Move %1") : QStringLiteral("Resize %1"));
        co_return;
    }
    const int generation = m_generation;
    const Todo before = knownTodo(todo.id()).value_or(todo.openOccurrence());
    const Todo after = co_await m_todoService.updateTodo(todo.id(), std::move(changes));
    if (!self)
        co_return;
    const bool moved = before.dueDate() != after.dueDate() || before.dueTimeLabel() != after.dueTimeLabel();
    recordFor(generation,
              change_steps::taskChanged(
                  QStringLiteral("%1 %2").arg(moved ? QStringLiteral("Move") : QStringLiteral("Resize"),
                                              change_steps::quoted(after.title())),
                  before, after, m_api, reloader()));
    co_await load();
}

QCoro::Task<> TodoProvider::addCategory(QString name, QString color, std::optional<int> parent) {
    if (m_sync) {
        addCategoryLocally(name, color, parent);
        co_return;
    }
    QPointer<TodoProvider> self(this);
    const int generation = m_generation;
    const Category created = co_await m_todoService.createCategory(std::move(name), std::move(color), parent);
    if (!self)
        co_return;
    recordFor(generation, change_steps::groupCreated(created, m_api, reloader()));
    co_await load();
}

QCoro::Task<> TodoProvider::attach(int todoId, QString filename, QByteArray bytes) {
    QPointer<TodoProvider> self(this);
    co_await m_todoService.attach(todoId, std::move(bytes), std::move(filename));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::removeAttachment(int id) {
    QPointer<TodoProvider> self(this);
    co_await m_todoService.removeAttachment(id);
    if (self)
        co_await load();
}

QCoro::Task<QByteArray> TodoProvider::downloadAttachment(Attachment attachment) {
    co_return co_await m_todoService.downloadAttachment(std::move(attachment));
}

QCoro::Task<> TodoProvider::acceptInvitation(Invitation invitation) {
    QPointer<TodoProvider> self(this);
    const int id = invitation.id();
    m_invitations.removeIf([id](const Invitation& pending) { return pending.id() == id; });
    m_invitationsTag.clear();
    notify();
    co_await m_shareService.acceptInvitation(id);
    if (self)
        co_await load(); // the new group and its tasks arrive
}

QCoro::Task<> TodoProvider::declineInvitation(Invitation invitation) {
    const int id = invitation.id();
    m_invitations.removeIf([id](const Invitation& pending) { return pending.id() == id; });
    m_invitationsTag.clear();
    notify();
    co_await m_shareService.declineInvitation(id);
}

QCoro::Task<> TodoProvider::claimInvitation(QString link) {
    QPointer<TodoProvider> self(this);
    co_await m_shareService.claimInvitation(link);
    if (!self)
        co_return;
    m_invitationsTag.clear();
    co_await load();
}

void TodoProvider::reset() {
    ++m_generation;
    m_todos.clear();
    m_allTodos.clear();
    m_categories.clear();
    m_invitations.clear();
    m_events.clear();
    m_todosTag.clear();
    m_allTodosTag.clear();
    m_categoriesTag.clear();
    m_invitationsTag.clear();
    m_loading = false;
    m_error.clear();
    m_filter = TodoFilter::all;
    m_categoryFilter.reset();
    m_offline = false;
    m_lastLoaded = QDateTime();
    m_unsaved.clear();
    m_deleting.clear();
    m_ticking.clear();
    m_history->clear();
    // Nothing of the account stays in the reminders or on the widget.
    handOverTodos();
    notify();
}

void TodoProvider::notify() {
    m_visibleTodos->setTodos(visibleTodos());
    QHash<int, QString> unsaved = parkedErrors();
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it)
        unsaved.insert(it.key(), it->error);
    m_visibleTodos->setUnsaved(unsaved);
    QHash<int, QVariantList> conflicts;
    for (const SyncConflict& conflict : this->conflicts()) {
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

void TodoProvider::replaceTodo(int id, const Todo& todo) {
    // The tasks now differ from the service's last answer: the next load reads it in full.
    m_todosTag.clear();
    m_allTodosTag.clear();
    for (QList<Todo>* list : {&m_todos, &m_allTodos}) {
        for (Todo& entry : *list) {
            if (entry.id() == id)
                entry = todo;
        }
    }
}

QList<Todo> TodoProvider::withLocalChanges(QList<Todo> todos) const {
    if (!m_deleting.isEmpty())
        todos.removeIf([this](const Todo& todo) { return m_deleting.contains(todo.id()); });
    for (Todo& todo : todos) {
        std::optional<bool> wanted;
        if (const auto ticking = m_ticking.constFind(todo.id()); ticking != m_ticking.cend())
            wanted = *ticking;
        else if (const auto unsaved = m_unsaved.constFind(todo.id()); unsaved != m_unsaved.cend())
            wanted = unsaved->completed;
        if (wanted && todo.completed() != *wanted)
            todo = todo.copyWith(*wanted);
    }
    return todos;
}

void TodoProvider::handOverTodos() {
    if (m_handOver)
        m_handOver(m_allTodos);
}

QVariantList TodoProvider::todoList() const {
    return variantList(m_todos);
}

QVariantList TodoProvider::categoryList() const {
    return variantList(m_categories);
}

QVariantList TodoProvider::invitationList() const {
    return variantList(m_invitations);
}

QVariantList TodoProvider::eventList() const {
    return variantList(m_events);
}

QVariantList TodoProvider::collapsedGroupList() const {
    QList<int> ids = m_collapsedGroups.values();
    std::sort(ids.begin(), ids.end());
    return variantList(ids);
}

QVariant TodoProvider::categoryFilterOrNull() const {
    return variantOrNull(m_categoryFilter);
}

QVariant TodoProvider::activeCategoryOrNull() const {
    return variantOrNull(activeCategory());
}
