#pragma once

#include "models/attachment.h"
#include "models/calendar_event.h"
#include "models/category.h"
#include "models/share.h"
#include "models/todo.h"
#include "models/todo_filter.h"
#include "providers/todo_list_model.h"
#include "services/share_service.h"
#include "services/todo_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

class ApiClient;
class SettingsService;

// The store every task screen reads: the tasks of the current group filter, all groups, the
// pending invitations and the calendar events, the list filter, the folded groups, and the loading
// and error state. Every change to the service's data goes through it. A change sets a field and
// then emits changed() once; the visible tasks reach views as a list model that moves only the
// rows that changed.
class TodoProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList todos READ todoList NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categoryList NOTIFY changed)
    Q_PROPERTY(QVariantList invitations READ invitationList NOTIFY changed)
    Q_PROPERTY(QVariantList events READ eventList NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(TodoFilters::TodoFilter filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QVariant categoryFilter READ categoryFilterOrNull NOTIFY changed)
    Q_PROPERTY(QVariantList collapsedGroups READ collapsedGroupList NOTIFY changed)
    Q_PROPERTY(TodoListModel* visibleTodos READ visibleTodosModel CONSTANT)
    Q_PROPERTY(QVariant activeCategory READ activeCategoryOrNull NOTIFY changed)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY changed)

public:
    // Folded groups are kept in the app's shared settings.
    explicit TodoProvider(ApiClient* api, QObject* parent = nullptr);
    TodoProvider(ApiClient* api, SettingsService* settings, QObject* parent = nullptr);

    // The tasks of the last good load, in the service's order.
    QList<Todo> todos() const { return m_todos; }
    QList<Category> categories() const { return m_categories; }
    QList<Invitation> invitations() const { return m_invitations; }
    QList<CalendarEvent> events() const { return m_events; }
    bool loading() const { return m_loading; }
    // The sentence of the last failed load; empty when there is none.
    QString error() const { return m_error; }
    TodoFilter filter() const { return m_filter; }
    // The group whose tasks are loaded; none loads all tasks.
    std::optional<int> categoryFilter() const { return m_categoryFilter; }
    QSet<int> collapsedGroups() const { return m_collapsedGroups; }
    Q_INVOKABLE bool isCollapsed(int groupId) const { return m_collapsedGroups.contains(groupId); }

    // Worked out on every read, so "today" is the day of the reading.
    QList<Todo> visibleTodos() const;
    TodoListModel* visibleTodosModel() const { return m_visibleTodos; }
    int openCount() const;
    int doneCount() const;
    std::optional<Category> activeCategory() const;

    // Reloads tasks, groups and invitations together. Never fails: a failure keeps the old lists
    // and sets error().
    QCoro::Task<> load();
    // Events of the whole local days from `from` to `to`; none when they cannot be had.
    QCoro::Task<> loadEvents(QDateTime from, QDateTime to);
    Q_INVOKABLE void loadCollapsedGroups();

    // Filters what is shown; asks the service nothing.
    Q_INVOKABLE void setFilter(TodoFilters::TodoFilter filter);
    // Loads only that group's tasks (all tasks for none), and waits for the load.
    QCoro::Task<> setCategoryFilter(std::optional<int> groupId);
    Q_INVOKABLE void toggleGroupExpanded(int groupId);

    // The operations below reload afterwards unless said otherwise; their failures reach the caller.
    QCoro::Task<> addTodo(NewTodo todo);
    // Ticking is toggle()'s business, so `changes.completed` is not sent.
    QCoro::Task<> editTodo(int id, TodoChanges changes);
    // The row goes at once; it is not put back when the service refuses (the next load shows it).
    QCoro::Task<> deleteTodo(int id);
    // Ticks or unticks at once and undoes it silently when the service refuses. Never fails.
    QCoro::Task<> toggle(Todo todo);
    // Moves the deadline to `when` (and the estimate, when given). A task the user may not edit
    // is left alone.
    QCoro::Task<> reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes);
    QCoro::Task<> addCategory(QString name, QString color, std::optional<int> parent);
    QCoro::Task<> attach(int todoId, QString filename, QByteArray bytes);
    QCoro::Task<> removeAttachment(int id);
    // No reload.
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);
    // The card goes at once, also when the service then refuses.
    QCoro::Task<> acceptInvitation(Invitation invitation);
    // The card goes at once; no reload.
    QCoro::Task<> declineInvitation(Invitation invitation);

signals:
    void changed();

private:
    QVariantList todoList() const;
    QVariantList categoryList() const;
    QVariantList invitationList() const;
    QVariantList eventList() const;
    QVariantList collapsedGroupList() const;
    QVariant categoryFilterOrNull() const;
    QVariant activeCategoryOrNull() const;

    void notify();
    void replaceTodo(int id, const Todo& todo);
    void handOverTodos();

    TodoService m_todoService;
    ShareService m_shareService;
    SettingsService* m_settings;
    TodoListModel* m_visibleTodos;

    QList<Todo> m_todos;
    QList<Category> m_categories;
    QList<Invitation> m_invitations;
    QList<CalendarEvent> m_events;
    // The tags of the service's answers the lists above were read from; empty once a list has
    // been changed here, so the next load reads the answer again.
    QByteArray m_todosTag;
    QByteArray m_categoriesTag;
    QByteArray m_invitationsTag;
    bool m_loading = false;
    QString m_error;
    TodoFilter m_filter = TodoFilter::all;
    std::optional<int> m_categoryFilter;
    QSet<int> m_collapsedGroups;
};
