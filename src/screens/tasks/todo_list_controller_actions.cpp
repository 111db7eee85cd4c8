// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_list_controller.h"

#include "providers/group_store.h"
#include "providers/invitation_store.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "services/net/failure_sentence.h"
#include "todo_list_store_calls.h"
#include "widgets/sharing/invitation_texts.h"

#include <QTimer>

// What the user does on the task list screen: choosing a filter, view or group, ticking,
// deleting and revealing tasks, adding, changing and deleting groups and answering invitations.

void TodoListController::chooseFilter(TodoFilter filter) {
    // QML hands over any number; only the filters there are count.
    if (m_store && int(filter) >= int(TodoFilter::All) && int(filter) <= int(TodoFilter::Completed))
        m_store->setFilter(filter);
}

void TodoListController::chooseView(ViewChoice choice) {
    // Any number can arrive from QML, so a value that is not among the listed choices is dropped
    // and the current view stays.
    if (!Choices::values<ViewChoice>().contains(choice))
        return;
    m_viewOverride = choice;
    rebuild();
}

// An invalid or null id becomes std::nullopt through optionalId, the same value showAllTasks
// passes to lift the group filter. Any other value is read with toInt.
void TodoListController::chooseGroup(const QVariant& groupId) {
    if (m_store)
        withoutWaiting(m_store->setCategoryFilter(optionalId(groupId)), QStringLiteral("Choosing a group"));
}

void TodoListController::showAllTasks() {
    if (!m_store)
        return;
    m_store->setFilter(TodoFilter::All);
    withoutWaiting(m_store->setCategoryFilter(std::nullopt), QStringLiteral("Choosing all tasks"));
}

void TodoListController::toggleGroupFolded(int groupId) {
    if (m_groups)
        m_groups->toggleGroupExpanded(groupId);
}

void TodoListController::reload() {
    if (m_store)
        withoutWaiting(m_store->load(), QStringLiteral("Task load"));
}

void TodoListController::refresh() {
    // m_refreshing keeps a second pull from starting another load while the first is under way. It
    // is set before the coroutine starts and cleared when the load ends.
    if (!m_store || m_refreshing)
        return;
    m_refreshing = true;
    announce();
    // The lambda captures nothing and takes its pointers as parameters: parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store) -> QCoro::Task<> {
        // withoutWaiting catches a failed load, so the lines below still run and the refresh mark
        // does not stay on after an error.
        co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
        // The screen may have been closed during the load; the QPointer is then null and there is
        // no member left to reset.
        if (!self)
            co_return;
        self->m_refreshing = false;
        self->announce();
    }(this, m_store);
}

void TodoListController::toggleTask(int todoId) {
    const std::optional<Todo> todo = findTodo(todoId);
    if (!todo)
        return;
    // A view-only task is answered with a toast that names the owner where one is known, and the
    // store is not called.
    if (!todo->canEdit()) {
        emit toastRequested(readOnlyNotice(todo->ownerName()));
        return;
    }
    withoutWaiting(m_store->toggle(*todo), QStringLiteral("Ticking a task"));
}

// Works as toggleTask does, but without the canEdit test and its toast.
void TodoListController::toggleTaskQuietly(int todoId) {
    if (const std::optional<Todo> todo = findTodo(todoId))
        withoutWaiting(m_store->toggle(*todo), QStringLiteral("Ticking a task"));
}

void TodoListController::deleteTask(int todoId) {
    const std::optional<Todo> todo = findTodo(todoId);
    // Unlike toggleTask, a view-only task is passed over here without a word.
    if (!todo || !todo->canEdit())
        return;
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store, int todoId) -> QCoro::Task<> {
        QString failure;
        try {
            // Awaited with its own catch instead of withoutWaiting, because a failed deletion has
            // to reach the user and not just the log.
            co_await store->deleteTodo(todoId);
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"Deleting a task");
        }
        if (self && !failure.isEmpty())
            emit self->toastRequested(QStringLiteral("Couldn't delete the task. %1").arg(failure));
    }(this, m_store, todoId);
}

