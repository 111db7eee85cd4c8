#include "providers/todo_provider.h"

#include "models/optional_variant.h"
#include "services/api_exception.h"
#include "services/notification_service.h"
#include "services/settings_service.h"
#include "services/widget_service.h"
#include "services/wire_format.h"

#include <QDate>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <exception>

namespace {

const QString unreachableSentence = QStringLiteral("Could not reach the server. Check your connection.");

// The user's sentence for a failed load: the service's own words when it answered, ours otherwise.
QString loadFailureSentence(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& error) {
        return error.message();
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Could not load tasks: %1").arg(QString::fromUtf8(error.what()));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Could not load tasks: unknown failure");
    }
    return unreachableSentence;
}

QString describe(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Invitations are a side dish of every load: when they cannot be had the tasks still arrive.
QCoro::Task<Listing<Invitation>> invitationsOrNone(QCoro::Task<Listing<Invitation>> request) {
    try {
        co_return co_await request;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Could not load invitations: %1").arg(describe(error));
    }
    co_return Listing<Invitation>{QList<Invitation>{}, QByteArray()};
}

} // namespace

TodoProvider::TodoProvider(ApiClient* api, QObject* parent)
    : TodoProvider(api, &SettingsService::instance(), parent) {}

TodoProvider::TodoProvider(ApiClient* api, SettingsService* settings, QObject* parent)
    : QObject(parent)
    , m_todoService(api)
    , m_shareService(api)
    , m_settings(settings)
    , m_visibleTodos(new TodoListModel(this)) {}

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
    QPointer<TodoProvider> self(this);
    m_loading = true;
    m_error = QString();
    notify();

    // All three are on their way before the first is awaited. Each names the answer the store
    // holds, so an answer that did not change is neither sent again nor read again.
    QCoro::Task<Listing<Todo>> todosRequest = m_todoService.fetchTodosSince(m_categoryFilter, m_todosTag);
    QCoro::Task<Listing<Category>> categoriesRequest = m_todoService.fetchCategoriesSince(m_categoriesTag);
    QCoro::Task<Listing<Invitation>> invitationsRequest =
        invitationsOrNone(m_shareService.fetchInvitationsSince(m_invitationsTag));

    std::exception_ptr failure;
    Listing<Todo> todos;
    Listing<Category> categories;
    try {
        todos = co_await todosRequest;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        categories = co_await categoriesRequest;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    Listing<Invitation> invitations = co_await invitationsRequest;
    if (!self)
        co_return;

    if (failure) {
        m_error = loadFailureSentence(failure);
    } else {
        if (categories.records)
            m_categories = std::move(*categories.records);
        m_categoriesTag = categories.tag;
        if (invitations.records)
            m_invitations = std::move(*invitations.records);
        m_invitationsTag = invitations.tag;
        m_todosTag = todos.tag;
        // Reminders and the widget follow the tasks; unchanged tasks leave them as they are.
        if (todos.records) {
            m_todos = std::move(*todos.records);
            handOverTodos();
        }
    }
    m_loading = false;
    notify();
}

QCoro::Task<> TodoProvider::loadEvents(QDateTime from, QDateTime to) {
    QPointer<TodoProvider> self(this);
    QList<CalendarEvent> events;
    try {
        events = co_await m_todoService.fetchEvents(from, to);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Could not load events: %1").arg(describe(error));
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
    co_await load();
}

void TodoProvider::toggleGroupExpanded(int groupId) {
    if (!m_collapsedGroups.remove(groupId))
        m_collapsedGroups.insert(groupId);
    notify();
    m_settings->setCollapsedGroups(m_collapsedGroups);
}

QCoro::Task<> TodoProvider::addTodo(NewTodo todo) {
    QPointer<TodoProvider> self(this);
    co_await m_todoService.createTodo(std::move(todo));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::editTodo(int id, TodoChanges changes) {
    QPointer<TodoProvider> self(this);
    changes.completed = std::nullopt;
    co_await m_todoService.updateTodo(id, std::move(changes));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::deleteTodo(int id) {
    QPointer<TodoProvider> self(this);
    m_todos.removeIf([id](const Todo& todo) { return todo.id() == id; });
    m_todosTag.clear();
    notify();
    co_await m_todoService.deleteTodo(id);
    if (self)
        handOverTodos();
}

QCoro::Task<> TodoProvider::toggle(Todo todo) {
    const int id = todo.id();
    const bool known =
        std::any_of(m_todos.begin(), m_todos.end(), [id](const Todo& t) { return t.id() == id; });
    if (!todo.canEdit() || !known)
        co_return;

    QPointer<TodoProvider> self(this);
    const bool completed = !todo.completed();
    replaceTodo(id, todo.copyWith(completed));
    notify();

    TodoChanges changes;
    changes.completed = completed;
    std::optional<Todo> accepted;
    try {
        accepted = co_await m_todoService.updateTodo(id, changes);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Tick undone: %1").arg(describe(error));
    }
    if (!self)
        co_return;

    // A load may have replaced the list meanwhile: only what still carries this id is touched.
    if (accepted) {
        replaceTodo(id, *accepted);
        handOverTodos();
    } else {
        replaceTodo(id, todo);
    }
    notify();
}

QCoro::Task<> TodoProvider::reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes) {
    if (!todo.canEdit())
        co_return;
    QPointer<TodoProvider> self(this);
    TodoChanges changes;
    changes.dueDate = when.date();
    changes.dueTime = wire::clockTime(when);
    changes.estimatedMinutes = estimatedMinutes; // none leaves the key out: the old estimate stays
    co_await m_todoService.updateTodo(todo.id(), std::move(changes));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::addCategory(QString name, QString color, std::optional<int> parent) {
    QPointer<TodoProvider> self(this);
    co_await m_todoService.createCategory(std::move(name), std::move(color), parent);
    if (self)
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

void TodoProvider::notify() {
    m_visibleTodos->setTodos(visibleTodos());
    emit changed();
}

void TodoProvider::replaceTodo(int id, const Todo& todo) {
    // The tasks now differ from the service's last answer: the next load reads it in full.
    m_todosTag.clear();
    for (Todo& entry : m_todos) {
        if (entry.id() == id)
            entry = todo;
    }
}

void TodoProvider::handOverTodos() {
    // Started and not awaited: reminders and the widget catch their own failures, and a later
    // hand-over may overtake this one.
    NotificationService::instance().sync(m_todos);
    WidgetService::instance().update(m_todos);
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
