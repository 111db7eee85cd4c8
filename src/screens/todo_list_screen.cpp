/*
 * Feeds the task list screen from the task store, the account and the settings, and turns what the
 * user does into store calls. A change in one of those three leads to rebuild, which works out the
 * view and the counts again and emits changed. A poll timer, a day timer and the application state
 * decide when tasks and events are loaded, and m_now is the time they share. Loading begins with
 * firstFrameShown, not with the constructor. Store operations run as coroutines nobody waits for,
 * so code that goes on after a wait checks first that the controller still exists.
 */
#include "todo_list_screen.h"

#include "brenu_app.h"
#include "models/date_format.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/todo_list_model.h"
#include "providers/todo_provider.h"
#include "services/api_exception.h"
#include "widgets/group_sheet_texts.h"
#include "widgets/invitation_texts.h"

#include <QCoroTask>
#include <QDebug>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <algorithm>

namespace {

// Runs a store operation that nobody waits for; a failure is written to the log and goes no
// further, because the screen has nothing to report for it.
template <typename T> QCoro::Task<> withoutWaiting(QCoro::Task<T> task, QString what) {
    // Awaiting the task throws its failure again here. A caller that awaits this wrapper therefore
    // carries on after a failure too, and has to ask the store how the operation went. Both
    // parameters are taken by value because the coroutine can outlive the call that started it.
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qDebug().noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(error.what());
    }
}

// Why a change did not reach the service, as the end of a sentence for the user.
QString unsavedReason(const std::exception& error) {
    // The pointer form of the cast gives null for another kind of error instead of throwing, so
    // whatever is not an answer from the service ends in the connection sentence below.
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->message();
    return QStringLiteral("Could not reach the server. Check your connection.");
}

// Differs from unsavedReason in its fallback: an error that is not an ApiException is shown in its
// own words instead of being put down to the connection.
QString failureReason(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->message();
    return QString::fromUtf8(error.what());
}

// Undefined and null from QML both mean "no id", which is how a cleared group or a group without a
// parent arrives here.
std::optional<int> optionalId(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

// Wraps the values one by one so that QML can read them as a plain list; T has to be a type
// QVariant can hold.
template <typename T> QVariantList variantList(const QList<T>& values) {
    QVariantList list;
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace

TodoListController::TodoListController(QObject* parent)
    : QObject(parent) {
    // Without a running app the three pointers stay null, which is why the getters below test them
    // and fall back to empty values.
    if (BrenuApp* app = BrenuApp::current()) {
        m_auth = app->authProvider();
        m_settings = app->settingsProvider();
        m_store = app->todoProvider();
    }
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &TodoListController::rebuild);
    if (m_settings)
        connect(m_settings, &SettingsProvider::changed, this, &TodoListController::rebuild);
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, &TodoListController::rebuild);
    connect(&m_pollTimer, &QTimer::timeout, this, &TodoListController::onPollTick);
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, &TodoListController::onDayChanged);
    // The clock has to be read before the first rebuild, which uses m_now to choose the view and
    // to count the tasks. This call also starts the day timer, because m_now is still invalid.
    advanceClock();
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &TodoListController::applicationStateChanged);
    }
    rebuild();
    followReachability();
    // The first poll comes one interval after the screen appears; the first load waits for the
    // first frame so the screen shows at once.
    startPolling();
}

TodoListController::~TodoListController() = default;

void TodoListController::setClock(std::function<QDateTime()> clock) {
    // Read from the next tick on, as a wall clock would be.
    m_clock = std::move(clock);
}

