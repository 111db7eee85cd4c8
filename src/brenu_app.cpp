// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "brenu_app.h"

#include "platform/app_activation.h"
#include "platform/log_categories.h"
#include "platform/reminder_agent_launcher.h"
#include "providers/account_switcher.h"
#include "providers/app_password_store.h"
#include "providers/attachment_store.h"
#include "providers/auth_provider.h"
#include "providers/command_list.h"
#include "providers/event_store.h"
#include "providers/group_store.h"
#include "providers/invitation_store.h"
#include "providers/plan_source.h"
#include "providers/settings_provider.h"
#include "providers/share_store.h"
#include "providers/todo_provider.h"
#include "providers/trash_store.h"
#include "services/desktop/notification_service.h"
#include "services/desktop/widget_service.h"
#include "services/net/api_client.h"
#include "services/sync/account_reminders.h"
#include "services/sync/local_accounts.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "theme.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QQmlComponent>
#include <QTimer>
#include <chrono>
#include <future>
#include <utility>

extern void qml_register_types_Brenu();

namespace {
BrenuApp* g_current = nullptr;
}

BrenuApp::BrenuApp(ApiClient* api, SettingsService* settings, QObject* parent)
    : QObject(parent)
    , m_api(api) {
    // The stores in their fixed order: account, tasks, settings.
    m_auth = std::make_unique<AuthProvider>(api);
    // Created empty; the task list starts its loading.
    m_todos = std::make_unique<TodoProvider>();
    m_todos->setHandOver([this](const QList<Todo>& todos) {
        // Started and not awaited: reminders and the widget catch their own failures, and a later
        // hand-over may overtake this one.
        NotificationService::instance().sync(todos, m_shownOwner);
        WidgetService::instance().update(todos);
    });
    m_groups = std::make_unique<GroupStore>(m_todos.get(), settings);
    m_invitations = std::make_unique<InvitationStore>(api, m_todos.get());
    m_events = std::make_unique<EventStore>();
    m_attachments = std::make_unique<AttachmentStore>(api, m_todos.get());
    m_settings = std::make_unique<SettingsProvider>(settings);
    m_settings->load();
    m_theme = std::make_unique<Theme>(m_settings.get());
    m_commands = std::make_unique<CommandList>();
    m_plans = std::make_unique<PlanSource>(m_auth.get(), m_todos.get(), m_events.get());
    m_shares = std::make_unique<ShareStore>(api, m_todos.get());
    m_appPasswords = std::make_unique<AppPasswordStore>(api);
    m_trash = std::make_unique<TrashStore>(api);
    m_accounts = std::make_unique<AccountSwitcher>(AccountSwitcher::Hooks{
        [this] { return shownAccount(); },
        [this] { return m_sync ? m_sync->waitingCount() : 0; },
        [this](const local_accounts::SignedInAccount& account) { switchAccount(account); },
        [this] { m_auth->leaveForAnotherAccount(); },
    });
    // The copy opens before the screens hear of the sign-in, so the first list they build is the
    // stored one rather than an empty one that fills a moment later.
    connect(m_auth.get(), &AuthProvider::signingIn, this, &BrenuApp::openLocalCopy);
    connect(m_auth.get(), &AuthProvider::changed, this, &BrenuApp::followSignIn);
    connect(m_auth.get(), &AuthProvider::signingOut, this, [this] { m_forgetLocalCopy = true; });
    // "Try again" before the account is known asks who it is: its copy opens with the answer.
    connect(m_todos.get(), &TodoProvider::accountUnknown, m_auth.get(), &AuthProvider::recheckAccount);
    // A clicked reminder of another signed-in account shows that account first.
    AppActivation::instance().setAccountChooser([this](const QString& key) {
        const std::optional<local_accounts::SignedInAccount> account = local_accounts::signedInByKey(key);
        if (!account)
            return false;
        if (account != shownAccount() && account != m_switchingTo) {
            m_accounts->setAdding(false);
            switchAccount(*account);
        }
        return true;
    });
    g_current = this;
}

