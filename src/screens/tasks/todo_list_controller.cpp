// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_list_controller.h"

#include <QTimer>

#include "brenu_app.h"
#include "models/text/date_format.h"
#include "providers/auth_provider.h"
#include "providers/event_store.h"
#include "providers/group_store.h"
#include "providers/invitation_store.h"
#include "providers/settings_provider.h"
#include "providers/todo_list_model.h"
#include "providers/todo_provider.h"
#include "widgets/groups/group_sheet_texts.h"
#include "widgets/sharing/invitation_texts.h"

#include <QGuiApplication>
#include <QTimer>

namespace {

// Feeds the task list screen from the app's providers. Provider change signals lead to one
// rebuild, which stores the resolved view, the task counts and the rows of the two keyed models,
// then announces what changed. The other getters read the providers at the moment they are called
// and fall back to an empty or default value when a provider is absent. User actions on refused
// changes go the other way, into the task store, whose own change signal starts the next rebuild.
template <typename T> QVariantList variantList(const QList<T>& values) {
    QVariantList list;
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace

// Sets things up in a fixed order: providers, connections, clock, first rebuild, polling. The two
// row models are children of the controller, which deletes them with itself.
TodoListController::TodoListController(QObject* parent)
    : QObject(parent)
    , m_invitationCards(new KeyedListModel(this))
    , m_refusals(new KeyedListModel(this)) {
    // Without a running app the provider pointers stay null. They are QPointers, so they also turn
    // null when a provider is destroyed, which is why the methods below test them at every call.
    if (BrenuApp* app = BrenuApp::current()) {
        m_auth = app->authProvider();
        m_settings = app->settingsProvider();
        m_store = app->todoProvider();
        m_groups = app->groupStore();
        m_invitations = app->invitationStore();
        m_events = app->eventStore();
    }
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &TodoListController::rebuild);
    if (m_settings)
        connect(m_settings, &SettingsProvider::changed, this, &TodoListController::rebuild);
    if (m_store) {
        connect(m_store, &TodoProvider::changed, this, &TodoListController::rebuild);
        connect(m_store, &TodoProvider::changeRefused, this, &TodoListController::toastRequested);
    }
    if (m_groups) {
        connect(m_groups, &GroupStore::groupsChanged, this, &TodoListController::rebuild);
        connect(m_groups, &GroupStore::foldedChanged, this, &TodoListController::rebuild);
    }
    if (m_invitations)
        connect(m_invitations, &InvitationStore::invitationsChanged, this, &TodoListController::rebuild);
    connect(&m_pollTimer, &QTimer::timeout, this, &TodoListController::onPollTick);
    // One start gives one timeout, so the timer has to be started again for each following day.
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, &TodoListController::onDayChanged);
    // The rebuild below reads m_now for the view and the counts, so the clock has to be set before
    // it.
    advanceClock();
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &TodoListController::applicationStateChanged);
    }
    rebuild();
    // The first poll comes one interval after the screen appears; the first load waits for the
    // first frame so the screen shows at once.
    startPolling();
}

TodoListController::~TodoListController() = default;
// A view picked on this screen wins over the default from the settings; with neither, the choice
// is Auto.
ViewChoice TodoListController::currentChoice() const {
    if (m_viewOverride)
        return *m_viewOverride;
    return m_settings ? m_settings->defaultView() : ViewChoice::Auto;
}

// Recomputes all the stored state from scratch, whichever provider changed, so it can be run at
// any time and repeated without harm. The announcement comes last because it compares the
// properties as they read by then; announcing earlier would miss the new values.
void TodoListController::rebuild() {
    const QList<Todo> visible = m_store ? m_store->visibleTodos() : QList<Todo>();
    // && binds tighter than ?:, so the fallback of 1 applies both without a provider and without a
    // signed-in user.
    const int weekStartsOn = m_auth && m_auth->user() ? m_auth->user()->weekStartsOn() : 1;
    m_resolvedView = resolveView(currentChoice(), visible, m_now, weekStartsOn);
    // Counts cover all the loaded tasks, while the view above is resolved from the visible ones
    // alone, so hiding tasks with a filter leaves the counts as they are.
    m_counts = countTasks(m_store ? m_store->todos() : QList<Todo>(), m_now.date());
    m_invitationCards->setRows(invitationCardRows());
    m_refusals->setRows(m_store ? m_store->refusalList() : QVariantList());
    // The selection outlives a group choice that hides its task: the panel shows it again when
    // the task is back among the loaded ones.
    announce();
}

std::optional<Todo> TodoListController::findTodo(int todoId) const {
    return m_store ? m_store->loadedTodo(todoId) : std::nullopt;
}

TodoFilter TodoListController::filter() const {
    return m_store ? m_store->filter() : TodoFilter::All;
}

// Empty once a fixed view is chosen, since the resolved view is only news when Auto picked it.
QString TodoListController::autoHint() const {
    return currentChoice() == ViewChoice::Auto ? m_resolvedView : QString();
}

// Passes on both whether tasks are loaded and whether some are visible, so a list emptied by a
// filter can be told from one with no tasks at all.
BodyCase TodoListController::bodyCase() const {
    if (!m_store)
        return BodyCase::AllClear;
    return bodyCaseFor({m_store->loading(), errorText(), !m_store->todos().isEmpty(),
                        !m_store->visibleTodos().isEmpty(),
                        m_invitations && !m_invitations->invitations().isEmpty()});
}