// Takes the time once and keeps it in m_now, so that texts, counts and event ranges agree with
// each other until the next reading.
void TodoListController::advanceClock() {
    const QDateTime now = m_clock();
    // An invalid m_now, as on the first call, counts as a new day. The dates are compared for
    // being different, so a clock set back to an earlier day starts the day timer again too.
    const bool newDay = !m_now.isValid() || now.date() != m_now.date();
    m_now = now;
    if (newDay) {
        // A little after midnight, so the timer never fires a hair before the day has turned.
        const QDateTime nextDay = QDateTime(now.date().addDays(1), QTime(0, 0)).addSecs(1);
        // At 23:59:30 the next day is taken to begin at 00:00:01, 31 seconds away, so the timer
        // gets 31000 ms. The limits keep the wait between one second and one day. Later readings
        // on the same date leave the running timer alone.
        m_dayTimer.start(int(std::clamp<qint64>(now.msecsTo(nextDay), 1000, 24 * 3600 * 1000)));
    }
    emit clockChanged();
}

void TodoListController::onDayChanged() {
    // "Today" and the late marks belong to the new day; the reload sorts the tasks into it.
    advanceClock();
    // Needs the time just read by advanceClock; the tasks already loaded are judged by the new
    // date at once, before the reload brings an answer.
    rebuild();
    if (m_store && m_started)
        withoutWaiting(m_store->load(), QStringLiteral("Task load"));
}

void TodoListController::setPollIntervalMs(int ms) {
    if (ms == m_pollIntervalMs)
        return;
    // A running timer is started again so that the new interval counts from now, which also sets
    // the tick count back to zero. A stopped timer stays stopped and picks up the interval at its
    // next start.
    m_pollIntervalMs = ms;
    if (m_pollTimer.isActive())
        startPolling();
    emit pollIntervalMsChanged();
}

QStringList TodoListController::filterLabels() {
    return {QStringLiteral("All"), QStringLiteral("Today"), QStringLiteral("Active"),
            QStringLiteral("Completed")};
}

// The labels come in the order of Choices::values, the same list chooseView indexes, so a label's
// position can be passed there as it is.
QStringList TodoListController::viewLabels() {
    QStringList labels;
    for (const ViewChoice choice : Choices::values<ViewChoice>())
        labels.append(Choices::label(choice));
    return labels;
}

void TodoListController::firstFrameShown() {
    // Further calls do nothing. Without a store m_started stays false, and that flag also holds
    // back the reloads at midnight and on the network's return.
    if (m_started || !m_store)
        return;
    m_started = true;
    loadAndPace();
    m_store->loadCollapsedGroups();
    loadEvents();
}

void TodoListController::applicationStateChanged(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        // Becoming active without having been away is ignored, so the activation at start-up does
        // not load the tasks a second time beside firstFrameShown.
        if (!m_awayFromForeground)
            return;
        m_awayFromForeground = false;
        // The time may be hours old after a stay in the background. It is read before loadEvents,
        // which counts its range of days from it.
        advanceClock();
        if (m_store) {
            withoutWaiting(m_store->load(), QStringLiteral("Task load"));
            loadEvents();
        }
        startPolling();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        m_awayFromForeground = true;
        // A stopped timer is also what loadAndPace looks at: a load still under way when the
        // screen is hidden must not start the poll again when it ends.
        stopPolling();
        break;
    case Qt::ApplicationInactive:
        // Losing the keyboard focus to another window keeps the poll running, but coming back
        // still counts as a return to the foreground.
        if (m_started)
            m_awayFromForeground = true;
        break;
    }
}

// Goes back to the plain interval, even if loadAndPace had stretched it, and counts ticks from
// zero, so events are next fetched by the poll on the fourth tick from here.
void TodoListController::startPolling() {
    m_pollTimer.stop();
    m_pollTicks = 0;
    m_pollTimer.start(m_pollIntervalMs);
}

void TodoListController::stopPolling() {
    m_pollTimer.stop();
}