void BrenuApp::start() {
    // The desktop's keychain answers over the session bus, usually within a few milliseconds of
    // the question. Waiting that long lets a start sign in from the stored list before the window
    // is built, instead of showing a spinner that the list replaces. A keychain that takes longer
    // (one waiting to be unlocked) is not waited for: the sign-in follows when it answers.
    constexpr int longestKeychainWaitMs = 100;
    m_api->beginLoadingTokens();
    if (m_api->readingTokens()) {
        QEventLoop wait;
        connect(m_api, &ApiClient::tokensRead, &wait, &QEventLoop::quit);
        QTimer::singleShot(longestKeychainWaitMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_auth->bootstrap();
}

void BrenuApp::followSignIn() {
    const AuthProvider::AuthStatus status = m_auth->status();
    // The account may become known after the status: a start without network is signed in
    // before the service can say who is.
    if (status == AuthProvider::AuthStatus::Authenticated) {
        openLocalCopy();
        rememberProfile();
        local_accounts::rememberServer(m_api->apiUrl());
        if (const std::optional<local_accounts::SignedInAccount> shown = shownAccount()) {
            m_switchingTo.reset();
            local_accounts::addSignedIn(*shown);
            m_accounts->setAdding(false);
            m_accounts->refresh();
            followReminders(*shown);
        }
    }
    if (int(status) == m_signInStatus)
        return;
    m_signInStatus = int(status);
    const ReminderAgentLauncher agent;
    if (status == AuthProvider::AuthStatus::Authenticated) {
        agent.writeAutostartEntry();
        agent.ensureRunning();
    } else if (status == AuthProvider::AuthStatus::Unauthenticated) {
        // The account signed out, or its session ended (also one a switch found gone): it leaves
        // the list, and the next account signed in here, if any, is shown instead. Not when the
        // sign-in screens are only there to add one more.
        const bool adding = m_accounts->adding();
        std::optional<local_accounts::SignedInAccount> ended = shownAccount();
        if (!ended)
            ended = std::exchange(m_switchingTo, std::nullopt);
        if (ended && !adding)
            local_accounts::removeSignedIn(*ended);
        // Nothing of the account that signed out reaches the next one: not its tasks, filters or
        // remembered answers, nor an answer still on its way. Also at a start without a session,
        // what an earlier account left in the reminders and on the widget must not show. The
        // reminders of the accounts still signed in stay (also while one more is being added).
        m_shownOwner = {};
        m_remindersFollowed.clear();
        closeLocalCopy();
        m_todos->reset();
        m_commands->forgetRecent();
        if (ended && !adding && !local_accounts::signedInAccounts().isEmpty())
            NotificationService::instance().clearAccount(local_accounts::keyOf(*ended));
        else if (!adding)
            NotificationService::instance().clearAll();
        // The widget's pages of other accounts come back with the next account shown.
        if (!adding)
            WidgetService::instance().setAccounts({}, {}, {});
        m_accounts->refresh();
        if (ended && !adding) {
            if (const std::optional<local_accounts::SignedInAccount> next = m_accounts->next()) {
                switchAccount(*next);
                return;
            }
        }
        if (local_accounts::signedInAccounts().isEmpty())
            agent.removeAutostartEntry();
    }
}

void BrenuApp::openLocalCopy() {
    const QUrl service = m_api->apiUrl();
    const std::optional<User> user = m_auth->user();
    const std::optional<qint64> account =
        user ? std::optional<qint64>(user->id()) : local_accounts::lastSignedIn(service);
    if (!account || *account == m_localUser)
        return;
    closeLocalCopy();
    if (user)
        local_accounts::rememberSignedIn(service, *account);
    try {
        m_localStore = std::make_unique<LocalStore>(LocalStore::pathFor(service, *account));
    } catch (const LocalStoreError& error) {
        // Changes still go through an outbox, one that lives as long as the app does: sent at
        // once while the service answers, and lost only if the app quits before it does.
        qCWarning(lcApp).noquote() << "The local copy could not be opened, keeping it in memory:"
                                   << error.what();
        m_localStore = std::make_unique<LocalStore>(QString::fromLatin1(LocalStore::inMemory));
    }
    m_localUser = *account;
    // Before the copy's list is handed over: its reminders are filed under their account.
    m_shownOwner = account_reminders::ownerOf({service, *account}, true);
    m_sync = std::make_unique<SyncEngine>(m_api, m_localStore.get());
    for (CopyStore* store : copyStores())
        store->attachSync(m_sync.get());
    // Signed in before the account was known (a start without network and without a copy): the
    // list already showed, so the copy is filled now rather than at the next poll.
    if (m_signInStatus == int(AuthProvider::AuthStatus::Authenticated))
        m_todos->load();
}

void BrenuApp::rememberProfile() {
    const std::optional<User> user = m_auth->user();
    if (!user || user->id() != m_localUser || user == m_rememberedProfile)
        return;
    local_accounts::rememberProfile(m_api->apiUrl(), *user);
    m_rememberedProfile = user;
    m_api->saveSessionAccount(user->id());
}

void BrenuApp::closeLocalCopy() {
    const bool forget = std::exchange(m_forgetLocalCopy, false);
    if (!m_localUser)
        return;
    for (CopyStore* store : copyStores())
        store->attachSync(nullptr);
    m_sync.reset();
    m_localStore.reset();
    m_rememberedProfile.reset();
    // Kept when the service ended the session: signed in again, the account finds its waiting
    // changes. The user was warned before a sign-out of their own dropped any.
    if (forget)
        local_accounts::forget(m_api->apiUrl(), m_localUser);
    m_localUser = 0;
}

void BrenuApp::followReminders(const local_accounts::SignedInAccount& shown) {
    const QString key = local_accounts::keyOf(shown);
    const bool severalBefore = m_shownOwner.account == key && !m_shownOwner.label.isEmpty();
    m_shownOwner = account_reminders::ownerOf(shown, true);
    const bool several = !m_shownOwner.label.isEmpty();
    // Once per account shown (and when a second account makes each name itself): the reminders
    // of the others come from their copies; the shown one's from its list, handed over again.
    if (m_remindersFollowed == key && several == severalBefore)
        return;
    m_remindersFollowed = key;
    account_reminders::followOthers(shown);
    if (several != severalBefore)
        NotificationService::instance().sync(m_todos->allTodos(), m_shownOwner);
}

void BrenuApp::switchAccount(const local_accounts::SignedInAccount& account) {
    qCDebug(lcApp) << "Switching to another signed-in account";
    m_shownOwner = {};
    m_remindersFollowed.clear();
    closeLocalCopy();
    m_todos->reset();
    m_commands->forgetRecent();
    m_switchingTo = account;
    m_auth->switchTo(account.apiUrl, account.id);
}

std::optional<local_accounts::SignedInAccount> BrenuApp::shownAccount() const {
    if (!m_localUser)
        return std::nullopt;
    return local_accounts::SignedInAccount{m_api->apiUrl(), m_localUser};
}

QList<CopyStore*> BrenuApp::copyStores() const {
    return {m_todos.get(), m_groups.get(), m_invitations.get(), m_events.get()};
}

BrenuApp::~BrenuApp() {
    AppActivation::instance().setAccountChooser({});
    if (g_current == this)
        g_current = nullptr;
}

BrenuApp* BrenuApp::current() {
    return g_current;
}

void registerBrenuQml() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qml_register_types_Brenu();
}

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/Main.qml"));
}