QString TodoListController::errorText() const {
    return m_store ? m_store->error() : QString();
}

QString TodoListController::syncNoteText() const {
    if (!m_store)
        return QString();
    return syncNote({m_store->offline(), m_store->lastLoaded(), m_store->error(), !m_store->todos().isEmpty(),
                     m_store->waitingChanges(), m_store->copyInMemory()});
}

void TodoListController::retryRefused(const QString& kind, qint64 id) {
    if (m_store)
        m_store->retryRefused(kind, id);
}

// A zero timer runs the removal from the event loop, after the current handler has returned.
// `kind` is captured by value because the caller's string may be gone by then, and `this` as
// context drops the call if the controller is destroyed first.
void TodoListController::discardRefused(const QString& kind, qint64 id) {
    // The entry that asks goes with its changes: its click handler ends first.
    QTimer::singleShot(0, this, [this, kind, id] {
        // Tested inside the callback, not before it, since the store can disappear in between.
        if (m_store)
            m_store->discardRefused(kind, id);
    });
}

int TodoListController::waitingChanges() const {
    return m_store ? m_store->waitingChanges() : 0;
}

QString TodoListController::allClearText() const {
    return allClearMessage(m_store ? m_store->activeCategory() : std::nullopt);
}

QString TodoListController::compactTitle() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group ? group->name() : QStringLiteral("My todos");
}

QString TodoListController::compactSubtitle() const {
    return QStringLiteral("%1 open · %2 done").arg(m_counts.open).arg(m_counts.done);
}

QString TodoListController::wideTitle() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group ? group->name() : QStringLiteral("My todos");
}

QString TodoListController::wideSubtitle() const {
    return wideHeaderSubtitle(m_store ? m_store->activeCategory() : std::nullopt, m_now);
}

// With no group chosen adding is allowed; within a group it takes edit rights.
bool TodoListController::canAdd() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return !group || group->canEdit();
}

// Looks at the filter's id, not at the group record that the titles and the banner use, so it does
// not depend on that record being found.
bool TodoListController::groupActive() const {
    return m_store && m_store->categoryFilter().has_value();
}

QVariant TodoListController::activeGroupId() const {
    const std::optional<int> id = m_store ? m_store->categoryFilter() : std::nullopt;
    return id ? QVariant(*id) : QVariant();
}

QVariantList TodoListController::groups() const {
    return m_groups ? variantList(m_groups->categories()) : QVariantList();
}

QVariantList TodoListController::collapsedGroups() const {
    QVariantList ids;
    if (m_groups) {
        for (const int id : m_groups->collapsedGroups())
            ids.append(id);
    }
    return ids;
}

TodoListModel* TodoListController::visibleTodos() const {
    return m_store ? m_store->visibleTodosModel() : nullptr;
}

// Shows for any access other than "owner", view-only and editing alike; sharedBannerCanEdit()
// tells those two apart.
bool TodoListController::showSharedBanner() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group && group->access() != u"owner";
}

QString TodoListController::sharedBannerTextValue() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group ? sharedBannerText(*group) : QString();
}

bool TodoListController::sharedBannerCanEdit() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group && group->canEdit();
}

// Builds each sentence twice from the same four runs: as HTML with sender and target in bold, and
// as plain text. The "id" entry identifies the invitation.
QVariantList TodoListController::invitationCardRows() const {
    QVariantList cards;
    if (!m_invitations)
        return cards;
    for (const Invitation& invitation : m_invitations->invitations()) {
        const InvitationSentence runs = invitationSentence(invitation);
        // Each run is escaped, so a group named "<b>" shows as typed instead of becoming markup.
        // All four go into one arg() call, which replaces the markers in a single pass; with
        // chained calls, a "%2" inside a name would be taken for a marker.
        const QString html = QStringLiteral("<b>%1</b>%2<b>%3</b>%4")
                                 .arg(runs.sender.toHtmlEscaped(), runs.middle.toHtmlEscaped(),
                                      runs.target.toHtmlEscaped(), runs.ending.toHtmlEscaped());
        cards.append(QVariantMap{
            {QStringLiteral("id"), invitation.id()},
            {QStringLiteral("sentence"), html},
            {QStringLiteral("plainSentence"), runs.sender + runs.middle + runs.target + runs.ending},
            {QStringLiteral("fromEmail"), invitation.fromEmail()}});
    }
    return cards;
}

// Only the id is kept, and the task is looked up at each read, so the panel gets current values.
// When the task is not loaded the result is an invalid QVariant, undefined in QML, and the id
// stays.
QVariant TodoListController::selectedTodo() const {
    const std::optional<Todo> todo = m_selectedId ? findTodo(*m_selectedId) : std::nullopt;
    return todo ? QVariant::fromValue(*todo) : QVariant();
}

QString TodoListController::userInitials() const {
    return m_auth && m_auth->user() ? m_auth->user()->initials() : QString();
}

QString TodoListController::userName() const {
    return m_auth && m_auth->user() ? m_auth->user()->displayName() : QString();
}

QString TodoListController::userEmail() const {
    return m_auth && m_auth->user() ? m_auth->user()->email() : QString();
}