// Loads the tasks and then sets the pace of the poll by the outcome: slower while the service
// cannot be reached, normal again after the first load that gets through.
QCoro::Task<> TodoListController::loadAndPace() {
    // The controller or the store can be destroyed during the wait. The guarded pointers then turn
    // null, and the code after it must not touch a member before testing them.
    QPointer<TodoListController> self(this);
    QPointer<TodoProvider> store = m_store;
    if (!store)
        co_return;
    co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
    // A screen in the background has its poll stopped, and keeps it so.
    if (!self || !store || !m_pollTimer.isActive())
        co_return;
    // The wrapper has swallowed a failure by now, so the store's offline flag is what tells
    // whether the load reached the service.
    if (store->offline()) {
        // The count of unreachable loads in a row goes up first and then chooses the delay, which
        // is capped at four poll intervals. With an interval of 30000 ms, a delay of 5000 is used
        // as it is and one of 200000 becomes 120000. Starting the timer replaces the wait already
        // running.
        m_pollTimer.start(std::min(m_pollIntervalMs * 4, retryDelayMs(++m_unreachableLoads)));
    } else if (m_unreachableLoads > 0) {
        // The timer is touched just when there were failures before; otherwise starting it again
        // would push the next tick back by the time the load took.
        m_unreachableLoads = 0;
        m_pollTimer.start(m_pollIntervalMs);
    }
}

// No instance exists until a backend has been loaded. On a system without one for reachability the
// method gives up quietly, and the poll alone finds out that the network is back.
void TodoListController::followReachability() {
    // Where the desktop tells when the network comes back, the list does not wait for its retry.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // Going online matters just for a store that is offline; in other cases the poll
                // is already at its normal pace. Before the first frame the first load is still to
                // come, so nothing is started here.
                if (reachability == QNetworkInformation::Reachability::Online && m_store &&
                    m_store->offline() && m_started)
                    loadAndPace();
            });
}

// Each tick reads the clock and asks for the tasks; every fourth one, so ticks 4, 8 and 12, asks
// for the events as well. The clock goes first because the range of events depends on it.
void TodoListController::onPollTick() {
    advanceClock();
    if (!m_store)
        return;
    loadAndPace();
    ++m_pollTicks;
    const bool withEvents = m_pollTicks % 4 == 0;
    if (withEvents)
        loadEvents();
    // Sent once the loads have been started, without waiting for their answers.
    emit polled(m_pollTicks, withEvents);
}

void TodoListController::loadEvents() {
    if (!m_store)
        return;
    const QDateTime now = m_now;
    // The range runs from 21 days back to 45 days ahead of m_now: on 31 March it reaches from 10
    // March to 15 May.
    withoutWaiting(m_store->loadEvents(now.addDays(-21), now.addDays(45)), QStringLiteral("Event load"));
}

// A view chosen on this screen wins over the default from the settings. It is kept in the
// controller and not written back to them.
ViewChoice TodoListController::currentChoice() const {
    if (m_viewOverride)
        return *m_viewOverride;
    return m_settings ? m_settings->defaultView() : ViewChoice::Auto;
}

void TodoListController::rebuild() {
    const QList<Todo> visible = m_store ? m_store->visibleTodos() : QList<Todo>();
    const int weekStartsOn = m_auth && m_auth->user() ? m_auth->user()->weekStartsOn() : 1;
    m_resolvedView = resolveView(currentChoice(), visible, m_now, weekStartsOn);
    m_counts = countTasks(m_store ? m_store->todos() : QList<Todo>(), m_now.date());
    // The selection outlives a group choice that hides its task: the panel shows it again when
    // the task is back among the loaded ones.
    emit changed();
}

// Returns a copy, so the caller's task stays valid while the store changes its list. A task that
// was found also proves that the store exists, which toggleTask and deleteTask rely on.
std::optional<Todo> TodoListController::findTodo(int todoId) const {
    if (!m_store)
        return std::nullopt;
    for (const Todo& todo : m_store->todos()) {
        if (todo.id() == todoId)
            return todo;
    }
    return std::nullopt;
}

int TodoListController::filter() const {
    return m_store ? int(m_store->filter()) : 0;
}