std::unique_ptr<QQmlComponent> beginLoadingWindow(QQmlEngine* engine) {
    // The font database is thread-safe: the fonts are read on a thread of their own meanwhile,
    // which wakes this one when it is done.
    std::future<void> fonts = std::async(std::launch::async, [] {
        Theme::addBundledFonts();
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    // The modules first, then the window, both on the engine's loader thread. Each module's plugin
    // starts on this thread, and the loader thread waits until this one takes its turn: until the
    // modules are in, this thread serves them, and sets up the faces of the first screen between
    // their turns. After that the window compiles on its own, beside the session and the copy.
    const QQmlComponent modules(engine,
                                QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/WindowImports.qml")),
                                QQmlComponent::Asynchronous);
    auto window = std::make_unique<QQmlComponent>(engine, mainWindowUrl(), QQmlComponent::Asynchronous);
    const auto served = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    bool fontsAdded = false;
    FontWarmUp faces;
    while (modules.isLoading()) {
        if (!fontsAdded && fonts.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Theme::loadBundledFonts();
            fontsAdded = true;
        }
        if (fontsAdded && faces.warmNext())
            QCoreApplication::processEvents(served);
        else
            QCoreApplication::processEvents(served | QEventLoop::WaitForMoreEvents);
    }
    if (!fontsAdded) {
        fonts.wait();
        Theme::loadBundledFonts();
    }
    return window;
}
