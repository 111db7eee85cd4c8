#pragma once

#include "models/records/attachment.h"
#include "models/records/calendar_event.h"
#include "models/records/category.h"
#include "models/records/share.h"
#include "models/records/todo.h"
#include "models/records/todo_filter.h"
#include "providers/change_history.h"
#include "providers/change_steps.h"
#include "providers/todo_list_model.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class ApiClient;
class SettingsService;
class SyncEngine;

// The store every task screen reads: the tasks of the current group filter, all groups, the
// pending invitations and the calendar events, the list filter, the folded groups, and the loading
// and error state. It shows the account's local copy, and every change of a task or group is
// made there first and reaches the service through the copy's outbox, online or not (see
// sync_engine.h). A change sets a field and then emits changed() once; the visible tasks reach
// views as a list model that moves only the rows that changed.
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
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QDateTime lastLoaded READ lastLoaded NOTIFY changed)
    Q_PROPERTY(ChangeHistory* history READ history CONSTANT)
    Q_PROPERTY(int waitingChanges READ waitingChanges NOTIFY changed)
    // Every change the service refused, one entry per record (tasks and groups alike, on screen or
    // not): {kind, id, name, sentence, dependents}, `dependents` counting what waits on it.
    Q_PROPERTY(QVariantList refusals READ refusalList NOTIFY changed)

public:
    // Folded groups are kept in the app's shared settings.
    explicit TodoProvider(ApiClient* api, QObject* parent = nullptr);
    TodoProvider(ApiClient* api, SettingsService* settings, QObject* parent = nullptr);

    // Where the account's whole task list goes after every change of it: the reminders and the
    // desktop widget. Both follow every task of the account, whatever the list shows.
    using HandOver = std::function<void(const QList<Todo>&)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

    // The tasks of the last good load, in the service's order: the chosen group's, or all.
    QList<Todo> todos() const { return m_todos; }
    // Every task of the account, whatever group is chosen.
    QList<Todo> allTodos() const { return m_allTodos; }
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

    // The loaded copy of the task `id`; none when it is not among the loaded tasks.
    std::optional<Todo> loadedTodo(int id) const;
    // Worked out on every read, so "today" is the day of the reading.
    QList<Todo> visibleTodos() const;
    TodoListModel* visibleTodosModel() const { return m_visibleTodos; }
    int openCount() const;
    int doneCount() const;
    std::optional<Category> activeCategory() const;
    // True since a load found no server to talk to, until one gets through again.
    bool offline() const { return m_offline; }
    // When the lists last came from the service; invalid before the first good load.
    QDateTime lastLoaded() const { return m_lastLoaded; }
    // The sentence of a change the service has not taken yet, shown on the task's row; empty when
    // the task has none.
    QString unsavedError(int todoId) const;
    // The user's changes of this session, each of which can be undone.
    ChangeHistory* history() const { return m_history; }
    // Every change the user makes becomes one step of the history: the store's own, and those
    // that screens make beside it (sharing).
    void record(ChangeStep step);
    // Lets a round run and the store show the copy, for as long as it lives: what a step of the
    // history waits for before and after its change.
    std::function<QCoro::Task<>()> reloader();

    // From now on the store shows `engine`'s copy of the account and makes every change there;
    // the engine takes the changes to the service and brings the service's back. None (signed
    // out, or signed in before the account is known): nothing to show, and changes are refused.
    void attachSync(SyncEngine* engine);
    // Changes made here that the service has not taken yet.
    int waitingChanges() const;
    // True when the account's copy could not be opened as a file and lives only in memory: what
    // waits in its outbox is lost if the app quits first.
    bool copyInMemory() const;
    // A sync round now (a load), for "Sync now".
    Q_INVOKABLE void syncNow();
    // Fields changed here and on another device, where the other device's value was kept.
    QList<SyncConflict> conflicts() const;
    // The user's values of a conflict go out again; or the notice goes.
    Q_INVOKABLE void keepMine(QString kind, qint64 id, QString field = {});
    QVariantList refusalList() const;
    // Sends a refused record's changes again, or drops them with everything that waits on it.
    Q_INVOKABLE void retryRefused(QString kind, qint64 id);
    Q_INVOKABLE void discardRefused(QString kind, qint64 id);
    Q_INVOKABLE void dismissConflict(QString kind, qint64 id, QString field = {});

    // Forgets everything of the account that was signed in: lists, filters and the steps of the
    // history. Answers still on their way for it are dropped when they come; the reminders and
    // the widget are handed an empty list.
    void reset();

    // A round: the outbox goes out, the service's changes come in. Never fails: a failure keeps
    // the lists and sets error().
    QCoro::Task<> load();
    // Events of the whole local days from `from` to `to`, as the copy has them.
    QCoro::Task<> loadEvents(QDateTime from, QDateTime to);
    Q_INVOKABLE void loadCollapsedGroups();

    // Filters what is shown; asks the service nothing.
    Q_INVOKABLE void setFilter(TodoFilters::TodoFilter filter);
    // Shows only that group's tasks (all tasks for none).
    QCoro::Task<> setCategoryFilter(std::optional<int> groupId);
    Q_INVOKABLE void toggleGroupExpanded(int groupId);

    // The changes below are made in the copy and shown at once; the next round (started at once)
    // takes them to the service. A refusal parks the change on its row, or is said through
    // changeRefused(). They throw only without a copy to change.
    QCoro::Task<> addTodo(NewTodo todo);
    // Ticking is toggle()'s business, so `changes.completed` is not sent.
    QCoro::Task<> editTodo(int id, TodoChanges changes);
    QCoro::Task<> deleteTodo(int id);
    // Ticks or unticks; a task the user may not edit is left alone.
    QCoro::Task<> toggle(Todo todo);
    // A refused change of the task goes out again, or every waiting change of it goes.
    QCoro::Task<> retrySave(int todoId);
    Q_INVOKABLE void discardUnsaved(int todoId);
    // Moves the deadline to `when` (and the estimate, when given). A task the user may not edit
    // is left alone.
    QCoro::Task<> reschedule(Todo todo, QDateTime when, std::optional<int> estimatedMinutes);
    QCoro::Task<> addCategory(QString name, QString color, std::optional<int> parent);
    // Renames, recolours and moves an own group at once; `parent` none puts it at the top level.
    QCoro::Task<> editCategory(int id, QString name, QString color, std::optional<int> parent);
    // The group goes to the trash with its sub-groups and their tasks.
    QCoro::Task<> deleteCategory(int id);
    // Takes back a task or group from the trash, and waits for the round that does it: the trash
    // is the service's, so the caller hears the service's refusal.
    QCoro::Task<> restoreTodo(int id);
    QCoro::Task<> restoreCategory(int id);

    // Files and invitations are the service's business, not the copy's: these ask it directly,
    // their failures reach the caller, and a round afterwards brings what they changed.
    QCoro::Task<> attach(int todoId, QString filename, QByteArray bytes);
    QCoro::Task<> removeAttachment(int id);
    // No round.
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);
    // The card goes at once, also when the service then refuses.
    QCoro::Task<> acceptInvitation(Invitation invitation);
    // The card goes at once; no round.
    QCoro::Task<> declineInvitation(Invitation invitation);
    // The invitation behind a pasted link joins the list, waiting for an answer like any other.
    QCoro::Task<> claimInvitation(QString link);