// Names the view that Auto settled on; empty once a particular view is in force, since there is
// nothing to explain then.
QString TodoListController::autoHint() const {
    return currentChoice() == ViewChoice::Auto ? m_resolvedView : QString();
}

BodyCase TodoListController::bodyCase() const {
    if (!m_store)
        return BodyCase::AllClear;
    // The facts are filled in by position, so their order here has to follow the order of the
    // fields in the type bodyCaseFor takes.
    return bodyCaseFor({m_store->loading(), errorText(), !m_store->todos().isEmpty(),
                        !m_store->visibleTodos().isEmpty(), !m_store->invitations().isEmpty()});
}

QString TodoListController::bodyCaseName() const {
    // There is no default branch, so a compiler that checks switches over enums can point here
    // when a case is added. List leaves through the break to the return at the end.
    switch (bodyCase()) {
    case BodyCase::Loading:
        return QStringLiteral("loading");
    case BodyCase::LoadFailed:
        return QStringLiteral("failed");
    case BodyCase::Invitations:
        return QStringLiteral("invitations");
    case BodyCase::AllClear:
        return QStringLiteral("allClear");
    case BodyCase::List:
        break;
    }
    return QStringLiteral("list");
}

QString TodoListController::errorText() const {
    return m_store ? m_store->error() : QString();
}

QString TodoListController::syncNoteText() const {
    if (!m_store)
        return QString();
    return syncNote(
        {m_store->offline(), m_store->lastLoaded(), m_store->error(), !m_store->todos().isEmpty()});
}

QString TodoListController::allClearText() const {
    return allClearMessage(m_store ? m_store->activeCategory() : std::nullopt);
}

QString TodoListController::compactTitle() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return group ? group->name() : QStringLiteral("My Todos");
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

// Tasks can be added when no group is chosen; a chosen group has to allow editing.
bool TodoListController::canAdd() const {
    const std::optional<Category> group = m_store ? m_store->activeCategory() : std::nullopt;
    return !group || group->canEdit();
}

bool TodoListController::groupActive() const {
    return m_store && m_store->categoryFilter().has_value();
}

// An empty variant stands for "no group", and optionalId turns it back into that when it is handed
// to chooseGroup.
QVariant TodoListController::activeGroupId() const {
    const std::optional<int> id = m_store ? m_store->categoryFilter() : std::nullopt;
    return id ? QVariant(*id) : QVariant();
}

QVariantList TodoListController::groups() const {
    return m_store ? variantList(m_store->categories()) : QVariantList();
}

QVariantList TodoListController::collapsedGroups() const {
    QVariantList ids;
    if (m_store) {
        for (const int id : m_store->collapsedGroups())
            ids.append(id);
    }
    return ids;
}

TodoListModel* TodoListController::visibleTodos() const {
    return m_store ? m_store->visibleTodosModel() : nullptr;
}

// Without a chosen group there is no banner; with one, it shows for whatever access other than
// "owner" the user has.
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

