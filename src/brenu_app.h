// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/user.h"
#include "services/desktop/notification_service.h"
#include "services/sync/local_accounts.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class ApiClient;
class QQmlComponent;
class QQmlEngine;
class AuthProvider;
class LocalStore;
class SyncEngine;
class CommandList;
class AccountSwitcher;
class AppPasswordStore;
class AttachmentStore;
class CopyStore;
class EventStore;
class GroupStore;
class InvitationStore;
class PlanSource;
class ShareStore;
class TrashStore;
class SettingsProvider;
class TodoProvider;
class SettingsService;
class Theme;

// The root of the app: owns the stores every screen reads and the theme, for as long as it lives.
// The QML singletons (qml_singletons.h) hand out the stores of the one current root.
class BrenuApp : public QObject {
    Q_OBJECT
public:
    // Creates the stores in their fixed order and loads the settings. `api` and `settings` must
    // outlive the root.
    BrenuApp(ApiClient* api, SettingsService* settings, QObject* parent = nullptr);
    ~BrenuApp() override;

    // Restores the session, without waiting for the service (the keychain it is given a moment,
    // serving posted events and timers meanwhile). Called once whatever listens to the stores is
    // in place: with the account's profile and copy on this device the user is signed in, and the
    // stored list handed over, before this returns.
    void start();

    // The root the QML engine's singletons come from. Set while a root exists.
    static BrenuApp* current();

    ApiClient* api() const { return m_api; }
    AuthProvider* authProvider() const { return m_auth.get(); }
    TodoProvider* todoProvider() const { return m_todos.get(); }
    // The stores beside the task store, over the same copy.
    GroupStore* groupStore() const { return m_groups.get(); }
    InvitationStore* invitationStore() const { return m_invitations.get(); }
    EventStore* eventStore() const { return m_events.get(); }
    AttachmentStore* attachmentStore() const { return m_attachments.get(); }
    SettingsProvider* settingsProvider() const { return m_settings.get(); }
    Theme* theme() const { return m_theme.get(); }
    CommandList* commandList() const { return m_commands.get(); }
    // What the week view and the immersive timeline plan from.
    PlanSource* planSource() const { return m_plans.get(); }
    // What the service alone keeps: the sharing of groups and tasks, the app passwords, the trash.
    ShareStore* shareStore() const { return m_shares.get(); }
    AppPasswordStore* appPasswordStore() const { return m_appPasswords.get(); }
    TrashStore* trashStore() const { return m_trash.get(); }
    // The signed-in account's local copy and what syncs it; null while nobody is signed in. A
    // copy that cannot be opened as a file is kept in memory.
    SyncEngine* syncEngine() const { return m_sync.get(); }
    // The accounts signed in on this device, and switching between them.
    AccountSwitcher* accountSwitcher() const { return m_accounts.get(); }
    // The local_accounts key of the account shown; empty while none is.
    QString shownAccountKey() const { return m_shownOwner.account; }

private:
    // Reminders belong to the signed-in account: the agent that shows them starts at login while
    // someone is signed in, and a sign-out (or a session the service ended) takes every one of
    // them down with the account's data.
    void followSignIn();
    // The account's local copy is open while it is signed in, also when a start without network
    // cannot ask the service who that is; a sign-out the user chose removes it from the device.
    void openLocalCopy();
    void closeLocalCopy();
    // Keeps the account's profile beside its copy whenever the service describes it anew.
    void rememberProfile();
    // Shows another signed-in account: nothing of the one before stays on screen, its copy and
    // session stay on the device.
    void switchAccount(const local_accounts::SignedInAccount& account);
    // Reminders come from every signed-in account: the shown one's from its list as it changes,
    // the others' from their copies, each named when there are several.
    void followReminders(const local_accounts::SignedInAccount& shown);
    // The account the app shows, once its copy is open.
    std::optional<local_accounts::SignedInAccount> shownAccount() const;
    // Every store that shows the copy, the task store first.
    QList<CopyStore*> copyStores() const;

    ApiClient* m_api;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<TodoProvider> m_todos;
    std::unique_ptr<SettingsProvider> m_settings;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<CommandList> m_commands;
    std::unique_ptr<GroupStore> m_groups;
    std::unique_ptr<InvitationStore> m_invitations;
    std::unique_ptr<EventStore> m_events;
    std::unique_ptr<AttachmentStore> m_attachments;
    std::unique_ptr<PlanSource> m_plans;
    std::unique_ptr<ShareStore> m_shares;
    std::unique_ptr<AppPasswordStore> m_appPasswords;
    std::unique_ptr<TrashStore> m_trash;
    std::unique_ptr<AccountSwitcher> m_accounts;
    // After the task store, which reads them: they go first.
    std::unique_ptr<LocalStore> m_localStore;
    std::unique_ptr<SyncEngine> m_sync;
    qint64 m_localUser = 0;
    std::optional<User> m_rememberedProfile;
    bool m_forgetLocalCopy = false;
    int m_signInStatus = -1;
    // The account a switch is under way to: when its session turns out to be gone, it leaves the
    // list of signed-in accounts.
    std::optional<local_accounts::SignedInAccount> m_switchingTo;
    // Whose reminders the shown list schedules, and the account they were last followed for.
    ReminderOwner m_shownOwner;
    QString m_remindersFollowed;
};

// Registers the QML module "Brenu" (no plugin). Call once per process, before the first engine
// loads a file of it. The bundled fonts come with beginLoadingWindow(), or from
// Theme::loadBundledFonts() for an engine of one's own.
void registerBrenuQml();

// The app's window.
QUrl mainWindowUrl();

// Imports the Qt modules the window uses (their plugins start on this thread), then starts
// compiling the window on the engine's loader thread and returns, the bundled fonts read meanwhile
// on a thread of their own, and the faces of the first screen set up on this one while it waits
// for the modules. What the caller does next (restoring the session, reading the local copy) runs
// alongside the compiling; loading mainWindowUrl() then waits only for what is left. Posted events
// and timers are served while the modules load. Keep the component until then.
std::unique_ptr<QQmlComponent> beginLoadingWindow(QQmlEngine* engine);