signals:
    void changed();
    // A change made here that the service refused, in the user's words: kept on its row for
    // Retry or Discard, or dropped when it can never go through.
    void changeRefused(const QString& message);
    // A load found no copy to show: signed in, and the service has not said yet who is.
    void accountUnknown();

private:
    QVariantList todoList() const;
    QVariantList categoryList() const;
    QVariantList invitationList() const;
    QVariantList eventList() const;
    QVariantList collapsedGroupList() const;
    QVariant categoryFilterOrNull() const;
    QVariant activeCategoryOrNull() const;

    void notify();
    // The engine every change goes through; throws when there is no copy to change.
    SyncEngine& engine() const;
    // The last copy of the task the store holds, whichever list has it.
    std::optional<Todo> knownTodo(int id) const;
    std::optional<Category> knownCategory(int id) const;
    void handOverTodos();
    QHash<int, QString> parkedErrors() const;

    // Reads the copy into the lists.
    void readStore();
    // Reads the copy and shows it, to the screens, the reminders and the widget.
    void showStore();
    // Makes `change` in the copy, shows the result once and starts a round.
    void changeLocally(const std::function<void()>& change);
    QJsonObject newTaskRecord(const QJsonObject& fields) const;
    // The copy's record as a step of the history keeps it.
    std::optional<change_steps::StepRecord> stepRecord(const QString& kind, qint64 id) const;
    // `stepLabel` names the step of the history ("Edit %1"); empty: no step.
    void updateLocally(const QString& kind, qint64 id, const QJsonObject& fields, const QString& stepLabel);
    void removeLocally(const QString& kind, qint64 id, const QString& stepLabel);
    void createLocally(const QString& kind, const QString& name, const QJsonObject& shown,
                       const QJsonObject& fields, const QString& stepLabel);
    QCoro::Task<> restore(QString kind, qint64 id, QString stepLabel);

    ApiClient* m_api;
    SyncEngine* m_sync = nullptr;
    bool m_readAfterRound = false;
    // While a change of this store's own is written to the copy, which reads the lists once it
    // is whole rather than at every record it touches.
    bool m_changingLocally = false;
    TodoService m_todoService;
    ShareService m_shareService;
    SettingsService* m_settings;
    TodoListModel* m_visibleTodos;
    ChangeHistory* m_history;

    HandOver m_handOver;
    QList<Todo> m_todos;
    QList<Todo> m_allTodos;
    QList<Category> m_categories;
    QList<Invitation> m_invitations;
    QList<CalendarEvent> m_events;
    bool m_loading = false;
    QString m_error;
    TodoFilter m_filter = TodoFilter::All;
    std::optional<int> m_categoryFilter;
    QSet<int> m_collapsedGroups;
    bool m_offline = false;
    QDateTime m_lastLoaded;
    // Bumped by reset(): what was asked for an earlier session is dropped on arrival.
    int m_generation = 0;
};