QVariantList TodoListController::invitationCards() const {
    QVariantList cards;
    if (!m_store)
        return cards;
    for (const Invitation& invitation : m_store->invitations()) {
        const InvitationSentence runs = invitationSentence(invitation);
        // The sentence is rich text with the sender and the target in bold, so the four parts are
        // escaped before they are joined: a group called R&D gets its ampersand escaped here and
        // keeps it as typed in plainSentence. Passing the parts in one arg call also keeps a "%2"
        // inside a name from being taken for a placeholder.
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

// Looks the task up by id at each reading, so the panel shows its present state. When the task is
// not among the loaded ones the result is empty, but the id is kept.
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

void TodoListController::chooseFilter(int filter) {
    // The number comes from QML and is checked before the cast, with completed as the highest
    // value let through.
    if (m_store && filter >= 0 && filter <= int(TodoFilter::completed))
        m_store->setFilter(TodoFilter(filter));
}

void TodoListController::chooseView(int choice) {
    const QList<ViewChoice> choices = Choices::values<ViewChoice>();
    if (choice < 0 || choice >= choices.size())
        return;
    m_viewOverride = choices[choice];
    // No provider reports this choice, so the view has to be worked out again from here.
    rebuild();
}

void TodoListController::chooseGroup(const QVariant& groupId) {
    if (m_store)
        withoutWaiting(m_store->setCategoryFilter(optionalId(groupId)), QStringLiteral("Choosing a group"));
}

void TodoListController::showAllTasks() {
    if (!m_store)
        return;
    m_store->setFilter(TodoFilter::all);
    withoutWaiting(m_store->setCategoryFilter(std::nullopt), QStringLiteral("Choosing all tasks"));
}

void TodoListController::toggleGroupFolded(int groupId) {
    if (m_store)
        m_store->toggleGroupExpanded(groupId);
}

void TodoListController::reload() {
    if (m_store)
        withoutWaiting(m_store->load(), QStringLiteral("Task load"));
}

void TodoListController::refresh() {
    // A second pull while the first is still running is dropped; the flag is cleared when the load
    // ends, whether it worked or not, because the wrapper swallows the failure.
    if (!m_store || m_refreshing)
        return;
    m_refreshing = true;
    emit changed();
    // The coroutine gets what it needs as parameters and captures nothing. Parameters are copied
    // into its frame, whereas the lambda object, with its captures, is gone at the end of this
    // statement while the load may still be waiting. The other coroutine lambdas below follow the
    // same rule.
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store) -> QCoro::Task<> {
        co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
        if (!self)
            co_return;
        self->m_refreshing = false;
        emit self->changed();
    }(this, m_store);
}

void TodoListController::toggleTask(int todoId) {
    const std::optional<Todo> todo = findTodo(todoId);
    if (!todo)
        return;
    // A task the user may not edit is answered with a notice naming its owner, and no request goes
    // to the store.
    if (!todo->canEdit()) {
        emit toastRequested(readOnlyNotice(todo->ownerName()));
        return;
    }
    withoutWaiting(m_store->toggle(*todo), QStringLiteral("Ticking a task"));
}

// Shows no notice and does not look at canEdit: a task that is found goes to the store as it is.
void TodoListController::toggleTaskQuietly(int todoId) {
    if (const std::optional<Todo> todo = findTodo(todoId))
        withoutWaiting(m_store->toggle(*todo), QStringLiteral("Ticking a task"));
}

void TodoListController::deleteTask(int todoId) {
    const std::optional<Todo> todo = findTodo(todoId);
    if (!todo || !todo->canEdit())
        return;
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store, int todoId) -> QCoro::Task<> {
        // Stays empty when the deletion worked. The text outlives the catch block, so the toast
        // can be sent after testing that the screen still exists.
        QString failure;
        try {
            co_await store->deleteTodo(todoId);
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("Deleting a task failed: ") +
                                      QString::fromUtf8(error.what());
            failure = unsavedReason(error);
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
    if (m_store)
        m_store->discardUnsaved(todoId);
}

// Looks among the tasks of the present choice first and then among those of the whole account, so
// a task outside the chosen group is known too.
bool TodoListController::knowsTask(int todoId) const {
    if (!m_store)
        return false;
    const auto byId = [todoId](const Todo& todo) { return todo.id() == todoId; };
    return std::any_of(m_store->todos().cbegin(), m_store->todos().cend(), byId) ||
           std::any_of(m_store->allTodos().cbegin(), m_store->allTodos().cend(), byId);
}

// Finds the task and, if the list does not show it, loosens the filter and if need be the group
// until it can. The result is the copy found at the start, so the caller gets the task even while
// the change of group is still under way.
QVariant TodoListController::revealTask(int todoId) {
    if (!m_store)
        return QVariant();
    // Any task of the account, whichever group is chosen.
    std::optional<Todo> todo = findTodo(todoId);
    for (const Todo& candidate : m_store->allTodos()) {
        if (!todo && candidate.id() == todoId)
            todo = candidate;
    }
    if (!todo)
        return QVariant();
    // A task that already has a row leaves the filter and the group as the user set them.
    if (m_store->visibleTodosModel()->rowOf(todoId) < 0) {
        // Settled before the filter changes. A task within the chosen group needs just the filter
        // opened; for one outside it the group choice is dropped as well.
        const bool inChosenGroup = std::any_of(m_store->todos().cbegin(), m_store->todos().cend(),
                                               [todoId](const Todo& t) { return t.id() == todoId; });
        m_store->setFilter(TodoFilter::all);
        if (!inChosenGroup)
            withoutWaiting(m_store->setCategoryFilter(std::nullopt), QStringLiteral("Choosing all tasks"));
    }
    return QVariant::fromValue(*todo);
}

void TodoListController::selectTask(int todoId) {
    // Just the id is stored, without checking that the task is loaded; selectedTodo does the
    // lookup.
    m_selectedId = todoId;
    emit changed();
}

void TodoListController::clearSelection() {
    m_selectedId.reset();
    emit changed();
}

TileFacts TodoListController::tileFacts(const QVariant& todo, const QDateTime& now) const {
    // A caller without a time of its own passes an invalid one and gets the screen's clock.
    return TileFacts::of(todo.value<Todo>(), now.isValid() ? now : m_now);
}

QVariantMap TodoListController::groupSheetTexts(const QVariant& group) const {
    const Category category = group.value<Category>();
    return {{QStringLiteral("sharingLine"), groupSharingLine(category)},
            {QStringLiteral("accessTitle"), groupAccessTitle(category)},
            {QStringLiteral("accessHint"), groupAccessHint(category)}};
}

void TodoListController::addGroup(const QString& name, const QString& color, const QVariant& parentId) {
    // A name made of spaces alone counts as empty and is dropped without a message.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_store)
        return;
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store, QString name, QString color,
       std::optional<int> parent) -> QCoro::Task<> {
        QString failure;
        try {
            co_await store->addCategory(name, color, parent);
        } catch (const std::exception& error) {
            qDebug().noquote() << QStringLiteral("Adding a group failed: ") + QString::fromUtf8(error.what());
            failure = unsavedReason(error);
        }
        if (self && !failure.isEmpty())
            emit self->toastRequested(QStringLiteral("Couldn't add the group \"%1\". %2").arg(name, failure));
    }(this, m_store, trimmed, color, optionalId(parentId));
}

void TodoListController::respondToInvitation(int invitationId, bool accept) {
    if (!m_store)
        return;
    // Copied out of the store's list, because the coroutine still needs the invitation for its
    // toast after the store has dropped it.
    std::optional<Invitation> found;
    for (const Invitation& invitation : m_store->invitations()) {
        if (invitation.id() == invitationId)
            found = invitation;
    }
    if (!found)
        return;
    // The card goes away as soon as the store drops the invitation, so the answer is carried by
    // the screen, which outlives it.
    [](QPointer<TodoListController> self, QPointer<TodoProvider> store, Invitation invitation,
       bool accept) -> QCoro::Task<> {
        QString failure;
        try {
            if (accept)
                co_await store->acceptInvitation(invitation);
            else
                co_await store->declineInvitation(invitation);
        } catch (const std::exception& error) {
            failure = failureReason(error);
        }
        if (!self || !store)
            co_return;
        // An empty text means the answer went through. Accepting is confirmed with a toast;
        // declining ends silently.
        if (failure.isEmpty()) {
            if (accept)
                emit self->toastRequested(acceptedToast(invitation));
            co_return;
        }
        // After a failure the list is loaded again before the user is told, so the screen has
        // asked for the service's present state by the time the toast appears. This is a second
        // wait, hence the second test of self.
        co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
        if (self)
            emit self->toastRequested(answerFailedToast(failure));
    }(this, m_store, *found, accept);
}