void TodoListController::retrySave(int todoId) {
    if (m_store)
        m_store->retrySave(todoId);
}

void TodoListController::discardUnsaved(int todoId) {
    // The row that asks may go with its change (something made here, or gone from the service):
    // its click handler ends first.
    QTimer::singleShot(0, this, [this, todoId] {
        // This runs in a later turn of the event loop, so the store is tested here and not before
        // the timer is set. With `this` as the timer's context, nothing runs once the controller
        // is gone.
        if (m_store)
            m_store->discardUnsaved(todoId);
    });
}

void TodoListController::keepMine(int todoId, const QString& field) {
    if (m_store)
        m_store->keepMine(QStringLiteral("todo"), todoId, field);
}

void TodoListController::dismissConflict(int todoId, const QString& field) {
    if (m_store)
        m_store->dismissConflict(QStringLiteral("todo"), todoId, field);
}

bool TodoListController::knowsTask(int todoId) const {
    if (!m_store)
        return false;
    const auto byId = [todoId](const Todo& todo) { return todo.id() == todoId; };
    return std::any_of(m_store->todos().cbegin(), m_store->todos().cend(), byId) ||
           std::any_of(m_store->allTodos().cbegin(), m_store->allTodos().cend(), byId);
}

// Returns the task, or an invalid QVariant when it is unknown. The filter and group change only if
// the task has no row in the visible list, so revealing a task already on screen leaves the user's
// choices alone.
QVariant TodoListController::revealTask(int todoId) {
    if (!m_store)
        return QVariant();
    // Any task of the account, whichever group is chosen.
    std::optional<Todo> todo = findTodo(todoId);
    for (const Todo& candidate : m_store->allTodos()) {
        // Once a task is found, here or by findTodo, later candidates no longer replace it.
        if (!todo && candidate.id() == todoId)
            todo = candidate;
    }
    if (!todo)
        return QVariant();
    if (m_store->visibleTodosModel()->rowOf(todoId) < 0) {
        const bool inChosenGroup = std::any_of(m_store->todos().cbegin(), m_store->todos().cend(),
                                               [todoId](const Todo& t) { return t.id() == todoId; });
        m_store->setFilter(TodoFilter::All);
        // The group change is started but not awaited, so the caller may hold the task before its
        // row has appeared.
        if (!inChosenGroup)
            withoutWaiting(m_store->setCategoryFilter(std::nullopt), QStringLiteral("Choosing all tasks"));
    }
    return QVariant::fromValue(*todo);
}

void TodoListController::selectTask(int todoId) {
    m_selectedId = todoId;
    announce();
}

void TodoListController::clearSelection() {
    m_selectedId.reset();
    announce();
}

TileFacts TodoListController::tileFacts(const QVariant& todo, const QDateTime& now) const {
    // Without a valid `now` from the caller, the tile is judged by m_now, the time of the last
    // clock tick.
    return TileFacts::of(todo.value<Todo>(), now.isValid() ? now : m_now);
}

QVariantMap TodoListController::groupSheetTexts(const QVariant& group) const {
    const Category category = group.value<Category>();
    return {{QStringLiteral("sharingLine"), groupSharingLine(category)},
            {QStringLiteral("accessTitle"), groupAccessTitle(category)},
            {QStringLiteral("accessHint"), groupAccessHint(category)}};
}

QVariantMap TodoListController::deleteGroupQuestion(const QVariant& group) const {
    const Category category = group.value<Category>();
    // U+2068 and U+2069 isolate the name's writing direction, so a right-to-left name cannot
    // reorder the sentence around it.
    const QString name = QStringLiteral("\u2068%1\u2069").arg(category.name());
    return {{QStringLiteral("title"), QStringLiteral("Delete %1?").arg(name)},
            {QStringLiteral("message"),
             QStringLiteral("%1, its sub-groups and their tasks go to Recently deleted, "
                            "where you can restore them for 30 days.")
                 .arg(name)}};
}

