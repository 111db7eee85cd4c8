// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/todo.h"
#include "models/records/todo_filter.h"
#include "providers/change_history.h"
#include "providers/change_steps.h"
#include "providers/copy_store.h"
#include "providers/todo_list_model.h"
#include "services/net/todo_requests.h"
#include "services/sync/local_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class SyncEngine;

// The task store: the tasks of the chosen group, the list filter, the loading, offline and error
// state, what the service refused and what another device changed too, and the undo history
// that every store's changes join. It shows the account's local copy, and every change of a task
// is made there first and reaches the service through the copy's outbox, online or not (see
// sync_engine.h). Groups, invitations, events and files have stores of their own beside it.
// A change sets a field and then emits changed() once; the visible tasks reach views as a list
// model that moves only the rows that changed.
class TodoProvider : public CopyStore {
    Q_OBJECT
    Q_PROPERTY(QVariantList todos READ todoList NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(TodoFilters::TodoFilter filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QVariant categoryFilter READ categoryFilterOrNull NOTIFY changed)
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
    explicit TodoProvider(QObject* parent = nullptr);

    // Where the account's whole task list goes after every change of it: the reminders and the
    // desktop widget (BrenuApp hands it over to both). Both follow every task of the account,
    // whatever the list shows.
    using HandOver = std::function<void(const QList<Todo>&)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

    // The tasks of the last good load, in the service's order: the chosen group's, or all.
    QList<Todo> todos() const { return m_todos; }
    // Every task of the account, whatever group is chosen.
    QList<Todo> allTodos() const { return m_allTodos; }
    bool loading() const { return m_loading; }
    // The sentence of the last failed load; empty when there is none.
    QString error() const { return m_error; }
    TodoFilter filter() const { return m_filter; }
    // The group whose tasks are loaded; none loads all tasks.
    std::optional<int> categoryFilter() const { return m_categoryFilter; }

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
    using CopyStore::record;
    // Lets a round run and the store show the copy, for as long as it lives: what a step of the
    // history waits for before and after its change.
    std::function<QCoro::Task<>()> reloader();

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

    // Filters what is shown; asks the service nothing.
    Q_INVOKABLE void setFilter(TodoFilters::TodoFilter filter);
    // Shows only that group's tasks (all tasks for none).
    QCoro::Task<> setCategoryFilter(std::optional<int> groupId);

    // The changes below are made in the copy and shown at once; the next round (started at once)
    // takes them to the service. A refusal parks the change on its row, or is said through
    // changeRefused(). They throw only without a copy to change, or for a task without a title.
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
    // Takes back a task from the trash, and waits for the round that does it: the trash is the
    // service's, so the caller hears the service's refusal.
    QCoro::Task<> restoreTodo(int id);

signals:
    void changed();
    // A change made here that the service refused, in the user's words: kept on its row for
    // Retry or Discard, or dropped when it can never go through.
    void changeRefused(const QString& message);
    // A load found no copy to show: signed in, and the service has not said yet who is.
    void accountUnknown();

protected:
    void showCopy() override;
    void followEngine(SyncEngine* engine) override;

private:
    QVariantList todoList() const;
    QVariant categoryFilterOrNull() const;
    QVariant activeCategoryOrNull() const;

    void notify();
    // The last copy of the task the store holds, whichever list has it.
    std::optional<Todo> knownTodo(int id) const;
    std::optional<Category> knownCategory(int id) const;
    void handOverTodos();
    QHash<int, QString> parkedErrors() const;
    // Reads the copy into the lists.
    void readStore();
    QJsonObject newTaskRecord(const QJsonObject& fields) const;

    TodoListModel* m_visibleTodos;
    ChangeHistory* m_history;

    HandOver m_handOver;
    QList<Todo> m_todos;
    QList<Todo> m_allTodos;
    // The groups, for the tasks of a chosen group and its sub-groups (GroupStore shows them).
    QList<Category> m_groups;
    bool m_loading = false;
    QString m_error;
    TodoFilter m_filter = TodoFilter::All;
    std::optional<int> m_categoryFilter;
    bool m_offline = false;
    QDateTime m_lastLoaded;
    // Bumped by reset(): what was asked for an earlier session is dropped on arrival.
    int m_generation = 0;
};
