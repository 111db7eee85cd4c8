#include "brenu_app.h"

#include "platform/reminder_agent_launcher.h"
#include "providers/auth_provider.h"
#include "providers/command_list.h"
#include "providers/plan_source.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "services/notification_service.h"
#include "theme.h"

extern void qml_register_types_Brenu();

namespace {
BrenuApp* g_current = nullptr;
}

BrenuApp::BrenuApp(ApiClient* api, SettingsService* settings, QObject* parent)
    : QObject(parent)
    , m_api(api) {
    // The stores in their fixed order: account, tasks, settings.
    m_auth = std::make_unique<AuthProvider>(api);
    m_auth->bootstrap();
    // Created empty; the task list starts its loading.
    m_todos = std::make_unique<TodoProvider>(api, settings);
    m_settings = std::make_unique<SettingsProvider>(settings);
    m_settings->load();
    m_theme = std::make_unique<Theme>(m_settings.get());
    m_commands = std::make_unique<CommandList>();
    m_plans = std::make_unique<PlanSource>(m_auth.get(), m_todos.get());
    connect(m_auth.get(), &AuthProvider::changed, this, &BrenuApp::followSignIn);
    g_current = this;
}

void BrenuApp::followSignIn() {
    const AuthProvider::AuthStatus status = m_auth->status();
    if (int(status) == m_signInStatus)
        return;
    m_signInStatus = int(status);
    const ReminderAgentLauncher agent;
    if (status == AuthProvider::AuthStatus::Authenticated) {
        agent.writeAutostartEntry();
        agent.ensureRunning();
    } else if (status == AuthProvider::AuthStatus::Unauthenticated) {
        // Nothing of the account that signed out reaches the next one: not its tasks, filters or
        // remembered answers, nor an answer still on its way. Also at a start without a session,
        // what an earlier account left in the reminders and on the widget must not show.
        m_todos->reset();
        m_commands->forgetRecent();
        NotificationService::instance().clearAll();
        agent.removeAutostartEntry();
    }
}

BrenuApp::~BrenuApp() {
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
    Theme::loadBundledFonts();
}