namespace {

// Runs one group change of the store; a failure becomes a toast that begins with `failed`.
QCoro::Task<> changeGroup(QPointer<TodoListController> self, std::function<QCoro::Task<>()> change,
                          QString failed) {
    QString failure;
    try {
        // `change` is a by-value parameter and lives in this coroutine's frame, so the strings its
        // lambda captured stay alive until the store's task has finished.
        co_await change();
    } catch (const std::exception& error) {
        failure = failureSentence(error, u"Changing a group");
    }
    // Both texts go in with a single arg call: a group named "%2" would otherwise have its own
    // name replaced by the failure sentence.
    if (self && !failure.isEmpty())
        emit self->toastRequested(QStringLiteral("%1 %2").arg(failed, failure));
}

} // namespace

void TodoListController::addGroup(const QString& name, const QString& color, const QVariant& parentId) {
    const QString trimmed = name.trimmed();
    // A name of nothing but spaces ends here without a toast.
    if (trimmed.isEmpty() || !m_groups)
        return;
    // A QCoro task starts at once, so the store is called before addGroup returns, straight after
    // m_groups was tested.
    changeGroup(
        this,
        [store = m_groups, trimmed, color, parent = optionalId(parentId)] {
            return store->addCategory(trimmed, color, parent);
        },
        QStringLiteral("Couldn't add the group \"%1\".").arg(trimmed));
}

void TodoListController::editGroup(int groupId, const QString& name, const QString& color,
                                   const QVariant& parentId) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_groups)
        return;
    // The trimmed name goes both to the store and into the failure toast, so the message shows the
    // new name, not the one the group had.
    changeGroup(
        this,
        [store = m_groups, groupId, trimmed, color, parent = optionalId(parentId)] {
            return store->editCategory(groupId, trimmed, color, parent);
        },
        QStringLiteral("Couldn't change the group \"%1\".").arg(trimmed));
}

void TodoListController::deleteGroup(int groupId, const QString& name) {
    if (!m_groups)
        return;
    // The group is deleted by its id; `name` serves only the failure toast.
    changeGroup(
        this, [store = m_groups, groupId] { return store->deleteCategory(groupId); },
        QStringLiteral("Couldn't delete the group \"%1\".").arg(name));
}

void TodoListController::respondToInvitation(int invitationId, bool accept) {
    if (!m_store || !m_invitations)
        return;
    // A copy is taken, since the store's list can lose the invitation while the answer is under
    // way and the toast still needs its details.
    std::optional<Invitation> found;
    for (const Invitation& invitation : m_invitations->invitations()) {
        if (invitation.id() == invitationId)
            found = invitation;
    }
    if (!found)
        return;
    // The card goes away as soon as the store drops the invitation, so the answer is carried by
    // the screen, which outlives it.
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store, QPointer<InvitationStore> invitations,
       Invitation invitation, bool accept) -> QCoro::Task<> {
        QString failure;
        try {
            if (accept)
                co_await invitations->acceptInvitation(invitation);
            else
                co_await invitations->declineInvitation(invitation);
        } catch (const std::exception& error) {
            failure = failureSentence(error, u"Answering an invitation");
        }
        if (!self || !store)
            co_return;
        // An accepted invitation is confirmed with a toast; a declined one ends silently.
        if (failure.isEmpty()) {
            if (accept)
                emit self->toastRequested(acceptedToast(invitation));
            co_return;
        }
        // After a failed answer the tasks are loaded again before the toast appears. A failure of
        // that load is only logged, so the toast about the answer still follows.
        co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
        // The second wait is another chance for the screen to close, so self is tested again.
        if (self)
            emit self->toastRequested(answerFailedToast(failure));
    }(this, m_store, m_invitations, *found, accept);
}
